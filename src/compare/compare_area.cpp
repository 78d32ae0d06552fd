/*
 * Runs the compare area of the main window: a web view inside wbBody, with a find bar above it and
 * a popup menu. The view and find bar are built on first need by view(): when wbBody is first
 * shown (through the event filter), or by any action that needs them. chkShowWbBody_Click splits
 * the body frame between the dictation box and this area. btnCompare_Click runs the comparison
 * dialog and hands its result file to navigate. navigate picks between an address, a report file
 * and a plain-text file, and sends file content through showPage, either inline or through a
 * temporary file when it is large. Text size is kept as five levels mapped to fixed zoom factors.
 */
#include "compare/compare_area.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/text_files.h"
#include "app/twips.h"
#include "compare/frm_compare.h"
#include "compare/report.h"
#include "dictation/dictation_document.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <array>
#include <cmath>

namespace tingxie {

namespace {

// Indexed by text level 0..4, so index 2 is the 1.0 that the header calls 100 %.
constexpr std::array<double, 5> kZoomFactors{0.75, 0.9, 1.0, 1.25, 1.5};
// setContent passes its data as a data URL, which the engine caps at 2 MB
// after encoding; a larger page goes through a file.
constexpr qsizetype kInlineTextLimit = 600'000;

// Pairs of "description|patterns", passed as they are to the dialogs' openFile; the first pair
// offers both .txt and .html.
const QString kOpenFilter = QStringLiteral("原文或对比结果(*.txt,*.html)|*.txt;*.html|") + QStringLiteral("原文(*.txt)|*.txt|")
                            + QStringLiteral("对比结果(*.html)|*.html|") + QStringLiteral("所有文件(*.*)|*.*");

// Such a path is loaded as an address rather than read as a file: it either starts with "about:"
// (as about:blank does) or contains "://"; a local path like C:\a.txt has neither.
bool isWebAddress(const QString& path)
{
    return path.startsWith(QLatin1String("about:")) || path.contains(QLatin1String("://"));
}

// Escaping keeps <, > and & as visible text, and pre-wrap keeps line breaks and runs of spaces
// while still wrapping long lines.
QByteArray plainTextPage(const QString& text)
{
    return (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                           "<body style=\"white-space:pre-wrap\">")
            + text.toHtmlEscaped() + QStringLiteral("</body></html>"))
        .toUtf8();
}

}  // namespace

// The level is clamped before indexing, so 7 gives 1.5, -1 gives 0.75, and the array index is
// always in range.
double zoomFactorForLevel(int level)
{
    return kZoomFactors[static_cast<std::size_t>(std::clamp(level, kSmallestTextLevel, kLargestTextLevel))];
}

// Keeps the first level with a strictly smaller distance, so a tie goes to the lower level. For
// example, 1.1 is 0.2 from 0.9 and 0.15 from 1.25, giving level 3; 1.125 is exactly 0.125 from
// both 1.0 and 1.25, so level 2 stays.
int levelForZoomFactor(double factor)
{
    int best = 0;
    for (int level = 1; level <= kLargestTextLevel; ++level)
        if (std::abs(zoomFactorForLevel(level) - factor) < std::abs(zoomFactorForLevel(best) - factor))
            best = level;
    return best;
}

// The window is the QObject parent. The filter on wbBody lets its first Show event create the
// view.
CompareArea::CompareArea(FrmMain& window) : QObject(&window), window_(window)
{
    createMenu();
    window_.ui.wbBody->installEventFilter(this);
    connect(window_.ui.chkShowWbBody, &QCheckBox::toggled, this, &CompareArea::chkShowWbBody_Click);
    connect(window_.ui.btnCompare, &QPushButton::clicked, this, &CompareArea::btnCompare_Click);
}

CompareArea::~CompareArea() = default;

// The actions are stored in menu so that setTextLevel can enable and disable the two zoom entries.
void CompareArea::createMenu()
{
    auto* popup = new QMenu(&window_);
    popup->setObjectName(QStringLiteral("wbBody_Menu"));
    menu.wbBody_Menu = popup;
    menu.wbBody_openFile = popup->addAction(QStringLiteral("打开原文或对比结果(&O)"), this, &CompareArea::wbBody_openFile);
    popup->addSeparator();
    menu.wbBody_search = popup->addAction(QStringLiteral("查找(&F)"), this, &CompareArea::wbBody_search);
    popup->addSeparator();
    menu.wbBody_copy = popup->addAction(QStringLiteral("复制(&C)"), this, &CompareArea::wbBody_copy);
    popup->addSeparator();
    menu.wbBody_zoomIn = popup->addAction(QStringLiteral("字体放大(&I)"), this, &CompareArea::wbBody_zoomIn);
    menu.wbBody_zoomOut = popup->addAction(QStringLiteral("字体缩小(&O)"), this, &CompareArea::wbBody_zoomOut);
}

