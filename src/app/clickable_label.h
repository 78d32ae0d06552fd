#pragma once

#include "app/caption_widgets.h"

#include <QMouseEvent>

namespace tingxie {

// A label that reports clicks, for the captions that act as buttons.
class ClickableLabel : public CaptionLabel {
    Q_OBJECT
public:
    using CaptionLabel::CaptionLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
        CaptionLabel::mouseReleaseEvent(event);
    }
};

}  // namespace tingxie
