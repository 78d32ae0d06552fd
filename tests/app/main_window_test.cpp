// The main window: its designed controls, the proportional layout, closing.
#include "app/clickable_label.h"
#include "app/frm_main.h"
#include "app/frm_splash.h"
#include "app/layout_record.h"
#include "app/main_window_layout.h"
#include "app/settings_store.h"
#include "app/status_bar.h"
#include "app/twips.h"
#include "support/main_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_media_player.h"
#include "support/test_files.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <map>
#include <memory>

namespace tingxie {
namespace {

using test::ScriptedDialogs;
using test::ScriptedMediaPlayer;

// Each test starts with the fixture's open window; geometry is read in twips through
// twips::geometry.
class MainWindowTest : public test::MainWindowFixture {
protected:

    void resizeInner(int width, int height)
    {
        // Pending events are processed after the resize so that the layout pass it starts has run
        // before the test reads any geometry.
        window->resize(width, height);
        QCoreApplication::processEvents();
    }

    // Geometry and font of every control except the player's place.
    std::map<QString, std::pair<QRectF, double>> snapshot()
    {
        // Keyed by object name, each entry holds the rectangle in twips and the font size in
        // points, so two snapshots compare directly.
        std::map<QString, std::pair<QRectF, double>> shot;
        for (QWidget* control : window->controls())
            shot[control->objectName()] = {twips::geometry(control), control->font().pointSizeF()};
        return shot;
    }

};

// One row of the designed form: object name, Qt class name checked with inherits, expected
// caption, parent's object name, and rectangle in twips.
struct DesignedControl {
    const char* name;
    const char* kind;
    const char* caption;  // nullptr: no caption to check
    const char* container;
    double left, top, width, height;
};

// Rectangles as designed; the ones the load moves are checked elsewhere.
const DesignedControl kDesign[] = {
    {"txtFileName", "QLineEdit", nullptr, "frmMain", 1452, 144, 3372, 324},
    {"btnFileToPlayBrowse", "QPushButton", "浏览..", "frmMain", 4920, 120, 852, 372},
    {"btnStart", "QPushButton", "播放/暂停(&P)", "frmMain", 5868, 120, 1356, 372},
    {"Label2", "QLabel", "播放进度:", "frmMain", 7596, 132, 1212, 264},
    {"LblLength", "QLabel", "00:00", "frmMain", 9372, 156, 480, 180},
    {"SliderProgress", "QSlider", nullptr, "frmMain", 7920, 360, 2064, 252},
    {"lblPosition", "QLabel", "00:00", "frmMain", 8760, 600, 480, 180},
    {"Label5", "QLabel", "音量：", "frmMain", 10212, 60, 612, 252},
    {"sliderVolume", "QSlider", nullptr, "frmMain", 10812, 0, 516, 876},
    {"Label3", "QLabel", "速度：", "frmMain", 10236, 876, 540, 252},
    {"sliderRate", "QSlider", nullptr, "frmMain", 10680, 870, 795, 225},
    {"lblHelp", "QLabel", "使用说明：", "frmMain", 240, 720, 1572, 252},
    {"txtHelp", "QPlainTextEdit", nullptr, "frmMain", 1500, 660, 1812, 264},
    {"FrameRepeat", "QGroupBox", "复读:", "frmMain", 1620, 660, 3804, 552},
    {"lblRepeatStartPosition", "QLabel", "起始位置", "FrameRepeat", 60, 204, 792, 216},
    {"txtStartPosition", "QLineEdit", nullptr, "FrameRepeat", 840, 174, 612, 264},
    {"lblRepeatEndPosition", "QLabel", "结束位置", "FrameRepeat", 1560, 204, 852, 216},
    {"txtEndPosition", "QLineEdit", nullptr, "FrameRepeat", 2340, 174, 612, 264},
    {"pbFrame", "QWidget", nullptr, "FrameRepeat", 3036, 192, 672, 240},
    {"chkRepeatPlay", "QCheckBox", "启用", "pbFrame", 0, 0, 672, 252},
    {"chkShowWbBody", "QCheckBox", "显示对比区", "frmMain", 5664, 888, 1380, 180},
    {"chkWordsHint", "QCheckBox", "单词输入提示", "frmMain", 7176, 888, 1464, 180},
    {"lblOtherOptions", "QLabel", ">>", "frmMain", 8760, 864, 252, 228},
    {"frameBody", "QFrame", nullptr, "frmMain", 60, 1260, 11412, 5712},
    {"picWordsHintLeft", "QFrame", nullptr, "frmMain", 6528, 1116, 1956, 495},
    {"btnSave", "QPushButton", "保存听写(&S)", "frmMain", 144, 7020, 1332, 372},
    {"btnLoad", "QPushButton", "载入听写(&O)", "frmMain", 1704, 7020, 1332, 372},
    {"btnSearchText", "QPushButton", "查找(&F)", "frmMain", 3264, 7020, 1332, 372},
    {"btnCompare", "QPushButton", "对比(&C)", "frmMain", 4824, 7020, 1332, 372},
    {"cmdSetup", "QPushButton", "设置(&E)", "frmMain", 6384, 7020, 1332, 372},
    {"cmdAbout", "QPushButton", "关于(&A)", "frmMain", 7944, 7020, 1332, 372},
    {"cmdExit", "QPushButton", "退出(&X)", "frmMain", 9504, 7020, 1332, 372},
};
// The status bar's height follows its font; it has a test of its own.

QString captionOf(const QWidget* w)
{
    // Labels and buttons keep their caption in text, group boxes in title; any other widget gives
    // an empty string.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    return {};
}

TEST_F(MainWindowTest, EveryDesignedControlHasItsKindCaptionContainerAndRecord)
{
    for (const DesignedControl& d : kDesign) {
        SCOPED_TRACE(d.name);
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(d.name));
        ASSERT_NE(control, nullptr);
        // inherits matches by class name, so a subclass of the designed kind also passes.
        EXPECT_TRUE(control->inherits(d.kind));
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(d.container));
        if (d.caption) {
            EXPECT_EQ(captionOf(control), QString::fromUtf8(d.caption));
        }
        // The layout record keeps the designed rectangle in twips and a font size that must be
        // positive.
        const LayoutRecord r = parseLayoutRecord(MainWindowLayout::record(control));
        EXPECT_EQ(r.rect(), QRectF(d.left, d.top, d.width, d.height));
        EXPECT_GT(r.fontSize, 0);
        // Pixel geometry rounds each edge on its own at 15 twips per pixel, so width and height
        // are differences of rounded edges; for btnStart the left edge 5868/15 = 391.2 gives 391
        // and the right edge 7224/15 = 481.6 gives 482, a width of 91.
        EXPECT_EQ(control->geometry(), QRect(qRound(d.left / 15), qRound(d.top / 15),
                                             qRound((d.left + d.width) / 15) - qRound(d.left / 15),
                                             qRound((d.top + d.height) / 15) - qRound(d.top / 15)));
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tingxie 听写0.1"));
}

TEST_F(MainWindowTest, LoadPlacesTheDictationBoxCompareAreaAndOptionList)
{
    const QRectF frame = twips::geometry(ui().frameBody);
    // txtBody fills frameBody's width and all but 24 twips of its height; wbBody is a 24-twip
    // strip at y 3360 across the same width.
    EXPECT_EQ(parseLayoutRecord(MainWindowLayout::record(ui().txtBody)).rect(),
              QRectF(0, 0, frame.width(), frame.height() - 24));
    EXPECT_EQ(parseLayoutRecord(MainWindowLayout::record(ui().wbBody)).rect(),
              QRectF(0, 3360, frame.width(), 24));
    // The option list sits at x 9022, just right of the ">>" label whose rectangle ends at 8760 +
    // 252 = 9012.
    EXPECT_EQ(parseLayoutRecord(MainWindowLayout::record(ui().lstOtherOptions)).rect(),
              QRectF(9022, 864, 1980, 1068));
    EXPECT_TRUE(ui().wbBody->isHidden());
    EXPECT_TRUE(ui().MP->isHidden());
    EXPECT_FALSE(ui().SliderProgress->isEnabled());
    EXPECT_EQ(window->state().repeatEndSecond, -1);
    EXPECT_EQ(window->state().fileTip, QStringLiteral("当前编辑的文件:"));
    EXPECT_EQ(ui().txtBody->font().pointSizeF(), 12);
    // The first layout pass, when the window appears, hides the start hint again.
    EXPECT_TRUE(ui().txtUseHint->isHidden());
    EXPECT_EQ(ui().txtUseHint->toPlainText(), QStringLiteral("听写区\n(播放/暂停：Alt+空格，后退：Alt+J)"));
}

TEST_F(MainWindowTest, ScalingFollowsTheWindowSizeAndReturnsExactlyToTheDesign)
{
    const auto designed = snapshot();
    const int w = window->width();
    const int h = window->height();

    // Doubling both sides doubles every rectangle and font; txtBody and wbBody are left out of the
    // exact rectangle check, and MP, the player's place, is skipped.
    resizeInner(2 * w, 2 * h);
    for (QWidget* control : window->controls()) {
        if (control->objectName() == QLatin1String("MP"))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const auto& [rect, font] = designed.at(control->objectName());
        const QRectF now = twips::geometry(control);
        if (control != ui().txtBody && control != ui().wbBody) {
            EXPECT_EQ(now, QRectF(rect.x() * 2, rect.y() * 2, rect.width() * 2, rect.height() * 2));
        }
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), font * 2);
    }

    // Doubling only the width moves controls sideways to twice their x but keeps their y, height
    // and font size as designed.
    resizeInner(2 * w, h);
    for (QWidget* control : window->controls()) {
        if (control->objectName() == QLatin1String("MP"))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const auto& [rect, font] = designed.at(control->objectName());
        const QRectF now = twips::geometry(control);
        EXPECT_DOUBLE_EQ(now.y(), rect.y());
        EXPECT_DOUBLE_EQ(now.height(), rect.height());
        EXPECT_DOUBLE_EQ(now.x(), rect.x() * 2);
        EXPECT_DOUBLE_EQ(control->font().pointSizeF(), font);
    }

    // At sizes that do not divide evenly, the dictation box and the compare area must still span
    // the frame's width exactly.
    for (const QSize size : {QSize(1003, 617), QSize(640, 480), QSize(777, 1000)}) {
        resizeInner(size.width(), size.height());
        const double frameWidth = twips::geometry(ui().frameBody).width();
        EXPECT_EQ(twips::geometry(ui().txtBody).width(), frameWidth);
        EXPECT_EQ(twips::geometry(ui().wbBody).width(), frameWidth);
    }
    // Returning to the starting size must restore every rectangle and font exactly, so repeated
    // scaling leaves no rounding drift.
    resizeInner(w, h);
    EXPECT_EQ(snapshot(), designed);
}