// Returns the same view on later calls. The first call puts a zero-margin layout on wbBody, with
// the find bar on top and the view below taking all the stretch.
QWebEngineView* CompareArea::view()
{
    if (view_)
        return view_;
    QWidget* host = window_.ui.wbBody;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createFindBar();
    layout->addWidget(findBar_);
    view_ = new QWebEngineView(host);
    view_->setObjectName(QStringLiteral("wbBodyView"));
    view_->setAccessibleName(QStringLiteral("对比结果"));
    layout->addWidget(view_, 1);
    // Only the program's own menu, never the browser's.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point is in view coordinates, so it is mapped to the screen before the popup
    // opens.
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu.wbBody_Menu->popup(view_->mapToGlobal(at)); });
    // Loads an empty page, so the area is blank instead of unloaded until something is navigated.
    view_->setUrl(QUrl(QStringLiteral("about:blank")));
    view_->show();
    return view_;
}

// Built hidden. Return in the box searches forward; Shift+Return and Escape are handled in
// eventFilter.
void CompareArea::createFindBar()
{
    findBar_ = new QFrame(window_.ui.wbBody);
    findBar_->setObjectName(QStringLiteral("wbBodyFind"));
    findBox_ = new QLineEdit(findBar_);
    findBox_->setPlaceholderText(QStringLiteral("查找内容"));
    findBox_->setAccessibleName(QStringLiteral("查找内容"));
    findStatus_ = new QLabel(findBar_);
    auto* next = new QPushButton(QStringLiteral("下一个"), findBar_);
    auto* close = new QPushButton(QStringLiteral("关闭"), findBar_);
    auto* row = new QHBoxLayout(findBar_);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(new QLabel(QStringLiteral("查找："), findBar_));
    row->addWidget(findBox_, 1);
    row->addWidget(findStatus_);
    row->addWidget(next);
    row->addWidget(close);
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(close, &QPushButton::clicked, this, &CompareArea::hideFindBar);
    findBox_->installEventFilter(this);
    findBar_->hide();
}

// Returning false lets the Show event proceed normally. Escape and Shift+Return are consumed, so
// the line edit's returnPressed, which is wired to a forward search, does not also fire.
bool CompareArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.ui.wbBody && event->type() == QEvent::Show)
        view();
    if (watched == findBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            hideFindBar();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ShiftModifier)) {
            findNext(true);
            return true;
        }
    }
    return false;
}

// Sizes are in twips. When checked, with a frame of 4000, txtBody gets height 1990 and wbBody
// starts at 2010 with the same 1990 height, leaving a 20-twip gap. When unchecked, txtBody takes
// the full frame. Focus and the saved layout follow in both cases.
void CompareArea::chkShowWbBody_Click()
{
    MainControls& ui = window_.ui;
    const double frameHeight = twips::geometry(ui.frameBody).height();
    if (ui.chkShowWbBody->isChecked()) {
        twips::setHeight(ui.txtBody, frameHeight / 2 - 10);
        QRectF compare = twips::geometry(ui.wbBody);
        compare.moveTop(frameHeight / 2 + 10);
        compare.setHeight(twips::geometry(ui.txtBody).height());
        twips::setGeometry(ui.wbBody, compare);
        ui.wbBody->show();
        // The use hint appears only on the first showing; showUseHint records that it has been
        // shown.
        if (!window_.state().wbHintShown)
            showUseHint();
    } else {
        ui.txtUseHint->hide();
        twips::setHeight(ui.txtBody, frameHeight);
        ui.wbBody->hide();
    }
    ui.txtBody->setFocus();
    window_.document().saveBodyLayout();
}

void CompareArea::showUseHint()
{
    window_.showUseHint(QStringLiteral("对比区\n（鼠标右键操作）"), twips::geometry(window_.ui.wbBody).y());
    window_.state().wbHintShown = true;
}

void CompareArea::btnCompare_Click()
{
    MainControls& ui = window_.ui;
    ui.txtUseHint->hide();
    // Marked as shown even though no hint was displayed, so opening the area later does not pop it
    // up.
    window_.state().wbHintShown = true;
    FrmCompare& dialog = compareDialog();
    // The dialog is reused across clicks; clearing this first means a cancelled run leaves it
    // empty and nothing is navigated.
    dialog.resultFileName.clear();
    dialog.exec();
    // Copied before the dialog may be deleted on the next line.
    const QString report = dialog.resultFileName;
    if (dialog.isDiscarded())
        delete dialog_;
    if (report.isEmpty())
        return;
    navigate(report);
    if (!ui.chkShowWbBody->isChecked())
        ui.chkShowWbBody->setChecked(true);
}

FrmCompare& CompareArea::compareDialog()
{
    // The text and the file name are passed as getters, so the dialog reads their current values
    // each time instead of the values at creation. dialog_ is a QPointer, so after the delete in
    // btnCompare_Click a fresh dialog is built here.
    if (!dialog_)
        dialog_ = new FrmCompare(window_.dialogs(),
                                 {[this] { return window_.document().text(); },
                                  [this] { return window_.state().bodyFileName; }},
                                 &window_);
    return *dialog_;
}

