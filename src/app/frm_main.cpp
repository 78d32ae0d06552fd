/*
 * Builds the main dictation window: each control at its designed twips rectangle, the helper
 * objects that hold each subsystem's handlers, and the connections between them. The constructor
 * creates the controls, then the helpers, which are given the window itself, then connects
 * handlers; showMainWindow runs load() once, and load fits controls, resets session state,
 * installs file drop and global keys and records the design size for the layout. Status panel 1 is
 * shared: a notice holds it for kNoticeMilliseconds, later notices queue behind it and the latest
 * state text waits until the queue empties. closeEvent settles unsaved dictation before the window
 * and its other windows close.
 */
#include "app/frm_main.h"

#include "app/caption_widgets.h"
#include "app/clickable_label.h"
#include "app/dialogs.h"
#include "app/frm_setup.h"
#include "app/help_and_options.h"
#include "app/layout_record.h"
#include "app/main_window_layout.h"
#include "app/program_info.h"
#include "app/server_notices.h"
#include "app/status_bar.h"
#include "app/twips.h"
#include "compare/compare_area.h"
#include "dictation/dictation_document.h"
#include "dictation/dictation_recovery.h"
#include "dictation/frm_search_text.h"
#include "dictation/word_hint.h"
#include "input/file_drop.h"
#include "input/global_keys.h"
#include "input/window_shortcuts.h"
#include "playback/frm_show_video.h"
#include "playback/media_player.h"
#include "playback/media_session.h"
#include "playback/position_control.h"
#include "playback/repeat_section.h"
#include "subtitles/subtitle_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTimer>

#include <utility>

