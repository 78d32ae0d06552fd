// The word list: sorted, no two words equal when case is ignored, every word
// made of word characters and found in the filtered text; the binary search
// finds what a scan from the top finds.
#include "dictation/word_list.h"
#include "fuzz_check.h"

#include <QSet>

#include <algorithm>

using tingxie::fuzz::check;

namespace {

bool isWordCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'|' || c == u'-';
}

QString asciiLower(QString text) {
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return text;
}

int scanForPrefix(const QStringList& words, const QString& fragment) {
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (asciiLower(words[i]).startsWith(asciiLower(fragment)))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList words = tingxie::buildWordList(text);
    const QStringList tokens = tingxie::filterWordText(text).split(u' ', Qt::SkipEmptyParts);
    const QSet<QString> found(tokens.cbegin(), tokens.cend());

    QSet<QString> lowered;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        check(!word.isEmpty() && std::all_of(word.cbegin(), word.cend(), isWordCharacter),
              "every word is made of word characters", word);
        check(found.contains(word), "every word stands in the filtered text", word);
        check(i == 0 || tingxie::compareWords(words[i - 1], word) < 0, "sorted, each word once", word);
        lowered.insert(asciiLower(word));
    }
    check(lowered.size() == words.size(), "no two words equal when case is ignored");

    // Fragments: the start of a word, of a text piece, and nothing.
    const QString fragment = text.left(static_cast<qsizetype>(size % 4));
    for (const QString& f : {fragment, words.isEmpty() ? QString() : words.last().left(2), QString()}) {
        const int expected = words.isEmpty() ? -1 : scanForPrefix(words, f);
        check(tingxie::locateWordIndex(words, f).selectedIndex == expected, "binary search finds the first match", f);
    }
    return 0;
}