void CompareArea::navigate(const QString& path)
{
    if (isWebAddress(path))
        view()->setUrl(QUrl(path));
    else if (!(isReportFileName(path) ? showReport(path) : showPlainText(path)))
        return;
    // Recorded only when the content was shown; an address always counts as shown.
    shownPath_ = path;
}

bool CompareArea::showReport(const QString& path)
{
    if (path.endsWith(QLatin1String(".html"))) {
        // Loaded by its address, so relative links and images resolve beside the file.
        view()->setUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return true;
    }
    // Named like "r.html.bak": loaded by its address, the engine would take it for a download.
    QFile file(path);
    // An unreadable file returns false, leaving the area and shownPath_ as they were.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // No charset given: the page's own meta charset decides, as for a file.
    return showPage(file.readAll(), QStringLiteral("text/html"), path);
}

bool CompareArea::showPlainText(const QString& path)
{
    QString text;
    QString error;
    // The error text is not used; failure simply leaves the area unchanged.
    if (!readTextFile(path, &text, &error))
        return false;
    return showPage(plainTextPage(text), QStringLiteral("text/html;charset=UTF-8"), path);
}

bool CompareArea::showPage(const QByteArray& page, const QString& mimeType, const QString& path)
{
    if (page.size() < kInlineTextLimit) {
        // The file's own path is the base URL, so relative references still resolve next to the
        // file.
        view()->setContent(page, mimeType, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return true;
    }
    // One temporary directory per CompareArea, created on first need; every large page overwrites
    // the same shown.html in it.
    if (!largeTextDir_)
        largeTextDir_ = std::make_unique<QTemporaryDir>();
    const QString shown = largeTextDir_->filePath(QStringLiteral("shown.html"));
    QString error;
    if (!largeTextDir_->isValid() || !writeFileAtomically(shown, page, &error))
        return false;
    view()->setUrl(QUrl::fromLocalFile(shown));
    return true;
}

void CompareArea::wbBody_openFile()
{
    window_.ui.txtUseHint->hide();
    const QString path = window_.dialogs().openFile(&window_, QStringLiteral("打开"), kOpenFilter);
    // An empty path (cancelled) and a path equal to txtFileName's text are both ignored.
    if (path.isEmpty() || path == window_.ui.txtFileName->text())
        return;
    navigate(path);
}

void CompareArea::wbBody_search()
{
    // Called for its side effect: it makes sure the find bar exists before it is shown.
    view();
    findBar_->show();
    findBox_->selectAll();
    findBox_->setFocus();
}

void CompareArea::findNext(bool backward)
{
    const QString text = findBox_->text();
    findStatus_->clear();
    // The search result arrives asynchronously; the QPointer keeps the callback from touching a
    // label destroyed in the meantime.
    QPointer<QLabel> status = findStatus_;
    view()->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags(),
                     [status, text](const QWebEngineFindTextResult& result) {
                         // An empty search leaves the status blank. Otherwise the label shows
                         // either "not found" or active/total, such as 2/5.
                         if (status && !text.isEmpty() && result.numberOfMatches() == 0)
                             status->setText(QStringLiteral("找不到“%1”").arg(text));
                         else if (status && !text.isEmpty())
                             status->setText(QStringLiteral("%1/%2").arg(result.activeMatch()).arg(
                                 result.numberOfMatches()));
                     });
}

void CompareArea::hideFindBar()
{
    findBar_->hide();
    findStatus_->clear();
    // Searching for an empty string clears the highlighted matches.
    view()->findText(QString());
    view()->setFocus();
}

void CompareArea::wbBody_copy()
{
    // Copies whatever is currently selected in the page.
    view()->page()->triggerAction(QWebEnginePage::Copy);
}

int CompareArea::textLevel()
{
    return levelForZoomFactor(view()->zoomFactor());
}

void CompareArea::setTextLevel(int level)
{
    view()->setZoomFactor(zoomFactorForLevel(level));
    // Each zoom action is disabled at its end of the range, so the menu shows when no further step
    // is possible.
    menu.wbBody_zoomIn->setEnabled(level != kLargestTextLevel);
    menu.wbBody_zoomOut->setEnabled(level != kSmallestTextLevel);
}

void CompareArea::wbBody_zoomIn()
{
    // This starts from the view's actual zoom. For example, at 1.1 textLevel gives 3 and zooming
    // in sets level 4 (1.5); min keeps the level at 4 or below.
    setTextLevel(std::min(textLevel() + 1, kLargestTextLevel));
}

void CompareArea::wbBody_zoomOut()
{
    setTextLevel(std::max(textLevel() - 1, kSmallestTextLevel));
}

}  // namespace tingxie