TEST_F(MainWindowTest, ALayoutPassKeepsEachControlsVisibility)
{
    // A control shown or hidden before the resize keeps that state through the layout pass, and
    // the controls hidden at load stay hidden.
    ui().lstOtherOptions->show();
    ui().btnCompare->hide();
    resizeInner(window->width() + 100, window->height() + 50);
    EXPECT_FALSE(ui().lstOtherOptions->isHidden());
    EXPECT_TRUE(ui().btnCompare->isHidden());
    EXPECT_TRUE(ui().wbBody->isHidden());
    EXPECT_TRUE(ui().txtHelp->isHidden());
    EXPECT_FALSE(ui().txtBody->isHidden());
    EXPECT_TRUE(ui().MP->isHidden());
}

TEST_F(MainWindowTest, MinimizeThenRestoreMovesNothingAndFocusesTheDictation)
{
    resizeInner(900, 600);
    const auto before = snapshot();
    ui().txtFileName->setFocus();

    // Minimizing sets wasMinimized and restoring clears it again; the layout must not move
    // anything in between.
    window->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->state().wasMinimized);
    window->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();

    EXPECT_FALSE(window->state().wasMinimized);
    EXPECT_EQ(snapshot(), before);
    // After the restore the focus goes to the dictation box, not back to the file box that held it
    // before.
    EXPECT_EQ(QApplication::focusWidget(), ui().txtBody);
}