namespace tingxie {

namespace {

// 11520 / 15 is 768 and 7656 / 15 is 510 in integer division, the window's starting size in
// pixels.
constexpr int kDesignWidthPixels = 11520 / 15;
constexpr int kDesignHeightPixels = 7656 / 15;
constexpr int kNoticeMilliseconds = 8000;

}  // namespace

// The order is needed: ui is filled before any helper exists, and connectHandlers runs only after
// document_, help_ and notices_ have been created, since it connects to them.
FrmMain::FrmMain(SettingsStore& settings, Dialogs& dialogs, MediaPlayer& player, QWidget* parent)
    : QWidget(parent), settings_(settings), dialogs_(dialogs), player_(player)
{
    setObjectName(QStringLiteral("frmMain"));
    // This single-shot timer marks that a notice is showing; its active state is what showStatus,
    // showNotice and noticeShowing test.
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setObjectName(QStringLiteral("noticeTimer"));
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(kNoticeMilliseconds);
    connect(noticeTimer_, &QTimer::timeout, this, &FrmMain::endNotice);
    createControls();
    layout_ = std::make_unique<MainWindowLayout>(*this);
    document_ = new DictationDocument(*this);
    wordHint_ = new WordHint(*this);
    video_ = std::make_unique<FrmShowVideo>(player_, this);
    help_ = new HelpAndOptions(*this);
    session_ = new MediaSession(*this, *video_);
    repeat_ = new RepeatSection(*this);
    position_ = new PositionControl(*this, *repeat_);
    shortcuts_ = new WindowShortcuts(*this);
    compare_ = new CompareArea(*this);
    // ServerNotices is handed a function that reports the window's visibility, queried when
    // needed, rather than the window.
    notices_ = new ServerNotices(settings_, state_, [this] { return isVisible(); }, this);
    subtitles_ = new SubtitleController(*this);
    connectHandlers();
    resize(kDesignWidthPixels, kDesignHeightPixels);
}

FrmMain::~FrmMain() = default;

// Names the control, sets its rectangle relative to the parent it was constructed with, and
// appends it to controls_, so controls() keeps creation order.
template <typename Control>
static Control* place(QList<QPointer<QWidget>>& controls, Control* control, const char* name, double left,
                      double top, double width, double height)
{
    control->setObjectName(QString::fromLatin1(name));
    twips::setGeometry(control, {left, top, width, height});
    controls.append(control);
    return control;
}

void FrmMain::createControls()
{
    auto& c = controls_;
    ui.lblFileToPlay = place(c, new CaptionLabel(QStringLiteral("音频文件名:"), this), "lblFileToPlay", 384, 228, 1008, 180);
    ui.txtFileName = place(c, new QLineEdit(this), "txtFileName", 1452, 144, 3372, 324);
    ui.btnFileToPlayBrowse = place(c, new QPushButton(QStringLiteral("浏览.."), this), "btnFileToPlayBrowse", 4920, 120, 852, 372);
    ui.btnStart = place(c, new QPushButton(QStringLiteral("播放/暂停(&P)"), this), "btnStart", 5868, 120, 1356, 372);
    ui.Label2 = place(c, new CaptionLabel(QStringLiteral("播放进度:"), this), "Label2", 7596, 132, 1212, 264);
    ui.LblLength = place(c, new CaptionLabel(QStringLiteral("00:00"), this), "LblLength", 9372, 156, 480, 180);
    ui.SliderProgress = place(c, new QSlider(Qt::Horizontal, this), "SliderProgress", 7920, 360, 2064, 252);
    ui.lblPosition = place(c, new CaptionLabel(QStringLiteral("00:00"), this), "lblPosition", 8760, 600, 480, 180);
    ui.Label5 = place(c, new CaptionLabel(QStringLiteral("音量："), this), "Label5", 10212, 60, 612, 252);
    ui.sliderVolume = place(c, new QSlider(Qt::Vertical, this), "sliderVolume", 10812, 0, 516, 876);
    ui.Label3 = place(c, new CaptionLabel(QStringLiteral("速度："), this), "Label3", 10236, 876, 540, 252);
    ui.sliderRate = place(c, new QSlider(Qt::Horizontal, this), "sliderRate", 10680, 870, 795, 225);
    ui.lblHelp = place(c, new ClickableLabel(QStringLiteral("使用说明："), this), "lblHelp", 240, 720, 1572, 252);
    ui.txtHelp = place(c, new QPlainTextEdit(this), "txtHelp", 1500, 660, 1812, 264);
    ui.FrameRepeat = place(c, new CaptionFrame(QStringLiteral("复读:"), this), "FrameRepeat", 1620, 660, 3804, 552);
    // From here, controls inside FrameRepeat, pbFrame, frameBody and picWordsHintLeft are placed
    // in their parent's coordinates; chkRepeatPlay at 0, 0 sits at pbFrame's corner.
    ui.lblRepeatStartPosition = place(c, new ClickableLabel(QStringLiteral("起始位置"), ui.FrameRepeat), "lblRepeatStartPosition", 60, 204, 792, 216);
    ui.txtStartPosition = place(c, new QLineEdit(ui.FrameRepeat), "txtStartPosition", 840, 174, 612, 264);
    ui.lblRepeatEndPosition = place(c, new ClickableLabel(QStringLiteral("结束位置"), ui.FrameRepeat), "lblRepeatEndPosition", 1560, 204, 852, 216);
    ui.txtEndPosition = place(c, new QLineEdit(ui.FrameRepeat), "txtEndPosition", 2340, 174, 612, 264);
    ui.pbFrame = place(c, new QWidget(ui.FrameRepeat), "pbFrame", 3036, 192, 672, 240);
    ui.chkRepeatPlay = place(c, new QCheckBox(QStringLiteral("启用"), ui.pbFrame), "chkRepeatPlay", 0, 0, 672, 252);
    ui.chkShowWbBody = place(c, new QCheckBox(QStringLiteral("显示对比区"), this), "chkShowWbBody", 5664, 888, 1380, 180);
    ui.chkWordsHint = place(c, new QCheckBox(QStringLiteral("单词输入提示"), this), "chkWordsHint", 7176, 888, 1464, 180);
    ui.lblOtherOptions = place(c, new ClickableLabel(QStringLiteral(">>"), this), "lblOtherOptions", 8760, 864, 252, 228);
    ui.lstOtherOptions = place(c, new QListWidget(this), "lstOtherOptions", 8784, 888, 1980, 1068);
    ui.frameBody = place(c, new QFrame(this), "frameBody", 60, 1260, 11412, 5712);
    ui.txtBody = place(c, new QPlainTextEdit(ui.frameBody), "txtBody", 0, 60, 11412, 2952);
    ui.wbBody = place(c, new QWidget(ui.frameBody), "wbBody", 240, 3360, 4932, 1692);
    ui.picWordsHintLeft = place(c, new QFrame(this), "picWordsHintLeft", 6528, 1116, 1956, 495);
    // The -60 left edge is temporary: load() moves this label to 0, 0 inside its frame.
    ui.lblWordsHintLeft = place(c, new QLabel(ui.picWordsHintLeft), "lblWordsHintLeft", -60, 72, 1920, 240);
    ui.lstWordsHint = place(c, new QListView(this), "lstWordsHint", 7872, 2268, 1956, 384);
    ui.lblUseHint = place(c, new QLabel(this), "lblUseHint", 5124, 588, 960, 156);
    ui.txtUseHint = place(c, new QPlainTextEdit(this), "txtUseHint", 5712, 636, 1488, 300);
    ui.btnSave = place(c, new QPushButton(QStringLiteral("保存听写(&S)"), this), "btnSave", 144, 7020, 1332, 372);
    ui.btnLoad = place(c, new QPushButton(QStringLiteral("载入听写(&O)"), this), "btnLoad", 1704, 7020, 1332, 372);
    ui.btnSearchText = place(c, new QPushButton(QStringLiteral("查找(&F)"), this), "btnSearchText", 3264, 7020, 1332, 372);
    ui.btnCompare = place(c, new QPushButton(QStringLiteral("对比(&C)"), this), "btnCompare", 4824, 7020, 1332, 372);
    ui.cmdSetup = place(c, new QPushButton(QStringLiteral("设置(&E)"), this), "cmdSetup", 6384, 7020, 1332, 372);
    ui.cmdAbout = place(c, new QPushButton(QStringLiteral("关于(&A)"), this), "cmdAbout", 7944, 7020, 1332, 372);
    ui.cmdExit = place(c, new QPushButton(QStringLiteral("退出(&X)"), this), "cmdExit", 9504, 7020, 1332, 372);
    ui.StatusBar1 = place(c, new StatusBar(this), "StatusBar1", 0, 7425, 11520, 225);
    ui.MP = place(c, new QWidget(this), "MP", 120, 24, 468, 288);

    // Timer1 is not a widget, so it stays out of controls_; it gets its 50 ms interval here but is
    // not started.
    ui.Timer1 = new QTimer(this);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui.Timer1->setInterval(50);

    ui.txtHelp->setReadOnly(true);
    ui.txtHelp->hide();
    ui.lstOtherOptions->hide();
    ui.wbBody->hide();
    ui.picWordsHintLeft->hide();
    ui.lstWordsHint->hide();
    ui.lblUseHint->hide();
    ui.txtUseHint->setFrameShape(QFrame::NoFrame);
    // The palette is copied from txtBody as it is now; later changes to txtBody's palette are not
    // followed.
    ui.txtUseHint->setPalette(ui.txtBody->palette());
    ui.txtUseHint->setReadOnly(true);
    ui.txtUseHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.txtUseHint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The box is sized to the measuring label's text: no margin or wrapping may cut it.
    ui.txtUseHint->document()->setDocumentMargin(0);
    ui.txtUseHint->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.frameBody->setFrameShape(QFrame::NoFrame);
    ui.txtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.txtBody->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Volume runs from 0 to 10 and starts at 5.
    ui.sliderVolume->setRange(0, 10);
    ui.sliderVolume->setValue(5);
    ui.sliderVolume->setInvertedAppearance(true);
    ui.sliderRate->setValue(0);
    // The empty range 0..0 leaves the progress slider with a single position.
    ui.SliderProgress->setRange(0, 0);
    ui.StatusBar1->setPanelText(1, QStringLiteral("当前状态：等待您选择文件并播放"));
    nameControlsForScreenReaders();
}

void FrmMain::nameControlsForScreenReaders()
{
    // Buttons, check boxes and captions read out their own text. Labels whose text
    // changes keep it as their name and say what it is in the description.
    const std::pair<QWidget*, const char*> names[] = {
        {ui.txtFileName, "媒体文件"},
        {ui.btnFileToPlayBrowse, "浏览媒体文件"},
        {ui.SliderProgress, "播放进度"},
        {ui.sliderVolume, "音量"},
        {ui.sliderRate, "速度"},
        {ui.txtHelp, "使用说明内容"},
        {ui.FrameRepeat, "复读"},
        {ui.txtStartPosition, "复读起始位置"},
        {ui.txtEndPosition, "复读结束位置"},
        {ui.pbFrame, "复读开关"},
        {ui.chkRepeatPlay, "启用复读"},
        {ui.lblOtherOptions, "其他选项开关"},
        {ui.lstOtherOptions, "其他选项"},
        {ui.frameBody, "听写与对比"},
        {ui.txtBody, "听写区"},
        {ui.wbBody, "对比区"},
        {ui.picWordsHintLeft, "单词提示"},
        {ui.lstWordsHint, "单词提示列表"},
        {ui.txtUseHint, "操作提示"},
        {ui.StatusBar1, "状态栏"},
        {ui.MP, "媒体播放器"},
    };
    // Only the listed controls get a name; the others read out their own text.
    for (const auto& [control, name] : names)
        control->setAccessibleName(QString::fromUtf8(name));
    ui.LblLength->setAccessibleDescription(QStringLiteral("媒体总长度"));
    ui.lblPosition->setAccessibleDescription(QStringLiteral("当前播放位置"));
    ui.lblWordsHintLeft->setAccessibleDescription(QStringLiteral("单词提示"));
    ui.lblUseHint->setAccessibleDescription(QStringLiteral("操作提示"));
}

void FrmMain::connectHandlers()
{
    connect(ui.btnLoad, &QPushButton::clicked, document_, &DictationDocument::btnLoad_Click);
    connect(ui.btnSave, &QPushButton::clicked, document_, &DictationDocument::btnSave_Click);
    connect(ui.cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.btnSearchText, &QPushButton::clicked, this, &FrmMain::btnSearchText_Click);
    connect(ui.cmdSetup, &QPushButton::clicked, this, [this] { FrmSetup::showFor(*this); });
    connect(help_, &HelpAndOptions::globalControlChanged, this, &FrmMain::switchGlobalKeys);
    connect(&player_, &MediaPlayer::audioOutputMissing, this,
            [this] { showNotice(QStringLiteral("未找到音频输出设备，将无声播放")); });
    connect(notices_, &ServerNotices::finished, this, [this] {
        // A notice that took the focus gives it back.
        const QWidget* active = QApplication::activeWindow();
        // Focus comes back only when the window is visible and the active window is the notice's
        // own window, so a window the user switched to meanwhile keeps the focus.
        if (isVisible() && active && active == notices_->existingWindow())
            activateWindow();
    });
    connect(ui.cmdAbout, &QPushButton::clicked, this, [this] {
        dialogs_.message(this,
                         programTitle() + QLatin1Char('\n') + versionLabel()
                             + QStringLiteral("\n\n听写练习播放器：边听边写，写完与原文逐字对比。"),
                         QStringLiteral("关于 ") + programTitle());
    });
}

QList<QWidget*> FrmMain::controls() const
{
    // QPointer turns null when its control is deleted, so deleted controls are skipped and the
    // rest keep creation order.
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& control : controls_)
        if (control)
            alive.append(control.data());
    return alive;
}

