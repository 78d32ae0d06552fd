// The subtitle window in the real main window, with a scripted player and
// scripted dialogs.
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "app/status_bar.h"
#include "playback/position_control.h"
#include "subtitles/frm_show_lrc.h"
#include "subtitles/subtitle_controller.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

// One tag line and four timed lines, two of which share 00:02.00, so the tests can check which of
// two equal times wins; lineCount() reports 4 for it.
const QByteArray kFourLines = "[ti:Four]\n[00:01.00]one\n[00:02.00]two a\n[00:02.00]two b\n[00:03.00]three\n";

// Each test starts with the main window shown and a 60-second song.mp3 known to the scripted
// player but not yet opened.
class SubtitleWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        song = existingFile("song.mp3");
        // Without this entry the scripted player would answer the opening with mediaError.
        player.addMedia(song, 60);
        ASSERT_TRUE(openWindow());
    }

    // Writes the bytes into the fixture's temporary folder and returns the full path; the scripted
    // player decides what opens by path, so a single byte is enough for a media file.
    QString existingFile(const char* name, const QByteArray& bytes = "x")
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        test::writeBytes(path, bytes);
        return path;
    }

    void open(const QString& media)
    {
        // Setting the file name box is how these tests open media; settle() then lets the player's
        // queued open events arrive, since none of them come inside setUrl.
        ui().txtFileName->setText(media);
        settle();
    }

    FrmShowLrc& lrc() { return window->subtitles().lrcWindow(); }
    QListWidget* list() { return lrc().lstLrc; }
    HelpAndOptions& options() { return window->helpAndOptions(); }

    // One tick of the playback timer at this position; the highlighted row.
    int tickAt(double seconds)
    {
        // The playhead moves without any player event, and the timer handler runs directly, so the
        // highlight is worked out before this returns.
        player.setPosition(seconds);
        window->positionControl().Timer1_Timer();
        return list()->currentRow();
    }

    void loadFromMenu(const QString& path)
    {
        // The scripted open dialog takes the next queued path, so it must be queued before the
        // menu fires; an empty string acts as a cancel.
        dialogs.paths << path;
        lrc().menu_openLRC->trigger();
    }

    QStringList rows()
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }

    void doubleClickRow(int row)
    {
        QListWidgetItem* item = list()->item(row);
        // Scrolling first puts the row's centre inside the viewport; otherwise the clicks could
        // land on another row or outside the list.
        list()->scrollToItem(item);
        const QPoint at = list()->visualItemRect(item).center();
        // As the system delivers it: a click, then the second press as a double-click.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        // Ends the press that the double-click left down.
        QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    }

    void showOption(bool ticked)
    {
        options().setOptionChecked(kOptionSubtitles, ticked);
        // The tick takes effect only when the option list loses focus, so the handler is called
        // after it is set.
        options().lstOtherOptions_LostFocus();
    }

    QString song;
};

TEST_F(SubtitleWindowTest, TheWindowIsCreatedHiddenByTheFirstTickAndLoadsFromItsMenu)
{
    EXPECT_EQ(window->subtitles().existingLrcWindow(), nullptr);
    open(song);
    // The subtitle window does not exist until the first timer tick creates it.
    tickAt(1);
    FrmShowLrc* created = window->subtitles().existingLrcWindow();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isHidden());
    EXPECT_EQ(created->objectName(), QStringLiteral("frmShowLRC"));
    EXPECT_EQ(created->windowTitle(), QStringLiteral("LRC字幕显示"));
    EXPECT_EQ(list()->count(), 0);

    // Tags, a 500 ms offset, one line with two time labels, one with a leading space, and one line
    // with no label.
    const QString file = existingFile("sample.lrc",
                                      "[ti:Sample]\r\n[ar:someone]\r\n[offset:500]\r\n"
                                      "[00:12.34][00:40.00]First line\r\n[00:20.50] Second line\r\nplain text\r\n");
    loadFromMenu(file);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("打开LRC文件"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("LRC文件|*.LRC|所有文件|*.*"));
    const QString trailing = QStringLiteral("  ");
    // Five head rows, with missing tags filled in, then three empty rows; the timed lines sorted
    // by time (12.34, 20.50, 40.00), so "First line" appears twice and the unlabelled line not at
    // all; then eight trailing rows: 5 + 3 + 3 + 8 = 19.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("     Title: Sample"), QStringLiteral("     Album: 未知"),
                                   QStringLiteral("     Artist: someone"), QStringLiteral("     Offset: 500"),
                                   QStringLiteral("     Lrc by: 未知"), QString(), QString(), QString(),
                                   QStringLiteral("     First line"), QStringLiteral("      Second line"),
                                   QStringLiteral("     First line"), trailing, trailing, trailing, trailing,
                                   trailing, trailing, trailing, trailing}));
    // The position is 1 s, before the first line, so row 7 is chosen: the empty row just above the
    // first timed line.
    EXPECT_EQ(list()->currentRow(), 7) << "the position at the load is highlighted at once";

    dialogs.paths << QString();
    lrc().menu_openLRC->trigger();
    EXPECT_EQ(list()->count(), 19) << "a cancelled dialog changes nothing";

    // A folder clears the list and raises one message, and the window is not shown for it.
    loadFromMenu(dir.path());
    EXPECT_EQ(list()->count(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("这是一个文件夹"))) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(created->isHidden());

    EXPECT_EQ(list()->palette().color(QPalette::Base), QColor(234, 245, 250));
    EXPECT_EQ(list()->palette().color(QPalette::Text), QColor(18, 111, 156));
}

