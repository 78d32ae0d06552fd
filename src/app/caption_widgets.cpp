#include "app/caption_widgets.h"

#include <QFontInfo>
#include <QPainter>

namespace tingxie {

namespace {

// No caption shrinks below this share of its font size; beyond it the text is cut.
constexpr double kSmallestShare = 0.7;

}  // namespace

void CaptionLabel::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    const int needed = fontMetrics().horizontalAdvance(text());
    if (textFormat() == Qt::RichText || text().contains(QLatin1Char('\n')) || needed <= area.width()
        || area.width() <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    QFont smaller = font();
    smaller.setPointSizeF(font().pointSizeF() * std::max(kSmallestShare, double(area.width()) / needed));
    QPainter painter(this);
    painter.setFont(smaller);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, text());
}

void CaptionFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int em = QFontInfo(font()).pixelSize();
    const int lineY = em / 2;
    // An etched border: a dark line with a light one beside it.
    const QRect border = rect().adjusted(0, lineY, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));

    const QString caption = title();
    if (caption.isEmpty())
        return;
    const int left = em / 2;
    const int width = fontMetrics().horizontalAdvance(caption) + em / 3;
    // The caption takes one em at the top edge; the border line runs through its middle.
    const QRect captionBox(left, 0, width, em);
    painter.fillRect(captionBox, palette().color(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(captionBox.adjusted(em / 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     caption);
}

}  // namespace tingxie
