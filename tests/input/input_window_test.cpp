// The main window's keyboard and file drop, with a scripted player, scripted
// dialogs and scripted system-wide keys.
#include "app/frm_main.h"
#include "app/frm_setup.h"
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "dictation/dictation_document.h"
#include "input/file_drop.h"
#include "input/frm_keys.h"
#include "input/key_map.h"
#include "input/window_shortcuts.h"
#include "playback/position_control.h"
#include "playback/frm_show_video.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_global_keys.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>


namespace tingxie {
namespace {

using Answer = Dialogs::Answer;

// Fixture for the window tests: each test starts with song.mp3 on disk and known to the scripted
// player as 60 seconds long, the main window open with the scripted global keys, and the dictation
// box focused, so a test only has to open the song when it needs media.
class InputWindowTest : public test::MainWindowFixture {
protected:
    // ASSERT_TRUE here ends the test before its body runs if the window cannot be opened, so no
    // body runs against a window that failed to open.
    void SetUp() override
    {
        song = existingFile("song.mp3", "x");
        // The file's single byte is never played; the scripted player supplies the length, which
        // is why the end-of-file test can stand at 59.9 seconds.
        player.addMedia(song, 60);
        ASSERT_TRUE(openWindow(&globalKeys));
        // The window is activated and the box focused so that QTest key clicks sent to txtBody
        // arrive as they would while the user types in the box.
        window->activateWindow();
        ui().txtBody->setFocus();
    }

    QString existingFile(const char* name, const QByteArray& bytes)
    {
        // Paths are built in the fixture's dir, and the full path returned is the one later
        // compared against bodyFileName and the status bar.
        const QString path = dir.filePath(QString::fromUtf8(name));
        test::writeBytes(path, bytes);
        return path;
    }

    // Putting a path into txtFileName is enough for the window to load the file; settle then lets
    // the queued work run so the player's state is final before the next step.
    void open(const QString& path)
    {
        ui().txtFileName->setText(path);
        settle();
    }

    // Calls the window's key handler directly with a program key code and shift bits, skipping
    // Qt's key events; the result tells the caller whether the key was consumed.
    KeyMapResult press(int keyCode, int shift)
    {
        const KeyMapResult result = window->shortcuts().Form_KeyDown(keyCode, shift);
        settle();
        return result;
    }

    // Unlike sendDrop, this waits afterwards, so the append question and the file loading the
    // window does after the drop have finished when it returns.
    void drop(const QStringList& paths, QWidget* target)
    {
        sendDrop(paths, target);
        settle();
    }

    // The drop as the file manager sends it; returns when the window has taken it.
    void sendDrop(const QStringList& paths, QWidget* target)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // The drop lands at the target's centre; the point only has to lie inside the widget.
        const QPointF at = target->rect().center();
        // The enter event goes first and must be accepted, as Qt only delivers a drop to a widget
        // that accepted the drag; the EXPECTs report it if the target ignores files.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
        EXPECT_TRUE(dropEvent.isAccepted());
    }

    // Given to openWindow as the source of system-wide keys; tests set heldByOthers and altF1Free
    // on it and press keys through it as if another program had focus.
    test::ScriptedGlobalKeys globalKeys;
    QString song;
};

TEST_F(InputWindowTest, AltJFromAStopAtTheEndReplaysTheLastSeconds)
{
    open(song);
    state().fastSkipSecond = 3;
    player.play();
    settle();
    // Playing runs out at the end: the player reports the end and stops.
    player.setPosition(59.9);
    player.reachEnd();
    settle();
    ASSERT_EQ(player.playState(), MediaPlayer::Stopped);

    // Alt+J with fastSkipSecond 3 starts playing again and lands at 57, not at 56.9 (59.9 minus
    // 3).
    press(vk::J, kAltBit);
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 57);
}

TEST_F(InputWindowTest, F5WhileStoppedJumpsWithoutPlaying)
{
    open(song);
    player.setCurrentPosition(30);
    settle();
    state().skipSecond = 2;
    // Stopped at 30 with skipSecond 2, F5 moves to 28 and the position label follows, though the
    // player stays stopped.
    press(vk::F5, 0);
    EXPECT_EQ(player.playState(), MediaPlayer::Stopped);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 28);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:28"));
}

