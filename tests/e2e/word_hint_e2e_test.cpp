// The real tingxie under Xvfb with the spoken demo lesson: the word hint
// picks the lesson's text, and a fragment typed with real key events is
// completed by Enter.
#include "support/test_files.h"
#include "support/x_windows.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

using test::disappears;
using test::waitForWindow;
using test::xdotool;

bool waitForFile(const QString& path, int milliseconds)
{
    return test::waitUntil([&] { return QFile::exists(path); }, milliseconds);
}

// Types a path into the file dialog that has just opened and accepts it. The
// first Return may only take the name the dialog's completer offers.
void chooseInFileDialog(const QString& titlePattern, const QString& path)
{
    const QString dialog = waitForWindow(titlePattern, 10000);
    ASSERT_FALSE(dialog.isEmpty()) << "no file dialog " << titlePattern.toStdString();
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
    for (int attempt = 0; attempt < 3; ++attempt) {
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        if (disappears(titlePattern, 5000))
            return;
    }
    FAIL() << "the file dialog " << titlePattern.toStdString() << " stayed open";
}

// The file dialog's name completer may still show its list after the dialog
// has gone; while it shows, it takes every key. Esc closes it.
void closeStrayPopups(qint64 pid, const QString& mainWindow)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--pid"), QString::number(pid)});
        search.waitForFinished(5000);
        const QStringList visible =
            QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (visible == QStringList{mainWindow})
            return;
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        // Two Esc within 400 ms would be the hide key.
        QThread::msleep(500);
    }
    ADD_FAILURE() << "a window besides the main window stays open";
}

TEST(WordHintProgram, TypingAFragmentAndEnterCompletesTheWordInTheDictation)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tingxie"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TINGXIE_BINARY), program));
    for (const char* name : {"lesson.mp3", "lesson.txt", "lesson.lrc"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TINGXIE_DEMO_DIR "/") + QLatin1String(name),
                                dir.filePath(QLatin1String(name))))
            << name;
    const QString lesson = dir.filePath(QStringLiteral("lesson.txt"));
    const QString saved = dir.filePath(QStringLiteral("dictation.txt"));

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {dir.filePath(QStringLiteral("lesson.mp3"))});
    ASSERT_TRUE(process.waitForStarted(10000));
    const QString mainWindow = waitForWindow(QStringLiteral("^Tingxie 听写0\\.1$"), 15000);
    ASSERT_FALSE(mainWindow.isEmpty()) << "no main window";

    // "单词输入提示" stands at 7176, 888 twips: 15 twips to the pixel.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QStringLiteral("486"),
             QStringLiteral("65"), QStringLiteral("click"), QStringLiteral("1")});
    chooseInFileDialog(QStringLiteral("^打开原文$"), lesson);

    // A click into the dictation box, then typing; a fragment typed before the
    // list arrives is matched when it does.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    closeStrayPopups(process.processId(), mainWindow);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QStringLiteral("300"),
             QStringLiteral("200"), QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("we th")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral(" ti")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    chooseInFileDialog(QStringLiteral("^保存听写$"), saved);
    ASSERT_TRUE(waitForFile(saved, 10000)) << "the dictation was not saved";
    // "th" offers the first of the, there, they, this; "ti" only time.
    EXPECT_EQ(test::readBytes(saved), QByteArray("we the time\r\n"));

    process.kill();
    process.waitForFinished(5000);
}

}  // namespace
}  // namespace tingxie
