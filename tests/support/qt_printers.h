// Readable Qt values in test failure messages; every test includes this.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <ostream>

// Google Test finds these overloads by name to print values in failure messages; the text is
// printed as UTF-8 between quotes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Each item is quoted and items are separated by commas, so an empty string shows as "".
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << ']';
}

// Printed as hex pairs separated by spaces, e.g. bytes "01 ff", so bytes that are not text can be
// read.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "bytes \"" << bytes.toHex(' ').toStdString() << '"';
}

// Prints position, then size, in the order the constructor takes them.
inline void PrintTo(const QRectF& r, std::ostream* os)
{
    *os << "QRectF(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ')';
}

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ')';
}
