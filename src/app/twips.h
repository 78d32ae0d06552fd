#pragma once

#include <QRectF>

class QWidget;

namespace tingxie::twips {

// A control's geometry in twips, in its container's coordinates. The exact
// value last set through setGeometry is kept, so whole-pixel rounding never
// creeps into the layout records.
QRectF geometry(const QWidget* widget);
void setGeometry(QWidget* widget, const QRectF& rect);

void setHeight(QWidget* widget, double height);
void setTop(QWidget* widget, double top);

int toPixels(double twips);

// The size of a window's inner area in twips.
double innerWidth(const QWidget* window);
double innerHeight(const QWidget* window);

}  // namespace tingxie::twips