TEST_F(MainWindowTest, ALayoutPassWithoutThePlayersPlaceSaysSo)
{
    // MP is deleted and its ui pointer cleared, so the next layout pass finds no player place and
    // reports it through the scripted dialogs.
    delete ui().MP;
    ui().MP = nullptr;
    resizeInner(window->width() + 30, window->height());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("错误：MP控件没有被找到")});
}

// Closing: asks only with unsaved text; Yes saves and stays open when nothing was saved.
TEST_F(MainWindowTest, ClosingAsksAboutUnsavedTextAndCanStayOpen)
{
    // Each case gives the modified flag, the scripted answers to the save question, the paths the
    // save dialog returns, and whether the window closes.
    struct Case {
        const char* name;
        bool modified;
        QList<Dialogs::Answer> answers;
        QStringList paths;
        bool closes;
    };
    const QString savePath = dir.filePath(QStringLiteral("saved.txt"));
    const QList<Case> cases = {
        {"unmodified closes without a question", false, {}, {}, true},
        {"No closes without saving", true, {Dialogs::Answer::No}, {}, true},
        {"Cancel stays open", true, {Dialogs::Answer::Cancel}, {}, false},
        {"Yes with the save dialog cancelled stays open", true, {Dialogs::Answer::Yes}, {QString()}, false},
        {"Yes with a saved file closes", true, {Dialogs::Answer::Yes}, {savePath}, true},
    };
    // Each case opens a fresh window, fills the text and scripts the dialogs; an empty path stands
    // for a cancelled save dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openWindow());
        ui().txtBody->setPlainText(QStringLiteral("听写"));
        window->state().bodyModified = c.modified;
        dialogs.shown.clear();
        dialogs.answers = c.answers;
        dialogs.paths = c.paths;
        QSignalSpy finished(window.get(), &FrmMain::finished);

        // close returns whether the window closed, and finished is emitted once only when it did.
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(finished.count(), c.closes ? 1 : 0);
        EXPECT_EQ(window->isVisible(), !c.closes);
        if (c.modified) {
            ASSERT_FALSE(dialogs.shown.isEmpty());
            EXPECT_EQ(dialogs.shown.first().text, QStringLiteral("当前你写的内容尚未保存，是否保存？"));
            EXPECT_EQ(dialogs.shown.first().title, QStringLiteral("退出确认"));
        } else {
            EXPECT_TRUE(dialogs.shown.isEmpty());
        }
        // Cancel keeps the window open and puts the focus back into the dictation box.
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("Cancel"))) {
            EXPECT_TRUE(ui().txtBody->hasFocus());
        }
    }
    // The file written by the one saving case holds exactly the expected bytes, ending with a
    // CRLF.
    EXPECT_EQ(test::readBytes(savePath), QByteArray("\xcc\xfd\xd0\xb4\r\n"));
}