void FrmMain::keepRecoveryCopies(const QString& folder)
{
    // A second call deletes the earlier recovery object before creating one for the new folder.
    delete recovery_;
    recovery_ = new DictationRecovery(*this, folder);
}

void FrmMain::showMainWindow()
{
    // Centering and load() happen only on the first call, while loaded_ is false; if there is no
    // primary screen, the window keeps its position.
    const bool firstTime = !loaded_;
    if (firstTime) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        load();
    }
    show();
    // On the offscreen platform the window is shown but not raised or activated.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
    // Asked over the window, once it is on the screen.
    if (firstTime && recovery_)
        QMetaObject::invokeMethod(recovery_, &DictationRecovery::offerLeftCopies, Qt::QueuedConnection);
}

void FrmMain::load()
{
    state_.appProcessId = QCoreApplication::applicationPid();
    help_->initHelpAndOptions();
    // The style's scroll bar width plus 4 pixels, in twips: an extent of 16 gives 20 *
    // kTwipsPerPixel, truncated to 16 bits.
    state_.scrollBarWidth = static_cast<std::int16_t>(
        (style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4) * kTwipsPerPixel);
    setWindowTitle(mainWindowTitle());
    state_.fileTip = QStringLiteral("当前编辑的文件:");

    const QRectF frame = twips::geometry(ui.frameBody);
    // txtBody fills frameBody from the top, 24 twips shorter than it.
    twips::setGeometry(ui.txtBody, {0, 0, frame.width(), frame.height() - 24});
    if (!ui.txtBody->document()->isEmpty())
        ui.txtBody->clear();
    const QRectF compare = twips::geometry(ui.wbBody);
    // The compare area keeps its designed top but spans the frame's full width and starts 24 twips
    // high.
    twips::setGeometry(ui.wbBody, {0, compare.y(), frame.width(), 24});
    ui.wbBody->hide();

    twips::setGeometry(ui.MP, {0, 0, twips::geometry(ui.MP).width(), twips::geometry(ui.MP).height()});
    ui.MP->hide();
    ui.MP->setEnabled(false);

    const QRectF hintLabel = twips::geometry(ui.lblWordsHintLeft);
    twips::setGeometry(ui.lblWordsHintLeft, {0, 0, hintLabel.width(), hintLabel.height()});
    ui.SliderProgress->setEnabled(false);

    state_.repeatStartSecond = 0;
    state_.repeatEndSecond = -1;

    ui.lstWordsHint->hide();
    ui.picWordsHintLeft->hide();
    // The hint list is 240 twips per point of its font: a 9 pt font gives 2160.
    twips::setHeight(ui.lstWordsHint, 12 * 20 * ui.lstWordsHint->font().pointSizeF());

    // drop_ exists only from here on, so fileDrop() must not be called before the window has
    // loaded.
    drop_ = new FileDrop(*this);
    installGlobalKeys();

    // Set by setCommandLine, or by revealForSecondStart before loading.
    ui.txtFileName->setText(commandLine_);
    state_.bodyFileName.clear();
    notices_->sendNoticeRequest();

    QFont bodyFont = ui.txtBody->font();
    bodyFont.setPointSizeF(state_.bodyFontSize);
    ui.txtBody->setFont(bodyFont);

    const KeyBindings& keys = state_.keyBindings;
    // The first hint names the current keys for play/pause and long back and is centred over the
    // whole body area, since areaTop is 0.
    showUseHint(QStringLiteral("听写区\n(播放/暂停：%1，后退：%2)")
                    .arg(keyDisplayText(keys.key(KeyCommand::PlayPause)), keyDisplayText(keys.key(KeyCommand::LongBack))),
                0);

    const QRectF optionsLabel = twips::geometry(ui.lblOtherOptions);
    const QRectF options = twips::geometry(ui.lstOtherOptions);
    // The options list opens 10 twips right of the ">>" label, level with its top.
    twips::setGeometry(ui.lstOtherOptions, {optionsLabel.x() + optionsLabel.width() + 10, optionsLabel.y(),
                                            options.width(), options.height()});
    ui.lblOtherOptions->setText(QStringLiteral(">>"));

    layout_->fitStatusBar();
    // The inner size is recorded after the status bar is fitted and before writeRecords, as the
    // design size of the layout.
    state_.designScaleWidth = static_cast<std::int32_t>(twips::innerWidth(this));
    state_.designScaleHeight = static_cast<std::int32_t>(twips::innerHeight(this));
    layout_->writeRecords();
    // Set last: resize and window state events reach the layout only from now on.
    loaded_ = true;
}

