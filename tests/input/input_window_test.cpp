// The main window's keyboard and file drop, with a scripted player, scripted
// dialogs and scripted system-wide keys.
#include "app/frm_main.h"
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "dictation/dictation_document.h"
#include "input/file_drop.h"
#include "input/key_map.h"
#include "input/window_shortcuts.h"
#include "playback/position_control.h"
#include "playback/frm_show_video.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_global_keys.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QDir>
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

class InputWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        song = existingFile("song.mp3", "x");
        player.addMedia(song, 60);
        ASSERT_TRUE(openWindow(&globalKeys));
        window->activateWindow();
        ui().txtBody->setFocus();
    }

    QString existingFile(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        test::writeBytes(path, bytes);
        return path;
    }

    void open(const QString& path)
    {
        ui().txtFileName->setText(path);
        settle();
    }

    KeyMapResult press(int keyCode, int shift)
    {
        const KeyMapResult result = window->shortcuts().Form_KeyDown(keyCode, shift);
        settle();
        return result;
    }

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
        const QPointF at = target->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
        EXPECT_TRUE(dropEvent.isAccepted());
    }

    test::ScriptedGlobalKeys globalKeys;
    QString song;
};

TEST_F(InputWindowTest, AltJFromAStopAtTheEndReplaysTheLastSeconds)
{
    open(song);
    state().fastSkipSecond = 3;
    player.play();
    settle();
    player.setPosition(59.9);
    player.reachEnd();
    settle();
    ASSERT_EQ(player.playState(), MediaPlayer::Stopped);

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
    ASSERT_FALSE(ui().Timer1->isActive());
    int ticks = 0;
    QObject::connect(&window->positionControl(), &PositionControl::positionTick, window.get(), [&] { ++ticks; });
    press(vk::Semicolon, kAltBit);
    EXPECT_EQ(ticks, 1);
    EXPECT_DOUBLE_EQ(player.currentPosition(), 13);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("00:13"));
    EXPECT_EQ(ui().SliderProgress->value(), 13);
    EXPECT_FALSE(ui().Timer1->isActive());
}

TEST_F(InputWindowTest, F4TogglesTheRepeatThroughItsChecks)
{
    press(vk::F4, 0);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("请播放后再启用复读功能")});
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());

    open(song);
    ui().txtStartPosition->setText(QStringLiteral("0:10"));
    ui().txtEndPosition->setText(QStringLiteral("0:20"));
    const KeyMapResult result = press(vk::F4, kShiftBit);
    EXPECT_TRUE(result.consumed());
    EXPECT_TRUE(ui().chkRepeatPlay->isChecked());
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    press(vk::F4, 0);
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
    press(vk::F4, kAltBit);
    EXPECT_FALSE(ui().chkRepeatPlay->isChecked());
}

