#pragma once

#include <QRectF>
#include <QString>

namespace tingxie {

inline constexpr double kTwipsPerPixel = 15.0;

// The designed geometry of a control, kept as text on the control: left, top,
// width, height (twips) and font size (points), each followed by one blank.
struct LayoutRecord {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double fontSize = 0;

    QRectF rect() const { return {left, top, width, height}; }
};

// "384 228 1008 180 " -- whole numbers without a decimal point.
QString formatLayoutRecord(const QRectF& twips);
// The same with the font size as fifth number.
QString formatLayoutRecord(const QRectF& twips, double fontSize);

// Each value runs up to the next blank; a value without a blank after it is 0.
LayoutRecord parseLayoutRecord(const QString& record);

// The window's size against its designed size.
struct LayoutScale {
    double width = 1;
    double height = 1;

    double font() const { return width >= height ? height : width; }
    QRectF apply(const LayoutRecord& r) const
    {
        return {r.left * width, r.top * height, r.width * width, r.height * height};
    }
};

}  // namespace tingxie