void FrmMain::installGlobalKeys()
{
    // The shortcuts receive the global keys even when they are null or unavailable; in that case a
    // notice is shown and global control is left untouched.
    shortcuts_->setGlobalKeys(globalKeys_);
    if (!globalKeys_ || !globalKeys_->isAvailable()) {
        showNotice(QStringLiteral("当前桌面不支持全局快捷键，快捷键只在本窗口内有效"));
        return;
    }
    switchGlobalKeys(state_.globalControl);
}

void FrmMain::switchGlobalKeys(bool on)
{
    // Does nothing without usable global keys, so the option can be switched before or without
    // them.
    if (!globalKeys_ || !globalKeys_->isAvailable())
        return;
    // The option list can switch global control on before the window has loaded.
    globalKeys_->setBindings(state_.keyBindings);
    globalKeys_->setGlobalControl(on);
    if (on)
        showHeldKeys();
}

void FrmMain::applyKeyBindings()
{
    if (!globalKeys_ || !globalKeys_->isAvailable())
        return;
    globalKeys_->setBindings(state_.keyBindings);
    // The notice about keys other programs hold is shown only while global control is on.
    if (globalKeys_->globalControl())
        showHeldKeys();
}

void FrmMain::showHeldKeys()
{
    const QString notice = heldKeysNotice(globalKeys_->heldKeys());
    // An empty notice means no held keys are reported.
    if (!notice.isEmpty())
        showNotice(notice);
}