TEST(SplashWindow, AKeyPressOpensTheMainWindowAtOnceAfterReadingTheSettings)
{
    // The splash reads its own settings file in a temporary directory; SkipSecond written as 4
    // reaches the window state before the window is shown.
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath(QStringLiteral("info.ini")));
    ASSERT_TRUE(settings.writeSetting(QStringLiteral("SkipSecond"), QStringLiteral("4")));
    ScriptedDialogs dialogs;
    ScriptedMediaPlayer player;
    FrmMain window(settings, dialogs, player);
    FrmSplash splash(window, settings);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.state().skipSecond, 4);

    // One key press on the splash loads and shows the main window at once and hides the splash.
    QTest::keyClick(&splash, Qt::Key_Space);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(window.isLoaded());
    EXPECT_FALSE(window.state().initDate.isEmpty());
}

TEST_F(MainWindowTest, PlaybackWithoutASoundDeviceIsAnnounced)
{
    // The short wait lets the player's report reach the window before panel 1 is read.
    player.reportAudioOutputMissing();
    QTest::qWait(5);
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("未找到音频输出设备，将无声播放"));
}

TEST_F(MainWindowTest, ANoticeStaysReadableForEightSecondsWhileStateTextsArrive)
{
    const auto panel1 = [this] { return ui().StatusBar1->panelText(1); };
    const QString notice = QStringLiteral("未找到音频输出设备，将无声播放");
    player.reportAudioOutputMissing();
    QTest::qWait(5);
    // noticeTimer is looked up by object name; it runs after a notice and its interval is at least
    // 8000 ms.
    const auto* timer = window->findChild<QTimer*>(QStringLiteral("noticeTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_GE(timer->interval(), 8000);

    // State texts arriving while a notice shows are held back; endNotice, as the timer would,
    // replaces the notice with the latest state text, not the first.
    window->showStatus(QStringLiteral("当前状态：播放停止"));
    window->showStatus(QStringLiteral("当前状态：正在播放"));
    EXPECT_EQ(panel1(), notice);
    window->endNotice();  // as the timer does
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：正在播放"));
    window->showStatus(QStringLiteral("当前状态：播放暂停"));
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：播放暂停"));

    // Without a state text meanwhile the notice stays.
    player.reportAudioOutputMissing();
    QTest::qWait(5);
    window->endNotice();
    EXPECT_EQ(panel1(), notice);

    // A second notice waits for the first rather than hiding it; the state text comes last.
    window->showNotice(QStringLiteral("第一条"));
    window->showNotice(QStringLiteral("第二条"));
    window->showNotice(QStringLiteral("第一条"));
    window->showStatus(QStringLiteral("当前状态：正在播放"));
    EXPECT_EQ(panel1(), QStringLiteral("第一条"));
    window->endNotice();
    EXPECT_EQ(panel1(), QStringLiteral("第二条"));
    EXPECT_TRUE(timer->isActive());
    window->endNotice();
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：正在播放"));
    EXPECT_FALSE(window->noticeShowing());
}

TEST_F(MainWindowTest, NoticesThatArriveTogetherAreEachReadableInTurn)
{
    const auto panel1 = [this] { return ui().StatusBar1->panelText(1); };
    const QString first = QStringLiteral("以下快捷键已被其他程序占用：Alt+空格");
    // The same notice given again while it is already showing or queued does not make it come
    // twice.
    window->showNotice(first);
    player.reportAudioOutputMissing();
    QTest::qWait(5);
    window->showNotice(first);
    window->showStatus(QStringLiteral("当前状态：正在播放"));
    EXPECT_EQ(panel1(), first);
    window->endNotice();  // as the timer does
    EXPECT_EQ(panel1(), QStringLiteral("未找到音频输出设备，将无声播放"));
    // Each notice in turn restarts the timer, so the second also stays readable for its full time.
    EXPECT_TRUE(window->findChild<QTimer*>(QStringLiteral("noticeTimer"))->isActive()) << "eight seconds of its own";
    window->endNotice();
    EXPECT_EQ(panel1(), QStringLiteral("当前状态：正在播放"));
}

TEST_F(MainWindowTest, WithoutSystemWideKeysTheStatusBarSaysSo)
{
    // The fixture's window has no system-wide keys, as on a desktop without X11.
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("当前桌面不支持全局快捷键，快捷键只在本窗口内有效"));
}

TEST_F(MainWindowTest, TheStatusBarShowsAWholeLineOfItsFontAtTheBottomAtEverySize)
{
    // The program's own font, whose lines are higher than the designed bar.
    struct ProgramFont {
        QFont before = QApplication::font();
        // A larger program font is set before the window opens, so the status bar's lines are
        // taller than the designed bar; the destructor puts the old font back even if an assertion
        // fails.
        ProgramFont() { QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9)); }
        ~ProgramFont() { QApplication::setFont(before); }
    } programFont;
    ASSERT_TRUE(openWindow());
    StatusBar* bar = ui().StatusBar1;
    const QList<QLabel*> panels = bar->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 2);
    // The designed bar is 225 twips, 15 pixels, high; a line taller than 13 pixels proves the font
    // really needs a taller bar.
    EXPECT_GT(panels[0]->fontMetrics().height(), 225 / 15 - 2) << "the font does not show the fault";

    const QRectF record = parseLayoutRecord(MainWindowLayout::record(bar)).rect();
    EXPECT_EQ(record.topLeft(), QPointF(0, 7425));
    EXPECT_EQ(record.width(), 11520);
    const QSize designed = window->size();
    for (const QSize size : {designed, designed * 2, QSize(designed.width() * 2, designed.height()),
                             QSize(1003, 617), QSize(400, 300), designed}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        resizeInner(size.width(), size.height());
        // At every size the bar touches the window's last pixel row, starts at x 0, spans the
        // width within a pixel, and each panel fits a full text line.
        EXPECT_EQ(bar->geometry().bottom(), window->height() - 1);
        EXPECT_EQ(bar->x(), 0);
        EXPECT_NEAR(bar->width(), window->width(), 1);
        for (QLabel* panel : panels)
            EXPECT_GE(panel->contentsRect().height(), panel->fontMetrics().height());
        // Only at sizes at least as high as designed must the grown bar stay below the bottom
        // buttons.
        if (size.height() >= designed.height()) {
            EXPECT_GT(bar->y(), ui().btnSave->geometry().bottom()) << "the bar covers the buttons";
        }
    }
    // Back at the designed size the bar's twips geometry again equals its layout record.
    EXPECT_EQ(twips::geometry(bar), record);
}

