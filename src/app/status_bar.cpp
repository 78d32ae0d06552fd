#include "app/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tingxie {

namespace {

QLabel* makePanel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

StatusBar::StatusBar(QWidget* parent)
    : QFrame(parent), panel1_(makePanel(this)), panel2_(makePanel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(panel1_, 1);
    layout->addWidget(panel2_, 1);
    setMouseTracking(true);
}

QLabel* StatusBar::panel(int number) const
{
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

void StatusBar::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved();
    QFrame::mouseMoveEvent(event);
}

}  // namespace tingxie
