/*
 * Converts widget geometry between twips and pixels and keeps the exact twips rectangle as a
 * widget property. geometry returns that kept rectangle only while it still rounds to the widget's
 * pixel geometry. setHeight and setTop read, change and write back through geometry and
 * setGeometry.
 */
#include "app/twips.h"

#include "app/layout_record.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace tingxie::twips {

namespace {

constexpr char kTwipsProperty[] = "tingxieTwipsGeometry";

QRect toPixelRect(const QRectF& r)
{
    const int left = toPixels(r.left());
    const int top = toPixels(r.top());
    // Width and height come from rounding both edges, so rectangles that share an edge also share
    // it in pixels.
    return {left, top, toPixels(r.left() + r.width()) - left, toPixels(r.top() + r.height()) - top};
}

}  // namespace

int toPixels(double twips)
{
    // lround rounds halves away from zero.
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRectF geometry(const QWidget* widget)
{
    const QVariant kept = widget->property(kTwipsProperty);
    if (kept.isValid()) {
        const QRectF rect = kept.toRectF();
        // After other code moves or resizes the widget, the kept rectangle no longer matches and
        // is ignored.
        if (toPixelRect(rect) == widget->geometry())
            return rect;
    }
    const QRect px = widget->geometry();
    return {px.x() * kTwipsPerPixel, px.y() * kTwipsPerPixel, px.width() * kTwipsPerPixel,
            px.height() * kTwipsPerPixel};
}

void setGeometry(QWidget* widget, const QRectF& rect)
{
    // Negative sizes become zero before both the pixels and the kept property are set.
    const QRectF sane(rect.x(), rect.y(), std::max(0.0, rect.width()), std::max(0.0, rect.height()));
    widget->setGeometry(toPixelRect(sane));
    widget->setProperty(kTwipsProperty, sane);
}

void setHeight(QWidget* widget, double height)
{
    QRectF r = geometry(widget);
    r.setHeight(height);
    setGeometry(widget, r);
}

void setTop(QWidget* widget, double top)
{
    QRectF r = geometry(widget);
    r.moveTop(top);
    setGeometry(widget, r);
}

double innerWidth(const QWidget* window)
{
    return window->width() * kTwipsPerPixel;
}

double innerHeight(const QWidget* window)
{
    return window->height() * kTwipsPerPixel;
}

}  // namespace tingxie::twips
