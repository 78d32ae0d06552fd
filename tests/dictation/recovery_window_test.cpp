// The recovery copy in the real main window: kept while typing, removed by a
// save or a confirmed exit, written at once on a termination signal, and
// offered back at the next start.
#include "app/frm_main.h"
#include "app/status_bar.h"
#include "app/termination_signals.h"
#include "app/text_files.h"
#include "dictation/dictation_document.h"
#include "dictation/dictation_recovery.h"
#include "dictation/recovery_store.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace tingxie {
namespace {

using Answer = Dialogs::Answer;

// Each test uses a recovery folder under the test directory and a lesson recording that really
// exists on disk.
class RecoveryWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // The window's store, the stores the tests build themselves, leaveCopy and files all use
        // this folder, so copies left here are the ones the window finds when it starts.
        recoveryFolder = dir.filePath(QStringLiteral("state/tingxie"));
        lesson = dir.filePath(QStringLiteral("lesson.mp3"));
        // The lesson must exist on disk. A restored copy whose lesson is missing leaves the player
        // empty, as the gone.mp3 case shows, while this one is opened again.
        test::writeBytes(lesson, "x");
        player.addMedia(lesson, 60);
    }

    // A copy that a program left when it ended without saving.
    QString leaveCopy(const RecoveryContent& content, const QDateTime& time)
    {
        // A second store on the same folder writes a copy the way an earlier program would, and it
        // lives only for this call.
        RecoveryStore ended(recoveryFolder);
        QString error;
        EXPECT_TRUE(ended.write(content, &error)) << error.toStdString();
        QFile file(ended.copyPath());
        // The window picks the newest copy by this modification time and builds both its question
        // and the aside file names from it, so a fixed time makes both exact.
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
        return ended.copyPath();
    }

    QStringList files(const QString& pattern) const
    {
        // Names come back sorted by name, so the expected lists below are written in that order.
        return QDir(recoveryFolder).entryList({pattern}, QDir::Files, QDir::Name);
    }

    QString ownCopy() const { return window->recovery()->store().copyPath(); }

    // The questions come only after the window is shown, so the test waits on the event loop, for
    // up to five seconds, until count of them have been asked.
    bool waitForQuestions(qsizetype count)
    {
        return QTest::qWaitFor([&] { return dialogs.shown.size() >= count; }, 5000);
    }

    QString lesson;
};

TEST_F(RecoveryWindowTest, TypingKeepsACopySoonAfterwardsAndASaveRemovesIt)
{
    ASSERT_TRUE(openWindow());
    ui().txtFileName->setText(lesson);
    settle();
    QTest::keyClicks(ui().txtBody, QStringLiteral("ab"));
    // The copy is written some time after typing, not at each key. Right after the keys there is
    // no file yet, but a write is pending.
    EXPECT_FALSE(QFileInfo::exists(ownCopy())) << "written at a keystroke";
    EXPECT_TRUE(window->recovery()->keeper().isWritePending());

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ownCopy()); }, 10000));
    EXPECT_EQ(test::readBytes(ownCopy()), QByteArray("ab"));
    // A fresh store must not list the copy of this window, which is still running.
    std::vector<LeftRecoveryCopy> none = RecoveryStore(recoveryFolder).leftCopies();
    EXPECT_TRUE(none.empty()) << "a running program's copy is offered";

    // With a file name already set, the save goes straight to mine.txt.
    state().bodyFileName = path(QStringLiteral("mine.txt"));
    window->document().btnSave_Click();
    EXPECT_FALSE(state().bodyModified);
    // The save deletes the copy itself. The only thing left under dictation-* is the .lock file
    // that shares the copy's base name.
    EXPECT_EQ(files(QStringLiteral("dictation-*")), QStringList{QFileInfo(ownCopy()).baseName() + QStringLiteral(".lock")});
}