TEST_F(InputWindowTest, AJumpWhilePausedRefreshesTheLabelsOnce)
{
    open(song);
    player.play();
    settle();
    player.setPosition(10);
    player.pause();
    settle();
    // While paused the refresh timer is off, so the jump itself has to update the labels.
    ASSERT_FALSE(ui().Timer1->isActive());
    int ticks = 0;
    QObject::connect(&window->positionControl(), &PositionControl::positionTick, window.get(), [&] { ++ticks; });
    // Alt+; jumps 3 seconds, from 10 to 13; the tick must fire exactly once, refreshing label and
    // slider, without restarting Timer1.
    press(vk::Semicolon, kAltBit);
    EXPECT_EQ(ticks, 1);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 13);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:13"));
    EXPECT_EQ(ui().SliderProgress->value(), 13);
    EXPECT_FALSE(ui().Timer1->isActive());
}

TEST_F(InputWindowTest, F4TogglesTheRepeatThroughItsChecks)
{
    // With no file open, F4 shows one message and leaves the repeat box unchecked.
    press(vk::F4, 0);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("请播放后再启用复读功能")});
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());

    open(song);
    ui().txtStartPosition->setText(QStringLiteral("0:10"));
    ui().txtEndPosition->setText(QStringLiteral("0:20"));
    // Shift+F4 toggles too: with a file and a 0:10 to 0:20 span the repeat turns on, the key is
    // consumed and playing starts.
    const KeyMapResult result = press(vk::F4, kShiftBit);
    EXPECT_TRUE(result.consumed());
    EXPECT_TRUE(ui().chkRepeatPlay->isChecked());
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    press(vk::F4, 0);
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
    // Alt+F4 is left alone by the key map, so the box stays off.
    press(vk::F4, kAltBit);
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
}

TEST_F(InputWindowTest, KeysTypedInTheDictationPassTheShortcutsFirst)
{
    // With global control off the window itself takes the Alt keys from the controls.
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    open(song);
    // The Alt+Space click goes through the box, starts playing and leaves no space in the text.
    QTest::keyClick(ui().txtBody, Qt::Key_Space, Qt::AltModifier);
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());

    QTest::keyClicks(ui().txtBody, QStringLiteral("ab"));
    // Ctrl+Return adds no line break: the text stays "ab".
    QTest::keyClick(ui().txtBody, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("ab"));
    QTest::keyClick(ui().txtBody, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ui().txtBody->textCursor().selectedText(), QStringLiteral("ab"));

    // Ctrl+F opens the search window, found by its object name; it is then hidden and focus
    // returned so later keys go to the box again.
    QTest::keyClick(ui().txtBody, Qt::Key_F, Qt::ControlModifier);
    auto* search = window->findChild<QWidget*>(QStringLiteral("frmSearchText"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    search->hide();
    ui().txtBody->setFocus();

    // Alt+Left moves the rate slider one step down from 0, and the player's rate becomes 0.8.
    QTest::keyClick(ui().txtBody, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(ui().sliderRate->value(), -1);
    EXPECT_DOUBLE_EQ(player.rate(), 0.8);

    // The arrow option turns Left into a jump back and keeps the caret where it was.
    window->helpAndOptions().setOptionChecked(kOptionArrowKeys, true);
    player.setPosition(20);
    // The caret sits at the end, position 2; plain Left then jumps 3 seconds back, 20 to 17, and
    // the caret must not move to 1.
    ui().txtBody->moveCursor(QTextCursor::End);
    QTest::keyClick(ui().txtBody, Qt::Key_Left);
    settle();
    EXPECT_DOUBLE_EQ(player.currentPosition(), 17);
    EXPECT_EQ(ui().txtBody->textCursor().position(), 2);
}

TEST_F(InputWindowTest, TheHideKeyHidesEverythingOnlyWithItsOptionAndAWayBack)
{
    open(song);
    window->videoWindow().showVideo();
    // Without the hide option a double Esc leaves the window shown.
    window->helpAndOptions().setOptionChecked(kOptionHideKey, false);
    globalKeys.sendDoubleEsc();
    EXPECT_TRUE(window->isVisible());

    window->helpAndOptions().setOptionChecked(kOptionHideKey, true);
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    ASSERT_FALSE(globalKeys.globalControl());
    // Hiding needs Alt+F1 as the way back; with it marked as taken by another program the window
    // stays shown and the status bar says why.
    globalKeys.altF1Free = false;
    globalKeys.sendDoubleEsc();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("Alt+F1 已被其他程序占用，无法隐藏窗口"));
    // A refused hide changes nothing.
    EXPECT_FALSE(state().globalControl);
    EXPECT_FALSE(window->helpAndOptions().isOptionChecked(kOptionGlobalControl));
    EXPECT_FALSE(globalKeys.globalControl());

    // With Alt+F1 free the double Esc hides both the main window and the video window.
    globalKeys.altF1Free = true;
    globalKeys.sendDoubleEsc();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->videoWindow().isVisible());

    // Alt+F1 from outside shows only the main window; the video window stays hidden.
    globalKeys.sendKeyDown(vk::F1, kAltBit);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->videoWindow().isVisible());
}

