/*
 * Converts a control's designed geometry to and from blank-separated text, as writeRecords and
 * layOut use it.
 */
#include "app/layout_record.h"

namespace tingxie {

namespace {

QString number(double value)
{
    // With 15 significant digits, 1008.0 is written as "1008" and 12.5 stays "12.5".
    return QString::number(value, 'g', 15);
}

}  // namespace

QString formatLayoutRecord(const QRectF& twips)
{
    return number(twips.x()) + QLatin1Char(' ') + number(twips.y()) + QLatin1Char(' ') + number(twips.width())
           + QLatin1Char(' ') + number(twips.height()) + QLatin1Char(' ');
}

QString formatLayoutRecord(const QRectF& twips, double fontSize)
{
    return formatLayoutRecord(twips) + number(fontSize) + QLatin1Char(' ');
}

LayoutRecord parseLayoutRecord(const QString& record)
{
    double values[5] = {0, 0, 0, 0, 0};
    qsizetype pos = 0;
    for (double& value : values) {
        const qsizetype blank = record.indexOf(QLatin1Char(' '), pos);
        // Without a further blank pos stays put, so this value and every later one keep 0; a
        // four-number record gives fontSize 0.
        if (blank < 0)
            continue;
        value = record.mid(pos, blank - pos).toDouble();
        pos = blank + 1;
    }
    return {values[0], values[1], values[2], values[3], values[4]};
}

}  // namespace tingxie
