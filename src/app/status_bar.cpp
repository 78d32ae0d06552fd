/*
 * Builds the two-panel status bar. Each panel is a sunken plain-text label that ignores size hints
 * and mouse events. The bar turns mouse moves over it into a signal, and its height hint comes
 * from the font and both frames.
 */
#include "app/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tingxie {

namespace {

QLabel* makePanel(QWidget* parent, const QString& description)
{
    auto* label = new QLabel(parent);
    label->setAccessibleDescription(description);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // With an Ignored policy, long text never widens the bar, and the stretch of 1 each gives both
    // panels half.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->setTextFormat(Qt::PlainText);
    // Lets moves over a panel reach the bar's own mouseMoveEvent.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

StatusBar::StatusBar(QWidget* parent)
    : QFrame(parent), panel1_(makePanel(this, QStringLiteral("当前状态"))),
      panel2_(makePanel(this, QStringLiteral("当前听写文件")))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(panel1_, 1);
    layout->addWidget(panel2_, 1);
    // With tracking on, moves are seen even when no button is pressed.
    setMouseTracking(true);
}

QLabel* StatusBar::panel(int number) const
{
    // Any number other than 1 names panel 2.
    return number == 1 ? panel1_ : panel2_;
}

QString StatusBar::panelText(int number) const
{
    return panel(number)->text();
}

void StatusBar::setPanelText(int number, const QString& text)
{
    panel(number)->setText(text);
}

int StatusBar::fittingHeight() const
{
    const int panelFrame = panel1_->height() - panel1_->contentsRect().height();
    const int barFrame = height() - contentsRect().height();
    // Example: a font height of 16, a panel frame of 2 and a bar frame of 0 give 18.
    return panel1_->fontMetrics().height() + panelFrame + barFrame;
}

QSize StatusBar::sizeHint() const
{
    return {QFrame::sizeHint().width(), fittingHeight()};
}

QSize StatusBar::minimumSizeHint() const
{
    return {QFrame::minimumSizeHint().width(), fittingHeight()};
}

void StatusBar::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QFrame::mouseMoveEvent(event);
}

}  // namespace tingxie