// At start, with no option changed, global control is on and the status bar asks for a file;
// clearing the option releases the grabs and the state flag.
TEST_F(InputWindowTest, GlobalControlFollowsItsOption)
{
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("当前状态：等待您选择文件并播放"));
    EXPECT_TRUE(globalKeys.globalControl());
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    EXPECT_FALSE(globalKeys.globalControl());
    EXPECT_FALSE(state().globalControl);
}

TEST_F(InputWindowTest, DroppedTextFilesBecomeOrJoinTheDictation)
{
    // The upper-case .TXT extension is still read as text; CRLF line ends become LF, and the
    // loaded text starts with an empty line.
    const QString lesson = existingFile("lesson.TXT", "line one\r\nline two");
    drop({lesson}, ui().txtBody);
    // Into an empty box no question is asked.
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("\nline one\nline two"));
    EXPECT_EQ(state().bodyFileName, lesson);
    EXPECT_EQ(ui().StatusBar1->panelText(2), QStringLiteral("当前编辑的文件:") + lesson);

    const QString more = existingFile("more.txt", "\xcc\xfd\xd0\xb4");  // GBK
    ui().txtBody->setPlainText(QStringLiteral("mine"));
    // The box holds text now, so the append question is asked; Cancel leaves the box and changes
    // nothing.
    dialogs.answers << Answer::Cancel;
    drop({more}, ui().txtBody);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("mine"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("是否追加到已有内容末尾？"));

    dialogs.answers << Answer::Yes;
    // Yes appends after a line break, a drop on FrameRepeat is handled like one on the box, and
    // the dropped file becomes the dictation's file.
    drop({more}, ui().FrameRepeat);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("mine\n听写"));
    EXPECT_EQ(state().bodyFileName, more);

    // No replaces the text, again with the leading empty line.
    dialogs.answers << Answer::No;
    drop({more}, ui().txtBody);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("\n听写"));
}

TEST_F(InputWindowTest, ADroppedTextIsOneUndoableEditAskedAboutOnlyAfterTheDropReturned)
{
    const QString more = existingFile("more.txt", "new text");
    // Each case gives the answer and the box text expected: No replaces, Yes keeps the typed text
    // with its non-breaking space.
    const struct {
        Answer answer;
        const char* afterDrop;
    } cases[] = {{Answer::No, "\nnew text"}, {Answer::Yes, "mine\u00a0\nnew text"}};
    for (const auto& c : cases) {
        ui().txtBody->setPlainText(QString());
        // Typed with key clicks so the box's undo history holds the typing before the drop.
        QTest::keyClicks(ui().txtBody, QStringLiteral("mine\u00a0"));
        dialogs.shown.clear();
        dialogs.answers << c.answer;
        sendDrop({more}, ui().txtBody);
        // The question must come only after sendDrop has returned, since the drop source waits
        // while the drop event runs; it is then awaited for up to 5 seconds.
        EXPECT_TRUE(dialogs.shown.isEmpty()) << "asked while the file manager waits for the drop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 5000));
        settle();
        EXPECT_EQ(window->document().boxText(), QString::fromUtf8(c.afterDrop));

        // One undo must take the box back to the typed text, so the drop, including any replaced
        // text, is a single undo step; redo brings it back.
        ui().txtBody->undo();
        EXPECT_EQ(window->document().boxText(), QStringLiteral("mine\u00a0")) << "one Ctrl+Z does not undo the drop";
        ui().txtBody->redo();
        EXPECT_EQ(window->document().boxText(), QString::fromUtf8(c.afterDrop));
    }
}