TEST_F(InputWindowTest, KeysTypedInTheDictationPassTheShortcutsFirst)
{
    // With global control off the window itself takes the Alt keys from the controls.
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    open(song);
    QTest::keyClick(ui().txtBody, Qt::Key_Space, Qt::AltModifier);
    settle();
    EXPECT_EQ(player.playState(), MediaPlayer::Playing);
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());

    QTest::keyClicks(ui().txtBody, QStringLiteral("ab"));
    QTest::keyClick(ui().txtBody, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("ab"));
    QTest::keyClick(ui().txtBody, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ui().txtBody->textCursor().selectedText(), QStringLiteral("ab"));

    QTest::keyClick(ui().txtBody, Qt::Key_F, Qt::ControlModifier);
    auto* search = window->findChild<QWidget*>(QStringLiteral("frmSearchText"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    search->hide();
    ui().txtBody->setFocus();

    QTest::keyClick(ui().txtBody, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(ui().sliderRate->value(), -1);
    EXPECT_DOUBLE_EQ(player.rate(), 0.8);

    // The arrow option turns Left into a jump back and keeps the caret where it was.
    window->helpAndOptions().setOptionChecked(kOptionArrowKeys, true);
    player.setPosition(20);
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
    window->helpAndOptions().setOptionChecked(kOptionHideKey, false);
    globalKeys.sendDoubleEsc();
    EXPECT_TRUE(window->isVisible());

    window->helpAndOptions().setOptionChecked(kOptionHideKey, true);
    window->helpAndOptions().setOptionChecked(kOptionGlobalControl, false);
    ASSERT_FALSE(globalKeys.globalControl());
    globalKeys.altF1Free = false;
    globalKeys.sendDoubleEsc();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("Alt+F1 已被其他程序占用，无法隐藏窗口"));
    // A refused hide changes nothing.
    EXPECT_FALSE(state().globalControl);
    EXPECT_FALSE(window->helpAndOptions().isOptionChecked(kOptionGlobalControl));
    EXPECT_FALSE(globalKeys.globalControl());

    globalKeys.altF1Free = true;
    globalKeys.sendDoubleEsc();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->videoWindow().isVisible());

    globalKeys.sendKeyDown(vk::F1, kAltBit);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->videoWindow().isVisible());
}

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
    const QString lesson = existingFile("lesson.TXT", "line one\r\nline two");
    drop({lesson}, ui().txtBody);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("\nline one\nline two"));
    EXPECT_EQ(state().bodyFileName, lesson);
    EXPECT_EQ(ui().StatusBar1->panelText(2), QStringLiteral("当前编辑的文件:") + lesson);

    const QString more = existingFile("more.txt", "\xcc\xfd\xd0\xb4");  // GBK
    ui().txtBody->setPlainText(QStringLiteral("mine"));
    dialogs.answers << Answer::Cancel;
    drop({more}, ui().txtBody);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("mine"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("是否追加到已有内容末尾？"));

    dialogs.answers << Answer::Yes;
    drop({more}, ui().FrameRepeat);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("mine\n听写"));
    EXPECT_EQ(state().bodyFileName, more);

    dialogs.answers << Answer::No;
    drop({more}, ui().txtBody);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("\n听写"));
}

TEST_F(InputWindowTest, ADroppedTextIsOneUndoableEditAskedAboutOnlyAfterTheDropReturned)
{
    const QString more = existingFile("more.txt", "new text");
    const struct {
        Answer answer;
        const char* afterDrop;
    } cases[] = {{Answer::No, "\nnew text"}, {Answer::Yes, "mine\u00a0\nnew text"}};
    for (const auto& c : cases) {
        ui().txtBody->setPlainText(QString());
        QTest::keyClicks(ui().txtBody, QStringLiteral("mine\u00a0"));
        dialogs.shown.clear();
        dialogs.answers << c.answer;
        sendDrop({more}, ui().txtBody);
        EXPECT_TRUE(dialogs.shown.isEmpty()) << "asked while the file manager waits for the drop";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 5000));
        settle();
        EXPECT_EQ(window->document().boxText(), QString::fromUtf8(c.afterDrop));

        ui().txtBody->undo();
        EXPECT_EQ(window->document().boxText(), QStringLiteral("mine\u00a0")) << "one Ctrl+Z does not undo the drop";
        ui().txtBody->redo();
        EXPECT_EQ(window->document().boxText(), QString::fromUtf8(c.afterDrop));
    }
}

TEST_F(InputWindowTest, DroppedMediaAndMixedFilesOpenInOrder)
{
    const QString folder = dir.filePath(QStringLiteral("TXTbooks"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inBooks = folder + QStringLiteral("/track.mp3");
    test::writeBytes(inBooks, "x");
    player.addMedia(inBooks, 30);
    state().bodyFileName = QStringLiteral("/d/old.txt");
    drop({inBooks}, window.get());
    EXPECT_EQ(player.url(), inBooks);
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());
    EXPECT_TRUE(state().bodyFileName.isEmpty());

    const QString notes = existingFile("notes.txt", "n");
    const QString missing = dir.filePath(QStringLiteral("gone.txt"));
    drop({song, notes, missing, inBooks}, ui().txtBody);
    EXPECT_EQ(ui().txtBody->toPlainText(), QStringLiteral("\nn"));
    // The media file dropped last forgets the dictation's file again.
    EXPECT_TRUE(state().bodyFileName.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("无法读取文件：") + missing));
    EXPECT_EQ(ui().txtFileName->text(), inBooks);
    EXPECT_EQ(player.url(), inBooks);
}

}  // namespace
}  // namespace tingxie