TEST_F(RecoveryWindowTest, ExitWithNoOrNothingUnsavedRemovesTheCopyCancelKeepsIt)
{
    ASSERT_TRUE(openWindow());
    QTest::keyClicks(ui().txtBody, QStringLiteral("draft"));
    // writeNow puts the copy on disk at once, so the Cancel case has a file to keep.
    ASSERT_TRUE(window->recovery()->writeNow());

    dialogs.answers << Answer::Cancel;
    EXPECT_FALSE(window->close());
    EXPECT_EQ(test::readBytes(ownCopy()), QByteArray("draft"));

    // No gives up the unsaved text, so the close goes through and the copy is deleted.
    dialogs.answers << Answer::No;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFileInfo::exists(ownCopy()));
    // settle runs whatever is left in the event loop. A delayed write from the typing must not
    // bring the copy back after the exit.
    settle();
    EXPECT_FALSE(QFileInfo::exists(ownCopy())) << "written again after the exit";
}

TEST_F(RecoveryWindowTest, ATerminationSignalWritesTheCopyAtOnce)
{
    ASSERT_TRUE(openWindow());
    // received arrives through the event loop, not inside the signal handler. So the slot may
    // write files, and the test waits for it after each raise.
    TerminationSignals termination;
    int received = 0;
    QObject::connect(&termination, &TerminationSignals::received, [&](int signalNumber) {
        received = signalNumber;
        window->recovery()->writeBeforeTheEnd();
    });
    // All three signals go through the same TerminationSignals object one after another, so it
    // must keep catching after the first.
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        const QString text = QStringLiteral("before signal ") + QString::number(signalNumber);
        window->document().setBoxText(text);
        // setBoxText only schedules the copy; without the signal, the copy would not be on disk
        // yet.
        ASSERT_TRUE(window->recovery()->keeper().isWritePending());
        std::raise(signalNumber);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received == signalNumber; }, 5000)) << signalNumber;
        EXPECT_EQ(test::readBytes(ownCopy()), text.toUtf8()) << signalNumber;
        EXPECT_FALSE(window->recovery()->keeper().isWritePending());
    }
}

TEST_F(RecoveryWindowTest, YesPutsTheNewestCopyBackAsUnsavedTextAndMovesTheOthersAside)
{
    // A no-break space, line and paragraph separators and LF line ends check two things: the copy
    // keeps the text exactly, and only the LF ends change on save.
    const QString text = QStringLiteral("第一行\u00a0a\u2028b\nsecond\u2029third\n");
    const QDateTime time(QDate(2026, 12, 1), QTime(20, 15, 30));
    const QString dictation = path(QStringLiteral("dictation.txt"));
    // The newest copy names a dictation file and a lesson that was never written, so the player
    // stays empty after the restore.
    const QString newest = leaveCopy({text, dictation, path(QStringLiteral("gone.mp3"))}, time);
    // An hour older and with no file names, this copy is moved aside without a question.
    leaveCopy({QStringLiteral("older"), {}, {}}, time.addSecs(-3600));
    // This store stays alive for the whole test, so its copy belongs to a running program. It is
    // neither offered nor moved.
    RecoveryStore running(recoveryFolder);  // another program, still running
    QString error;
    ASSERT_TRUE(running.write({QStringLiteral("not mine"), {}, {}}, &error));

    dialogs.answers << Answer::Yes;
    bool windowShownFirst = false;
    dialogs.whileOpen = [&](const auto&) { windowShownFirst = window->isVisible(); };
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(waitForQuestions(1));
    settle();
    // There are two ended copies but only one question, because only the newest is offered.
    ASSERT_EQ(dialogs.shown.size(), 1) << "asked about more than the newest copy";
    EXPECT_TRUE(windowShownFirst);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("yesno"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("恢复听写"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("发现上次未保存的听写内容（2026-12-01 20:15:30），是否恢复？"));

    EXPECT_EQ(window->document().boxText(), text);
    // Restored text counts as unsaved, so the modified flag and status panel 1 are set.
    EXPECT_TRUE(state().bodyModified);
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("听写内容尚未保存"));
    EXPECT_EQ(state().bodyFileName, dictation);
    EXPECT_EQ(ui().StatusBar1->panelText(2), QStringLiteral("当前编辑的文件:") + dictation);
    EXPECT_TRUE(player.url().isEmpty());

    // The text now lives in this program's copy; the other program's copy is untouched.
    EXPECT_FALSE(QFileInfo::exists(newest));
    EXPECT_EQ(test::readBytes(ownCopy()), text.toUtf8());
    EXPECT_EQ(test::readBytes(running.copyPath()), QByteArray("not mine"));
    // The older copy lands under a recovered-*.txt name with its text unchanged.
    const QStringList aside = files(QStringLiteral("recovered-*.txt"));
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(test::readBytes(QDir(recoveryFolder).filePath(aside[0])), QByteArray("older"));

    // Saved, the restored text goes to its own file without a dialog.
    window->document().btnSave_Click();
    // The save encodes GB18030 and turns each LF into CR LF. Here, text ending in one LF is saved
    // ending in two CR LF pairs, while U+2028 and U+2029 stay as they are.
    EXPECT_EQ(test::readBytes(dictation),
              encodeGb18030(QStringLiteral("第一行\u00a0a\u2028b\r\nsecond\u2029third\r\n\r\n")));
}