TEST_F(InputWindowTest, DroppedMediaAndMixedFilesOpenInOrder)
{
    // The folder's name contains "TXT", but the file in it ends in .mp3 and is opened as media.
    const QString folder = dir.filePath(QStringLiteral("TXTbooks"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inBooks = folder + QStringLiteral("/track.mp3");
    test::writeBytes(inBooks, "x");
    player.addMedia(inBooks, 30);
    // A stored dictation file name; dropping media clears it and leaves the box empty.
    state().bodyFileName = QStringLiteral("/d/old.txt");
    drop({inBooks}, window.get());
    EXPECT_EQ(player.url(), inBooks);
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());
    EXPECT_TRUE(state().bodyFileName.isEmpty());

    const QString notes = existingFile("notes.txt", "n");
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    // Four files in order: media, text, a missing text file and media again; the text is loaded,
    // the missing file gives one message naming its path, and the last media file ends up in
    // txtFileName and the player.
    drop({song, notes, missing, inBooks}, ui().txtBody);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("\nn"));
    // The media file dropped last forgets the dictation's file again.
    EXPECT_TRUE(state().bodyFileName.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("无法读取文件：") + missing));
    EXPECT_EQ(ui().txtFileName->text(), inBooks);
    EXPECT_EQ(player.url(), inBooks);
}

// Keys as the program stores them, code and shift bits: here Space and F1 with Alt.
constexpr WindowKey kAltSpace{vk::Space, kAltBit};
constexpr WindowKey kAltF1{vk::F1, kAltBit};
// The program's code for F7: the rebinding test below expects Qt::Key_F7 to come out as {kF7, 0}.
constexpr int kF7 = 118;

// Another program holds Alt+Space, as the window manager does on many desktops.
TEST_F(InputWindowTest, HeldKeysAreNamedAtStartAndAHeldKeyStillWorksInTheWindowWithoutTyping)
{
    // The held keys are set before the window is opened again, so its start-up check finds both;
    // the notice names them in that order.
    globalKeys.heldByOthers = {kAltSpace, kAltF1};
    ASSERT_TRUE(openWindow(&globalKeys));
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("以下快捷键已被其他程序占用：Alt+空格、Alt+F1"));

    // The held key reaches the window, which plays and types nothing.
    ASSERT_TRUE(globalKeys.globalControl());
    open(song);
    ui().txtBody->setFocus();
    // Inside the window Alt+Space still plays and types nothing, though its system-wide grab
    // failed.
    QTest::keyClick(ui().txtBody, Qt::Key_Space, Qt::AltModifier);
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());
    // Alt+Shift+Space acts as Alt+Space and pauses.
    QTest::keyClick(ui().txtBody, Qt::Key_Space, Qt::AltModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Paused);
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());

    // Turning global control on again names them again.
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    // Global control off, a cleared panel and on again: the check runs again and names only
    // Alt+F1, the one key still held.
    ui().StatusBar1->setPanelText(1, QString());
    globalKeys.heldByOthers = {kAltF1};
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, true);
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("以下快捷键已被其他程序占用：Alt+F1"));
}

TEST_F(InputWindowTest, TheKeyDialogIsOpenedFromTheSettingsAndMarksHeldKeys)
{
    globalKeys.heldByOthers = {kAltSpace};
    // Turning global control off and on makes the window check heldByOthers again; the panel is
    // then cleared so the last check can see that no new notice appears.
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, true);
    ui().StatusBar1->setPanelText(1, QString());
    // Merely constructing the settings dialog releases the grabs.
    FrmSetup setup(*window);
    EXPECT_EQ(setup.cmdKeys->text(), QStringLiteral("快捷键(&K)..."));
    // Alt+K, the settings' way to the key dialog, is also a playback key: the grabs rest meanwhile.
    EXPECT_FALSE(globalKeys.globalControl());
    QString opened;
    // cmdKeys->click() runs the key dialog modally, so these checks are queued to run inside its
    // event loop; they find the dialog as the active modal widget and close it with Cancel.
    QTimer::singleShot(0, &setup, [&] {
        auto* keys = qobject_cast<FrmKeys*>(QApplication::activeModalWidget());
        ASSERT_NE(keys, nullptr);
        opened = keys->windowTitle();
        // Only PlayPause, whose default Alt+Space is held, carries the mark; LongBack's mark stays
        // empty.
        EXPECT_EQ(keys->heldMark(KeyCommand::PlayPause)->text(), QStringLiteral("已被其他程序占用"));
        EXPECT_TRUE(keys->heldMark(KeyCommand::LongBack)->text().isEmpty());
        EXPECT_EQ(keys->keyEdit(KeyCommand::LongForward)->keySequence(), QKeySequence(QStringLiteral("Alt+;")));
        // One key editor per command.
        EXPECT_EQ(keys->findChildren<QKeySequenceEdit*>().size(), kKeyCommandCount);
        keys->CancelButton_Click();
    });
    setup.cmdKeys->click();
    // opened is set inside the dialog's loop, so its value shows the dialog was shown before click
    // returned.
    EXPECT_EQ(opened, QStringLiteral("快捷键"));
    EXPECT_FALSE(globalKeys.globalControl()) << "the settings are still open";
    setup.CancelButton_Click();
    // Cancelling the settings brings the grabs back.
    EXPECT_TRUE(globalKeys.globalControl());
    EXPECT_TRUE(window->state().globalControl);
    EXPECT_TRUE(ui().StatusBar1->panelText(1).isEmpty()) << "nothing changed: the held keys are not named again";
}