void FrmMain::revealForSecondStart(const QString& filePath)
{
    // An empty path leaves the earlier command line in place.
    if (!loaded_) {
        // Still behind the splash: the file opens when the window loads.
        if (!filePath.isEmpty())
            commandLine_ = filePath;
        return;
    }
    if (!filePath.isEmpty())
        ui.txtFileName->setText(filePath);
    shortcuts_->showMainWindow();
}

void FrmMain::btnSearchText_Click()
{
    FrmSearchText::btnSearchText_Click(*this);
}

// The label measures the text at 15 pt; the box is 50 twips wider and taller than the label. With
// a frame 11412 wide and a label 1000 wide, the box is 1050 wide and starts 5181 twips from the
// frame's left; its top is frame top + areaTop + half of txtBody's height - 300.
void FrmMain::showUseHint(const QString& text, double areaTop)
{
    constexpr double kPointSize = 15;
    QFont font = ui.lblUseHint->font();
    font.setPointSizeF(kPointSize);
    ui.lblUseHint->setFont(font);
    ui.lblUseHint->setText(text);
    ui.lblUseHint->adjustSize();

    const QRectF label = twips::geometry(ui.lblUseHint);
    const QRectF frame = twips::geometry(ui.frameBody);
    const double width = label.width() + 50;
    ui.txtUseHint->setFont(font);
    ui.txtUseHint->setPlainText(text);
    twips::setGeometry(ui.txtUseHint,
                       {frame.x() + (frame.width() - width) / 2,
                        frame.y() + areaTop + twips::geometry(ui.txtBody).height() / 2 - 20 * kPointSize, width,
                        label.height() + 50});
    ui.txtUseHint->raise();
    ui.txtUseHint->show();
}