TEST_F(MainWindowTest, ScreenReadersGetANameForEveryControl)
{
    const std::pair<QWidget*, const char*> named[] = {
        {ui().txtFileName, "媒体文件"},
        {ui().txtBody, "听写区"},
        {ui().SliderProgress, "播放进度"},
        {ui().sliderVolume, "音量"},
        {ui().sliderRate, "速度"},
        {ui().txtStartPosition, "复读起始位置"},
        {ui().txtEndPosition, "复读结束位置"},
        {ui().lstOtherOptions, "其他选项"},
        {ui().btnCompare, "对比(C)"},
        {ui().chkShowWbBody, "显示对比区"},
    };
    // Each control's accessible name is read through Qt's accessibility interface.
    const auto nameOf = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    for (const auto& [control, name] : named)
        EXPECT_EQ(nameOf(control), QString::fromUtf8(name));

    // A label with no text yet still says what it is for.
    for (QWidget* control : window->controls()) {
        SCOPED_TRACE(control->objectName().toStdString());
        QAccessibleInterface* info = QAccessible::queryAccessibleInterface(control);
        // A control passes with a name, or, if it is a label, with a description in place of an
        // empty name.
        EXPECT_TRUE(!info->text(QAccessible::Name).isEmpty()
                    || (qobject_cast<QLabel*>(control) && !info->text(QAccessible::Description).isEmpty()));
    }

    window->showStatus(QStringLiteral("听写内容已加载"));
    const QList<QLabel*> panels = ui().StatusBar1->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 2);
    EXPECT_EQ(nameOf(panels[0]), QStringLiteral("听写内容已加载"));
    // A status panel's name follows the text it shows, and it also carries a description.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(panels[0])->text(QAccessible::Description).isEmpty());
}