TEST_F(InputWindowTest, PlayPauseReboundToF7WorksEverywhereRefusesDuplicatesAndSurvivesARestart)
{
    open(song);
    {
        FrmKeys keys(*window, window.get());
        // PlayPause moves to F7 first, so F7 is taken when LongBack tries it.
        keys.setKey(KeyCommand::PlayPause, QKeySequence(Qt::Key_F7));
        // As recorded: the editor finishes, and finishes again when the message takes its focus.
        QKeySequenceEdit* longBack = keys.keyEdit(KeyCommand::LongBack);
        longBack->setKeySequence(QKeySequence(Qt::Key_F7));
        // whileOpen fires while the refusal message is shown, emitting editingFinished a second
        // time; only one message may result.
        dialogs.whileOpen = [longBack](const test::ScriptedDialogs::Shown&) { emit longBack->editingFinished(); };
        emit longBack->editingFinished();
        dialogs.whileOpen = nullptr;
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0], QStringLiteral("F7 已用于“播放/暂停”，一个键不能做两件事，请换一个键"));
        // The refused key is undone both in the bindings and in the editor.
        EXPECT_EQ(keys.key(KeyCommand::LongBack), (WindowKey{vk::J, kAltBit}));
        EXPECT_EQ(keys.keyEdit(KeyCommand::LongBack)->keySequence(), QKeySequence(QStringLiteral("Alt+J")));
        keys.setKey(KeyCommand::ShortBack, QKeySequence(QStringLiteral("Shift+K")));
        // Shift+K is refused as a typing key, with a second message.
        EXPECT_EQ(dialogs.messages().size(), 2) << "a typing key is refused";
        keys.OKButton_Click();
        EXPECT_EQ(keys.result(), QDialog::Accepted);
    }
    // After OK the global keys already hold F7, and the settings file has the CRLF-terminated
    // entry.
    EXPECT_EQ(globalKeys.bindings.key(KeyCommand::PlayPause), (WindowKey{kF7, 0})) << "the grabs follow at once";
    EXPECT_TRUE(test::readBytes(settings.path()).contains("keyPlayPause=F7\r\n"));

    QTest::keyClick(ui().txtBody, Qt::Key_F7);
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    // sendKeyDown acts as F7 pressed while another program has focus.
    globalKeys.sendKeyDown(kF7, 0);  // pressed in another program
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Paused);
    QTest::keyClick(ui().txtBody, Qt::Key_Space, Qt::AltModifier);
    settle();
    // Alt+Space does nothing now that PlayPause has moved away.
    EXPECT_EQ(player.playState(), MediaPlayer::Paused) << "Alt+Space is no longer play/pause";

    // A window key moved to an Alt+letter acts and types nothing; a button's letter is refused.
    {
        FrmKeys keys(*window, window.get());
        // Alt+A is refused with a third message; Alt+Q is then accepted.
        keys.setKey(KeyCommand::RepeatStart, QKeySequence(QStringLiteral("Alt+A")));
        ASSERT_EQ(dialogs.messages().size(), 3);
        EXPECT_EQ(dialogs.messages()[2], QStringLiteral("Alt+A 已有固定用途，请换一个键"));
        keys.setKey(KeyCommand::RepeatStart, QKeySequence(QStringLiteral("Alt+Q")));
        keys.OKButton_Click();
    }
    ui().txtBody->clear();
    ui().txtBody->setFocus();
    // Alt+Q now sets the repeat start and types no q.
    QTest::keyClick(ui().txtBody, Qt::Key_Q, Qt::AltModifier);
    settle();
    EXPECT_FALSE(ui().txtStartPosition->text().isEmpty());
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());

    // After opening the window again PlayPause is still F7, and the global keys hold the same
    // bindings as the window's state.
    ASSERT_TRUE(openWindow(&globalKeys, true));
    EXPECT_EQ(state().keyBindings.key(KeyCommand::PlayPause), (WindowKey{kF7, 0}));
    EXPECT_EQ(globalKeys.bindings, state().keyBindings);

    FrmKeys keys(*window, window.get());
    // Restore defaults only fills the editors; OK stores them, and the file then holds Alt+Space
    // again.
    keys.cmdRestoreDefaults_Click();
    EXPECT_EQ(keys.keyEdit(KeyCommand::PlayPause)->keySequence(), QKeySequence(QStringLiteral("Alt+Space")));
    keys.OKButton_Click();
    EXPECT_EQ(state().keyBindings, KeyBindings());
    EXPECT_TRUE(test::readBytes(settings.path()).contains("keyPlayPause=Alt+Space\r\n"));
}

