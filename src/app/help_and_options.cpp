/*
 * Wires the main window's help label, option label and option list into pop-ups, and turns ticks
 * in the list into SessionState fields and signals. initHelpAndOptions fills the manual and the
 * four checkable entries, ticking global control and the hide key. itemChanged is connected in the
 * constructor, so the ticks set during init already pass through lstOtherOptions_Click. The event
 * filter watches the help text, the list and its viewport: a press on the viewport records the
 * entry and its state so a click on the text can toggle it, and a focus-out hides the pop-up.
 */
#include "app/help_and_options.h"

#include "app/clickable_label.h"
#include "app/frm_main.h"
#include "app/help_text.h"
#include "app/twips.h"

#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace tingxie {

HelpAndOptions::HelpAndOptions(FrmMain& window) : QObject(&window), window_(window)
{
    MainControls& ui = window_.ui;
    connect(ui.lblHelp, &ClickableLabel::clicked, this, &HelpAndOptions::lblHelp_Click);
    connect(ui.lblOtherOptions, &ClickableLabel::clicked, this, &HelpAndOptions::lblOtherOptions_Click);
    connect(ui.lstOtherOptions, &QListWidget::itemClicked, this, &HelpAndOptions::entryClicked);
    connect(ui.lstOtherOptions, &QListWidget::itemChanged, this, &HelpAndOptions::lstOtherOptions_Click);
    ui.txtHelp->installEventFilter(this);
    ui.lstOtherOptions->installEventFilter(this);
    ui.lstOtherOptions->viewport()->installEventFilter(this);
}

void HelpAndOptions::initHelpAndOptions()
{
    MainControls& ui = window_.ui;
    const QStringList entries = optionEntries();
    // The manual comes joined by CR LF and is turned back to LF line ends for the editor.
    ui.txtHelp->setPlainText(QString(manualText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Entry 0 is added first, then 1 to 3 in order, so each row equals its OptionIndex.
    ui.lstOtherOptions->addItem(entries[kOptionArrowKeys]);
    // The rate slider runs from -3 to 3, seven steps.
    ui.sliderRate->setRange(-3, 3);
    ui.btnCompare->setVisible(true);
    ui.cmdSetup->setVisible(true);
    window_.state().mediaFileFilter = mediaFileFilter();
    ui.lblFileToPlay->setText(QStringLiteral("音视频文件名："));
    for (int i = kOptionSubtitles; i <= kOptionHideKey; ++i)
        ui.lstOtherOptions->addItem(entries[i]);
    // Every entry gets a check box and starts unchecked before the two defaults are ticked.
    for (int i = 0; i < ui.lstOtherOptions->count(); ++i) {
        QListWidgetItem* item = ui.lstOtherOptions->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    setOptionChecked(kOptionGlobalControl, true);
    setOptionChecked(kOptionHideKey, true);
}

bool HelpAndOptions::isOptionChecked(int index) const
{
    const QListWidgetItem* item = window_.ui.lstOtherOptions->item(index);
    // An index with no item reads as unchecked.
    return item && item->checkState() == Qt::Checked;
}

void HelpAndOptions::setOptionChecked(int index, bool checked)
{
    if (QListWidgetItem* item = window_.ui.lstOtherOptions->item(index))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void HelpAndOptions::lblHelp_Click()
{
    QPlainTextEdit* help = window_.ui.txtHelp;
    QRectF r = twips::geometry(help);
    // The position is kept and only the size is set, to 4500 x 3000 twips.
    r.setSize({4500, 3000});
    twips::setGeometry(help, r);
    help->show();
    help->raise();
    help->setFocus();
}

namespace {

// The designed size was made for another font; it grows until every entry
// shows whole, without scroll bars.
void fitToEntries(QListWidget* list)
{
    const int frame = 2 * list->frameWidth();
    int height = frame;
    for (int row = 0; row < list->count(); ++row)
        height += list->sizeHintForRow(row);
    // The width is grown to the widest entry instead, so no horizontal bar is needed.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // max keeps the list from shrinking below its current size.
    list->resize(std::max(list->width(), list->sizeHintForColumn(0) + frame), std::max(list->height(), height));
}

}  // namespace

void HelpAndOptions::lblOtherOptions_Click()
{
    QListWidget* list = window_.ui.lstOtherOptions;
    if (list->isHidden()) {
        fitToEntries(list);
        list->show();
        list->raise();
        list->setFocus();
    } else {
        list->hide();
    }
}

void HelpAndOptions::lstOtherOptions_Click()
{
    SessionState& state = window_.state();
    state.arrowKeyControl = isOptionChecked(kOptionArrowKeys);
    const bool global = isOptionChecked(kOptionGlobalControl);
    // The old value is compared before it is overwritten, so globalControlChanged goes out only on
    // a real change.
    const bool changed = global != state.globalControl;
    state.globalControl = global;
    if (changed)
        emit globalControlChanged(global);
}

void HelpAndOptions::entryClicked(QListWidgetItem* item)
{
    // The list itself ticks an entry only when its box is hit.
    if (item == pressedEntry_ && item->checkState() == pressedState_)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // The press is consumed, and all entries are then read again into the state.
    pressedEntry_ = nullptr;
    lstOtherOptions_Click();
}

void HelpAndOptions::lstOtherOptions_LostFocus()
{
    window_.ui.lstOtherOptions->hide();
    // Hiding the list also asks for the subtitle window as its entry is ticked.
    emit subtitleWindowWanted(isOptionChecked(kOptionSubtitles));
}

bool HelpAndOptions::eventFilter(QObject* watched, QEvent* event)
{
    QListWidget* list = window_.ui.lstOtherOptions;
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
        pressedEntry_ = list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A press outside any entry records 0.
        pressedState_ = pressedEntry_ ? pressedEntry_->checkState() : 0;
        // Returning false lets the list still handle the press, including a hit on a box.
        return false;
    }
    // Switching to another program is no loss of focus inside the window.
    if (event->type() != QEvent::FocusOut
        || static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    // A list that is already hidden is left alone, so subtitleWindowWanted goes out only when a
    // shown list loses the focus.
    if (watched == window_.ui.txtHelp)
        window_.ui.txtHelp->hide();
    else if (watched == window_.ui.lstOtherOptions && window_.ui.lstOtherOptions->isVisible())
        lstOtherOptions_LostFocus();
    return false;
}

}  // namespace tingxie