TEST_F(MainWindowTest, TabReachesTheSlidersAndTheBottomButtonsButAClickOnASliderKeepsTheDictationFocused)
{
    // The progress slider starts disabled and a disabled widget takes no focus, so it is enabled
    // first.
    ui().SliderProgress->setEnabled(true);  // as when a file is open
    // The dictation box takes Tab as text: Tab walks from the file box down to it,
    // Shift+Tab walks up from the file box round to it.
    QSet<QWidget*> reached;
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        ui().txtFileName->setFocus();
        // At most 100 steps per direction, so a focus chain that never reaches txtBody cannot loop
        // forever.
        for (int i = 0; i < 100 && QApplication::focusWidget() != ui().txtBody; ++i) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), key);
        }
    }
    for (QWidget* control : QList<QWidget*>{ui().SliderProgress, ui().sliderVolume, ui().sliderRate, ui().btnSave,
                                            ui().btnLoad, ui().btnSearchText, ui().btnCompare, ui().cmdSetup,
                                            ui().cmdAbout, ui().cmdExit}) {
        EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();
    }

    // A mouse click on each slider must leave the focus in the dictation box.
    for (QSlider* slider : {ui().SliderProgress, ui().sliderVolume, ui().sliderRate}) {
        SCOPED_TRACE(slider->objectName().toStdString());
        ui().txtBody->setFocus();
        QTest::mouseClick(slider, Qt::LeftButton, {}, slider->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), ui().txtBody);
    }
}

}  // namespace
}  // namespace tingxie