TEST_F(RecoveryWindowTest, YesOpensTheCopysLessonAgainAndKeepsTheDictationsFile)
{
    const QString dictation = path(QStringLiteral("dictation.txt"));
    leaveCopy({QStringLiteral("text"), dictation, lesson}, QDateTime::currentDateTime());
    dialogs.answers << Answer::Yes;
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(waitForQuestions(1));
    settle();
    // The copy's lesson exists, so it is opened again and its path is shown in the file name box.
    EXPECT_EQ(player.url(), lesson);
    EXPECT_EQ(ui().txtFileName->text(), lesson);
    EXPECT_EQ(state().bodyFileName, dictation);
    EXPECT_EQ(window->document().boxText(), QStringLiteral("text"));
}

TEST_F(RecoveryWindowTest, NoMovesEachCopyAsideAndAFileNamedAtStartStillOpens)
{
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    leaveCopy({QStringLiteral("one"), {}, {}}, time);
    // This copy is a minute later, so it is the newest and is asked about first.
    leaveCopy({QStringLiteral("two"), {}, {}}, time.addSecs(60));
    const QString song = path(QStringLiteral("song.mp3"));
    test::writeBytes(song, "x");
    player.addMedia(song, 30);
    // A new window is built so that the command line and the recovery folder are set before
    // showMainWindow, which asks the questions.
    window.reset();
    window = std::make_unique<FrmMain>(settings, dialogs, player);
    window->setCommandLine(song);
    window->keepRecoveryCopies(recoveryFolder);

    // One No for each copy, since each is asked in turn, newest first.
    dialogs.answers << Answer::No << Answer::No;
    window->showMainWindow();
    ASSERT_TRUE(waitForQuestions(2));
    settle();
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, recoveryQuestion(time.addSecs(60)));
    EXPECT_EQ(player.url(), song);
    EXPECT_TRUE(window->document().boxText().isEmpty());
    EXPECT_FALSE(state().bodyModified);
    EXPECT_EQ(files(QStringLiteral("dictation-*.txt")), QStringList());
    // Each name is recovered- plus the copy's modification time as yyyyMMdd-HHmmss, so two copies
    // a minute apart get names a minute apart.
    EXPECT_EQ(files(QStringLiteral("recovered-*.txt")),
              (QStringList{QStringLiteral("recovered-20260304-050607.txt"), QStringLiteral("recovered-20260304-050707.txt")}));

    // Nothing is offered twice.
    dialogs.shown.clear();
    ASSERT_TRUE(openWindow());
    settle();
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

}  // namespace
}  // namespace tingxie