void FrmMain::showStatus(const QString& text)
{
    // While a notice shows, only the latest state text is kept; earlier ones are overwritten.
    if (noticeTimer_->isActive())
        statusAfterNotice_ = text;
    else
        ui.StatusBar1->setPanelText(1, text);
}

bool FrmMain::noticeShowing() const
{
    return noticeTimer_->isActive();
}

void FrmMain::showNotice(const QString& text)
{
    // One notice at a time: a later one waits its turn rather than hiding the first.
    if (noticeTimer_->isActive()) {
        // A text already showing or already queued is not queued again.
        if (ui.StatusBar1->panelText(1) != text && !waitingNotices_.contains(text))
            waitingNotices_.append(text);
        return;
    }
    ui.StatusBar1->setPanelText(1, text);
    // The timer starts only when nothing is showing, so every notice gets its full time.
    noticeTimer_->start();
}

void FrmMain::endNotice()
{
    // endNotice is public, so stopping here ends a notice cut short by a direct call.
    noticeTimer_->stop();
    if (!waitingNotices_.isEmpty()) {
        // A queued notice shows at once and restarts the timer; the saved state text waits until
        // the queue is empty.
        showNotice(waitingNotices_.takeFirst());
        return;
    }
    // With no state text meanwhile, the notice stays until the next one.
    if (!statusAfterNotice_.isNull())
        ui.StatusBar1->setPanelText(1, statusAfterNotice_);
    statusAfterNotice_ = QString();
}

void FrmMain::showDictationFile()
{
    ui.StatusBar1->setPanelText(2, state_.fileTip + state_.bodyFileName);
}

void FrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Resizes before load() are left to load itself.
    if (loaded_)
        layout_->onResize();
}

void FrmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (loaded_ && event->type() == QEvent::WindowStateChange)
        layout_->onResize();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (state_.bodyModified) {
        switch (dialogs_.askYesNoCancel(this, QStringLiteral("当前你写的内容尚未保存，是否保存？"),
                                        QStringLiteral("退出确认"))) {
        // The window closes only if saving cleared bodyModified; otherwise it stays open.
        case Dialogs::Answer::Yes:
            document_->btnSave_Click();
            if (state_.bodyModified) {
                event->ignore();
                return;
            }
            break;
        case Dialogs::Answer::No:
            break;
        // Cancel, and any other answer, keeps the window open with the focus in the dictation
        // area.
        default:
            event->ignore();
            ui.txtBody->setFocus();
            return;
        }
    }
    // From here the close goes ahead: the recovery copy is discarded, global control is switched
    // off, the video window is allowed to close, other windows close, and finished is emitted
    // last.
    event->accept();
    // Saved, or given up with "否": nothing is left to recover.
    if (recovery_)
        recovery_->discard();
    if (globalKeys_ && globalKeys_->isAvailable())
        globalKeys_->setGlobalControl(false);
    video_->allowClose();
    closeOtherWindows();
    emit finished();
}

void FrmMain::closeOtherWindows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Other top-level windows close in reverse list order, and only the visible ones are closed.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != this && (*it)->isVisible())
            (*it)->close();
}

}  // namespace tingxie
