// The word hint: building the list from a book-length text, matching a
// fragment in 100,000 words, and one letter key in the window with that list.
#include "window_bench.h"
#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/settings_store.h"
#include "dictation/word_hint.h"
#include "dictation/word_list.h"
#include "playback/mpv_media_player.h"
#include "sample_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <clocale>
#include <random>
#include <unistd.h>

namespace {

using namespace tingxie;

// 100,000 different words of 3 to 12 letters, a few capitalised.
const QStringList& hundredThousandWords()
{
    // Built once and shared by every benchmark here. Batches of 20,000 random words of 3 to 12
    // letters, about one in ten capitalised, are added to the same text, and buildWordList runs
    // over the whole text until it returns at least 100,000 entries. The first 100,000 are kept.
    static const QStringList words = [] {
        std::mt19937 random(11);
        QString text;
        QStringList list;
        while (list.size() < 100000) {
            for (int i = 0; i < 20000; ++i) {
                const int length = 3 + static_cast<int>(random() % 10);
                for (int j = 0; j < length; ++j)
                    text += QChar(u'a' + static_cast<char16_t>(random() % 26));
                if (random() % 10 == 0)
                    text[text.size() - length] = text[text.size() - length].toUpper();
                text += QLatin1Char(' ');
            }
            list = buildWordList(text);
        }
        return list.mid(0, 100000);
    }();
    return words;
}

// Ten megabytes of English prose (few different words), or of the 100,000
// words above over and over (many).
QString tenMegabytes(bool manyWords)
{
    // Few words: 10 million characters of englishText with seed 3. Many words: the 100,000-word
    // list joined by ", ", repeated line by line and cut to exactly 10,000,000 characters.
    if (!manyWords) {
        const std::u32string english = bench::englishText(10'000'000, 3);
        return QString::fromUcs4(english.data(), static_cast<qsizetype>(english.size()));
    }
    const QString once = hundredThousandWords().join(QStringLiteral(", "));
    QString text;
    while (text.size() < 10'000'000)
        text += once + QLatin1Char('\n');
    text.truncate(10'000'000);
    return text;
}

void buildWordListOfTenMegabytes(benchmark::State& state)
{
    // Arg(0) selects the English prose and Arg(1) the many-word text.
    const QString text = tenMegabytes(state.range(0) != 0);
    qsizetype words = 0;
    for (auto _ : state) {
        const QStringList list = buildWordList(text);
        words = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["words"] = static_cast<double>(words);
}

void locateInHundredThousandWords(benchmark::State& state)
{
    const QStringList& words = hundredThousandWords();
    std::mt19937 random(5);
    QStringList fragments;
    // 1024 uppercased prefixes of 1 to 4 letters of random list words, made outside the loop. The
    // loop cycles through them, so each lookup differs from the previous one.
    for (int i = 0; i < 1024; ++i) {
        const QString& word = words[static_cast<qsizetype>(random() % static_cast<unsigned>(words.size()))];
        fragments << word.left(1 + static_cast<qsizetype>(random() % 4)).toUpper();
    }
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(locateWordIndex(words, fragments[static_cast<qsizetype>(i++ % 1024)]));
}

// Filling the list: one widget item per word against a view over a model.
void fillListWidget(benchmark::State& state)
{
    const QStringList& words = hundredThousandWords();
    // Each iteration builds and destroys the whole widget. Row 50,000 is in the middle of the
    // list.
    for (auto _ : state) {
        QListWidget list;
        list.addItems(words);
        list.setCurrentRow(50000);
    }
}

void fillListView(benchmark::State& state)
{
    const QStringList& words = hundredThousandWords();
    for (auto _ : state) {
        QListView list;
        // Uniform item sizes let the view skip measuring each of the 100,000 rows.
        list.setUniformItemSizes(true);
        QStringListModel model(words);
        list.setModel(&model);
        list.setCurrentIndex(model.index(50000));
    }
}

// Like SilentDialogs, except that openFile returns the path in source, so a file chosen by the
// window is the generated text.
class SourceDialogs : public Dialogs {
public:
    QString source;
    void message(QWidget*, const QString&, const QString&) override {}
    Answer askYesNo(QWidget*, const QString&, const QString&, Answer) override { return Answer::No; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return source; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

// A letter typed and taken back (rows 8 and 7): match, place the list, place the marker.
void letterKeyInTheWindow(benchmark::State& state)
{
    // The source file holds the 100,000 words separated by spaces. The word list must be built
    // within 30 seconds and hold exactly that many words.
    QTemporaryDir dir;
    SourceDialogs dialogs;
    dialogs.source = dir.filePath(QStringLiteral("source.txt"));
    QFile file(dialogs.source);
    if (!file.open(QIODevice::WriteOnly) || file.write(hundredThousandWords().join(QLatin1Char(' ')).toUtf8()) < 0) {
        state.SkipWithError("cannot write the source text");
        return;
    }
    file.close();
    SettingsStore settings(dir.filePath(QStringLiteral("info.ini")));
    MpvMediaPlayer player(MpvMediaPlayer::Options{QStringLiteral("null")});
    FrmMain window(settings, dialogs, player);
    window.showMainWindow();
    window.endNotice();
    window.activateWindow();
    window.ui.txtBody->setFocus();
    WordHint& hint = window.wordHint();
    window.ui.chkWordsHint->setChecked(true);
    if (!QTest::qWaitFor([&] { return !hint.isBuilding(); }, 30000) || hint.words().size() != 100000) {
        state.SkipWithError("the word list was not built");
        return;
    }
    // 'M' is typed once before the loop. Each iteration then types 'A' and takes it back with key
    // 8, returning to the same state, so the iterations are alike.
    hint.txtBody_KeyDown('M', 0);
    for (auto _ : state) {
        hint.txtBody_KeyDown('A', 0);
        hint.txtBody_KeyDown(8, 0);
    }
    // After the loop, the list must be visible with a word selected, or the keys did not drive it.
    if (!window.ui.lstWordsHint->isVisible() || hint.selectedIndex() < 0)
        state.SkipWithError("the list did not follow the keys");
}

// Arg(0) is English prose and Arg(1) the repeated 100,000 words.
BENCHMARK(buildWordListOfTenMegabytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(locateInHundredThousandWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(fillListWidget)->Unit(benchmark::kMillisecond);
BENCHMARK(fillListView)->Unit(benchmark::kMillisecond);
// Two keys per iteration.
BENCHMARK(letterKeyInTheWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return tingxie::bench::runWindowBenchmarks(argc, argv);
}