TEST_F(SubtitleWindowTest, TheHighlightFollowsTheTicksAndTheAdjustment)
{
    open(song);
    lrc().showLRC(existingFile("four.lrc", kFourLines));
    // The empty row just above the first timed line.
    const int above = FrmShowLrc::kHeadRows - 1;
    EXPECT_EQ(tickAt(0.5), above) << "before the first line: the empty row above it";
    EXPECT_EQ(tickAt(1.0), above + 1);
    EXPECT_EQ(tickAt(2.0), above + 3) << "equal times: the later one";
    EXPECT_EQ(tickAt(9.0), above + 4) << "after the last line it stays";
    EXPECT_EQ(tickAt(1.5), above + 1) << "a backward seek moves back at once";

    // Each Forward step adds 500 ms; at 1.6 s the shown time is 1.6 + 0.5 = 2.1, past the lines at
    // 2.00.
    lrc().menu_lrcForward->trigger();
    EXPECT_EQ(lrc().lrcAdjust(), 500);
    EXPECT_EQ(tickAt(1.6), above + 3) << "shown half a second early";
    // Two Backward steps bring the adjustment to -500; at 1.7 s the shown time 1.2 would mean line
    // one, but the playhead moved forward from 1.6.
    lrc().menu_lrcBackward->trigger();
    lrc().menu_lrcBackward->trigger();
    EXPECT_EQ(tickAt(1.7), above + 3) << "while moving forwards the highlight does not go back";
    // 1.65 is a backward move from 1.7, and 1.65 - 0.5 = 1.15 selects line one.
    EXPECT_EQ(tickAt(1.65), above + 1) << "it does at the next backward move";
    EXPECT_EQ(tickAt(2.4), above + 1) << "shown half a second late";
    EXPECT_EQ(tickAt(2.5), above + 3);

    // From -500, seventy steps would reach 34500, but the value stops at 32500.
    for (int i = 0; i < 70; ++i)
        lrc().menu_lrcForward->trigger();
    EXPECT_EQ(lrc().lrcAdjust(), 32500);
}

TEST_F(SubtitleWindowTest, TheCurrentLineStaysEightRowsBelowTheTop)
{
    QByteArray file;
    for (int second = 1; second <= 40; ++second)
        file += QStringLiteral("[00:%1.00]line %1\n").arg(second, 2, 10, QLatin1Char('0')).toLatin1();
    open(song);
    showOption(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lrc()));
    lrc().showLRC(existingFile("forty.lrc", file));
    EXPECT_EQ(list()->geometry(), lrc().rect()) << "the list fills the window's inside";

    // The line at 20 s is the 20th, index 19; the top visible row is 19, so the current row sits
    // kHeadRows rows below the top.
    EXPECT_EQ(tickAt(20.5), FrmShowLrc::kHeadRows + 19);
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("     line 20"));
    EXPECT_EQ(list()->indexAt(QPoint(2, 2)).row(), 19);
    EXPECT_EQ(tickAt(3.2), FrmShowLrc::kHeadRows + 2);
    EXPECT_EQ(list()->indexAt(QPoint(2, 2)).row(), 2);
    // Past the last line, the current row must still be inside the viewport.
    tickAt(59);
    EXPECT_TRUE(list()->viewport()->rect().contains(list()->visualItemRect(list()->currentItem())));

    // Paused, a double-click brings the chosen line to its place at once.
    EXPECT_EQ(tickAt(30.2), FrmShowLrc::kHeadRows + 29);
    // Row kHeadRows + 34 is the line at 35 s; the seek goes there and the view places it at once,
    // with row 34 at the top, without waiting for a tick.
    doubleClickRow(FrmShowLrc::kHeadRows + 34);
    EXPECT_EQ(player.currentPosition(), 35.0);
    EXPECT_EQ(list()->indexAt(QPoint(2, 2)).row(), 34);
}

