#pragma once

#include <QGroupBox>
#include <QLabel>

namespace tingxie {

// A caption in a fixed designed rectangle: a text wider than its rectangle is
// drawn a little smaller instead of being cut off.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A frame whose caption sits on its top border line, so the controls placed
// just below the caption keep their designed places.
class CaptionFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tingxie
