/*
 * Scales the main window's controls with its size. writeRecords stores each control's current
 * twips geometry and point size as text in a widget property. layOut reads these back, multiplies
 * them by the ratio of the window's inner twips size to the design size held in SessionState, and
 * places every control except "MP". Records must be written before the first layOut, since a
 * control without one parses to an empty rect. onResize decides whether a resize needs a layout at
 * all, and fitStatusBar and dockStatusBar keep the status bar tall enough for its text.
 */
#include "app/main_window_layout.h"

#include "app/frm_main.h"
#include "app/dialogs.h"
#include "app/layout_record.h"
#include "app/status_bar.h"
#include "app/twips.h"

#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVariant>

#include <algorithm>

namespace tingxie {

namespace {

// The dynamic property that holds a control's record.
constexpr char kRecordProperty[] = "layoutRecord";

void applyFontSize(QWidget* control, double points)
{
    // A record without a fifth number gives 0, and then the font is left as it is.
    if (points <= 0)
        return;
    QFont font = control->font();
    font.setPointSizeF(points);
    control->setFont(font);
}

void setWidth(QWidget* control, double width)
{
    QRectF r = twips::geometry(control);
    r.setWidth(width);
    twips::setGeometry(control, r);
}

}  // namespace

MainWindowLayout::MainWindowLayout(FrmMain& window) : window_(window) {}

QString MainWindowLayout::record(const QWidget* control)
{
    return control->property(kRecordProperty).toString();
}

void MainWindowLayout::setRecord(QWidget* control, const QString& record)
{
    control->setProperty(kRecordProperty, record);
}

void MainWindowLayout::writeRecords()
{
    for (QWidget* control : window_.controls()) {
        // pointSizeF is -1 for a font set in pixels, so such a control gets a four-number record.
        const double points = control->font().pointSizeF();
        const QRectF rect = twips::geometry(control);
        setRecord(control, points > 0 ? formatLayoutRecord(rect, points) : formatLayoutRecord(rect));
    }
}

void MainWindowLayout::fitStatusBar()
{
    StatusBar* bar = window_.ui.StatusBar1;
    // With a fitting height of 24 and a bar of 20, the window and the bar both grow by 4, so the
    // other controls keep their space.
    const int shortfall = bar->fittingHeight() - bar->height();
    if (shortfall <= 0)
        return;
    window_.resize(window_.width(), window_.height() + shortfall);
    bar->resize(bar->width(), bar->height() + shortfall);
}

void MainWindowLayout::onResize()
{
    MainControls& ui = window_.ui;
    SessionState& state = window_.state();
    // The word-hint pop-ups are hidden on any resize.
    ui.lstWordsHint->hide();
    ui.picWordsHintLeft->hide();
    if (window_.isMinimized()) {
        state.wasMinimized = true;
        return;
    }
    // The first non-maximized resize after a minimize only gives the focus back to the body and
    // skips the layout.
    if (!window_.isMaximized() && state.wasMinimized) {
        state.wasMinimized = false;
        ui.txtBody->setFocus();
        return;
    }
    layOut();
}

void MainWindowLayout::layOut()
{
    MainControls& ui = window_.ui;
    const SessionState& state = window_.state();
    // A zero design size would divide by zero.
    if (state.designScaleWidth <= 0 || state.designScaleHeight <= 0)
        return;
    // An inner width of 9000 twips against a design of 6000 gives 1.5. With a height ratio of 1.2,
    // fonts scale by the smaller 1.2.
    const LayoutScale scale{twips::innerWidth(&window_) / state.designScaleWidth,
                            twips::innerHeight(&window_) / state.designScaleHeight};

    // Moving many visible controls one by one would flicker; paint once at the end.
    window_.setUpdatesEnabled(false);
    bool playerFound = false;
    for (QWidget* control : window_.controls()) {
        // The control named "MP" keeps its geometry; if none is found, a message follows.
        if (control->objectName() == QLatin1String("MP")) {
            playerFound = true;
            continue;
        }
        const LayoutRecord r = parseLayoutRecord(record(control));
        twips::setGeometry(control, scale.apply(r));
        // The record's point size is scaled; a 0 from a four-number record leaves the font
        // unchanged.
        applyFontSize(control, scale.font() * r.fontSize);
    }
    const double frameWidth = twips::geometry(ui.frameBody).width();
    // The body editor and wbBody take the scaled width of frameBody, overriding their own records.
    setWidth(ui.txtBody, frameWidth);
    setWidth(ui.wbBody, frameWidth);
    ui.txtUseHint->hide();
    dockStatusBar();
    window_.setUpdatesEnabled(true);

    // The message is shown after painting is turned back on.
    if (!playerFound)
        window_.dialogs().message(&window_, QStringLiteral("错误：MP控件没有被找到"));
}

// A scaled-down font may still need more height than the scaled bar has.
void MainWindowLayout::dockStatusBar()
{
    StatusBar* bar = window_.ui.StatusBar1;
    // The bar is never made shorter than its fitting height, and it is pinned to the window's
    // bottom edge, keeping its x and width.
    const int height = std::max(bar->height(), bar->fittingHeight());
    bar->setGeometry(bar->x(), window_.height() - height, bar->width(), height);
}

}  // namespace tingxie