TEST_F(SubtitleWindowTest, ADoubleClickOnASubtitleRowSeeksToItsLabelTime)
{
    open(song);
    showOption(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lrc()));
    // The 500 ms offset moves the first label from 12.34 to 11.84 s.
    lrc().showLRC(existingFile("offset.lrc", "[offset:500]\n[00:12.34]first\n[00:30.00]second\n"));
    player.clearCalls();

    doubleClickRow(FrmShowLrc::kHeadRows);
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("setCurrentPosition:11.84")});
    // The progress slider follows the seek at once: 12 for 11.84.
    EXPECT_EQ(ui().SliderProgress->value(), 12);

    player.clearCalls();
    // Head rows, the empty row above the lines, the first trailing row after the two lines, and
    // the last row.
    for (const int row : {0, 3, FrmShowLrc::kHeadRows - 1, FrmShowLrc::kHeadRows + 2, list()->count() - 1})
        doubleClickRow(row);
    EXPECT_TRUE(player.calls().isEmpty()) << "header and trailing rows do nothing: " << player.calls().join(' ').toStdString();

    lrc().lrcProcess(0);
    lrc().showLRC(existingFile("tags.lrc", "[ti:Tags only]\n[ar:Nobody]\n"));
    // With no timed lines, only the eight head rows and eight trailing rows remain.
    EXPECT_EQ(list()->count(), 16);
    for (int row = 0; row < list()->count(); ++row)
        doubleClickRow(row);
    EXPECT_TRUE(player.calls().isEmpty());
    EXPECT_EQ(tickAt(5), FrmShowLrc::kHeadRows - 1);
}

TEST_F(SubtitleWindowTest, TheOptionShowsAndHidesTheWindowAndItsCloseBoxUnticksIt)
{
    showOption(true);
    FrmShowLrc* shown = &lrc();
    EXPECT_TRUE(shown->isVisible());

    // close() returns false because the close event is ignored; the window is hidden and the
    // option is unticked instead.
    EXPECT_FALSE(shown->close()) << "the close is cancelled";
    EXPECT_TRUE(shown->isHidden());
    EXPECT_FALSE(options().isOptionChecked(kOptionSubtitles));
    EXPECT_EQ(window->subtitles().existingLrcWindow(), shown) << "closed, not destroyed";

    showOption(true);
    EXPECT_TRUE(shown->isVisible());

    // Hidden with the main window (the hide key), it comes back with it.
    window->hide();
    // The subtitle window is hidden on its own, as the hide key does.
    shown->hide();
    window->show();
    EXPECT_TRUE(shown->isVisible());

    showOption(false);
    EXPECT_TRUE(shown->isHidden());
    window->hide();
    window->show();
    EXPECT_TRUE(shown->isHidden()) << "unticked, it stays hidden";
}

TEST_F(SubtitleWindowTest, AnLrcBesideTheMediaFileIsLoadedWhenItOpens)
{
    const QString lesson = existingFile("lesson.mp3");
    // The upper-case extension is still found beside the media file.
    const QString lessonLrc = existingFile("lesson.LRC", kFourLines);
    player.addMedia(lesson, 10);
    open(lesson);
    // Panel 1 of the status bar names the subtitle file that was loaded.
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("已载入字幕：lesson.LRC"));
    ASSERT_NE(window->subtitles().existingLrcWindow(), nullptr);
    EXPECT_TRUE(lrc().isHidden()) << "the option is not ticked";
    EXPECT_EQ(lrc().lineCount(), 4);
    EXPECT_EQ(list()->currentRow(), FrmShowLrc::kHeadRows - 1);

    // song.mp3 has no subtitle file beside it, so opening it clears the list.
    open(song);
    EXPECT_EQ(list()->count(), 0) << "the previous lesson's subtitles do not stay";

    showOption(true);
    const QString second = existingFile("second.ogg");
    // The lower-case extension is found too.
    existingFile("second.lrc", "[00:05.00]five\n");
    player.addMedia(second, 10);
    open(second);
    EXPECT_TRUE(lrc().isVisible()) << "the option is ticked";
    EXPECT_EQ(lrc().lineCount(), 1);

    // Because this file was chosen from the menu, opening a media file without its own subtitles
    // keeps it.
    loadFromMenu(lessonLrc);
    open(song);
    EXPECT_EQ(lrc().lineCount(), 4) << "a file the user chose stays";
}

}  // namespace
}  // namespace tingxie