TEST_F(InputWindowTest, TheKeysPortableTextIsQtsOwn)
{
    // Each default key must give the same text as Qt's own PortableText, and that text must parse
    // back to the same sequence.
    for (const KeyCommandInfo& info : keyCommands()) {
        const WindowKey key = info.defaultKey;
        const QKeySequence sequence(*qtKeyCombination(key));
        EXPECT_EQ(sequence.toString(QKeySequence::PortableText), keyPortableText(key));
        EXPECT_EQ(QKeySequence::fromString(keyPortableText(key), QKeySequence::PortableText), sequence);
    }
    // The other way round: keys parsed by Qt and turned into program keys must print as the text
    // they came from, covering modifiers, F7, punctuation, Ins and Pause.
    for (const char* text : {"Ctrl+Alt+Shift+PgDown", "F7", "Alt+=", "Ctrl+'", "Alt+Shift+Ins", "Pause"}) {
        const QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(text));
        const WindowKey key = windowKeyFromQt(sequence[0].key(), sequence[0].keyboardModifiers());
        EXPECT_EQ(keyPortableText(key), QString::fromLatin1(text));
    }
}

// Resuming from a pause by key or button goes back the rewind first.
TEST_F(InputWindowTest, ResumingFromAPauseRewindsByTheSetting)
{
    open(song);
    // A rewind of 3 seconds applies until it is set to 0 further down.
    state().resumeRewindSecond = 3;
    press(vk::Space, kAltBit);
    ASSERT_EQ(player.playState(), MediaPlayer::Playing);
    // The first Alt+Space starts from a stop and stays at 0.
    EXPECT_DOUBLE_EQ(player.currentPosition(), 0) << "starting from a stop does not rewind";
    player.setPosition(20);
    press(vk::Space, kAltBit);
    ASSERT_EQ(player.playState(), MediaPlayer::Paused);
    // Resuming at 20 rewinds 3, to 17.
    press(vk::Space, kAltBit);
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 17);

    player.setPosition(2);
    player.pause();
    settle();
    // From 2 the rewind would reach -1, so it stops at 0.
    ui().btnStart->click();
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 0) << "not before the start";

    // The video window's own play button resumes the player directly.
    player.setPosition(25);
    player.pause();
    settle();
    // Resuming through the player itself, not the window's keys, also rewinds: 25 to 22.
    player.play();
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 22);

    // Switching the repeat on from a pause starts exactly at its start.
    player.pause();
    settle();
    // The repeat span starts at 10; turning repeat on while paused plays from exactly 10, with no
    // rewind to 7.
    ui().txtStartPosition->setText(QStringLiteral("0:10"));
    ui().txtEndPosition->setText(QStringLiteral("0:20"));
    ui().chkRepeatPlay->setChecked(true);
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 10);
    ui().chkRepeatPlay->setChecked(false);

    // With a rewind of 0 resuming stays at 30.
    state().resumeRewindSecond = 0;
    player.setPosition(30);
    player.pause();
    settle();
    ui().btnStart->click();
    settle();
    EXPECT_DOUBLE_EQ(player.currentPosition(), 30);
}

}  // namespace
}  // namespace tingxie
