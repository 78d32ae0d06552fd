/*
 * Turns a source text into the hint's word list and works out where the hint's widgets stand. Text
 * is reduced to ASCII letters, '|' and '-', split on blanks, merged case-blind keeping the
 * first-sorting spelling, and sorted by compareWords; locateWordIndex then binary-searches that
 * order for a fragment. The two placement functions are pure arithmetic in twips over inputs the
 * caller gathers.
 */
#include "dictation/word_list.h"

#include "app/layout_record.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tingxie {

namespace {

bool isWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'|' || c == u'-';
}

char16_t asciiLower(char16_t c)
{
    // Only ASCII letters fold; any other code unit stays as it is.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

int compareCaseBlind(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t la = asciiLower(a[i].unicode());
        const char16_t lb = asciiLower(b[i].unicode());
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter word sorts first, so "ap" precedes "apple".
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

bool startsWithCaseBlind(QStringView word, QStringView fragment)
{
    return word.size() >= fragment.size() && compareCaseBlind(word.first(fragment.size()), fragment) == 0;
}

// Of two spellings of one word, the one with lower case at the first difference.
int compareSpellings(QStringView a, QStringView b)
{
    // Both views must have the same length; callers pass only words equal case-blind, which are.
    // Example: "apple" against "Apple": 'a' is above 'A' in code units, so the result is -1 and
    // "apple" comes first.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? -1 : 1;  // 'a' after 'A' in code units, before it here
    }
    return 0;
}

struct CaseBlindHash {
    std::size_t operator()(QStringView s) const
    {
        // FNV-1a over ASCII-folded units, so spellings that CaseBlindEqual calls equal hash alike.
        std::size_t h = 1469598103934665603ull;
        for (QChar c : s)
            h = (h ^ asciiLower(c.unicode())) * 1099511628211ull;
        return h;
    }
};

struct CaseBlindEqual {
    bool operator()(QStringView a, QStringView b) const { return compareCaseBlind(a, b) == 0; }
};

}  // namespace

QString filterWordText(const QString& text)
{
    // The output is never longer than the input, so one buffer of that size is filled and cut at
    // the end.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        // Example: "a--b" gives "a b" and "---" gives " -", the pair taking both dashes.
        if (c == u'-' && i + 1 < n && in[i + 1] == u'-') {
            out[length++] = QLatin1Char(' ');
            ++i;
        } else if (isWordChar(c)) {
            out[length++] = QChar(c);
        } else {
            out[length++] = QLatin1Char(' ');
            // One character, one blank, also outside the 16-bit range.
            if (QChar::isHighSurrogate(c) && i + 1 < n && in[i + 1].isLowSurrogate())
                ++i;
        }
    }
    result.truncate(length);
    return result;
}

int compareWords(QStringView a, QStringView b)
{
    if (const int blind = compareCaseBlind(a, b); blind != 0)
        return blind;
    return compareSpellings(a, b);
}

QStringList buildWordList(const QString& text)
{
    const QString filtered = filterWordText(text);
    // Per word, the spelling that sorts first; views into filtered.
    std::unordered_map<QStringView, QStringView, CaseBlindHash, CaseBlindEqual> spellings;
    spellings.reserve(1 << 14);
    const QStringView all(filtered);
    qsizetype start = 0;
    const qsizetype n = all.size();
    while (start < n) {
        // Words are split at single blanks; two blanks in a row leave an empty run, which is
        // skipped.
        qsizetype end = all.indexOf(u' ', start);
        if (end < 0)
            end = n;
        if (end > start) {
            const QStringView word = all.sliced(start, end - start);
            auto [it, added] = spellings.try_emplace(word, word);
            // Example: "Apple apple APPLE" leaves "apple", the spelling compareSpellings puts
            // first.
            if (!added && compareSpellings(word, it->second) < 0)
                it->second = word;
        }
        start = end + 1;
    }

    std::vector<QStringView> words;
    words.reserve(spellings.size());
    for (const auto& entry : spellings)
        words.push_back(entry.second);
    // Views are sorted and copied to QStrings only at the end, while filtered still lives.
    std::sort(words.begin(), words.end(), [](QStringView a, QStringView b) { return compareWords(a, b) < 0; });
    QStringList list;
    list.reserve(static_cast<qsizetype>(words.size()));
    for (QStringView word : words)
        list.append(word.toString());
    return list;
}

WordMatch locateWordIndex(const QStringList& words, const QString& fragment)
{
    // Searching by case-blind order alone works because compareWords sorts case-blind first; the
    // first word not below the fragment is the only one that can be the first to begin with it.
    const auto first = std::lower_bound(words.cbegin(), words.cend(), fragment,
                                        [](const QString& word, const QString& f) { return compareCaseBlind(word, f) < 0; });
    // An empty list, or a first candidate that does not begin with the fragment, means no match;
    // an empty fragment selects entry 0.
    if (first == words.cend() || !startsWithCaseBlind(*first, fragment))
        return {};
    const int index = static_cast<int>(first - words.cbegin());
    WordMatch match{index, std::nullopt};
    // Example: index 7 gives top row 2, index 3 gives 1, and index 1 leaves the top row.
    if (index >= 5)
        match.topRow = index - 5;
    else if (index >= 2)
        match.topRow = index - 2;
    return match;
}

QString wordsHintLeftCaption(const QString& fragment, const QString& selectedEntry, bool entrySelected)
{
    // Example: fragment "ap" with entry "Apple" gives "Ap".
    return entrySelected ? selectedEntry.left(fragment.size()) : fragment;
}

std::optional<QRectF> placeWordsHintLeft(const WordsHintLeftInput& in)
{
    if (in.fragmentEmpty || !in.listVisible)
        return std::nullopt;
    // Row -1 puts the marker one row above the first visible row; example: selected 7 with top row
    // 2 lands on visible row 5.
    const int row = in.selectedIndex >= 0 ? in.selectedIndex - in.topRow : -1;
    QRectF marker(in.list.left() + 3 * kTwipsPerPixel, in.list.top() + in.firstRowTop + row * in.rowHeight,
                  in.caption.width(), in.caption.height());
    const double widest = in.list.width() - in.scrollBarWidth;
    // Capped at the list's width without the scroll bar.
    if (marker.width() >= widest)
        marker.setWidth(widest);
    return marker;
}

QPointF placeLstWordsHint(const LstWordsHintInput& in)
{
    // Twenty twips per point: a 12-point font gives 240 twips, used as one line's offset.
    const double line = std::round(in.bodyFontPoints * 20);
    const double x = std::round(kTwipsPerPixel * in.caretPixels.x() + in.frame.left() + line);
    const double y = std::round(kTwipsPerPixel * in.caretPixels.y() + in.frame.top() + line);
    const double bodyRight = in.frame.left() + in.body.left() + in.body.width();
    const double frameBottom = in.frame.top() + in.frame.height();
    // The list flips left when it would reach the box's right edge and up when it would reach the
    // frame's bottom, each flip moving one more line away.
    return {bodyRight > x + in.list.width() ? x : x - in.list.width() - line,
            frameBottom > y + in.list.height() ? y : y - in.list.height() - line};
}

}  // namespace tingxie
