/*
 * Converts between time texts and second counts. timeTextToSeconds trims the text, maps the
 * full-width colon to ":", and splits it into parts; a two-part text gets a "00" hours part in
 * front. Each part is then checked by timePart against its limit. secondsToTimeText splits the
 * count into hours, minutes and seconds and pads each through twoDigits, leaving the hours out
 * when they are zero.
 */
#include "app/time_text.h"

#include <QStringList>

namespace tingxie {

namespace {

// A part of a time text: ASCII digits only, at most the given value; -1 otherwise.
int timePart(const QString& part, int maximum) {
    if (part.isEmpty()) {
        return -1;
    }
    // Each character is checked before toInt, because toInt alone would accept a leading sign.
    for (const QChar c : part) {
        if (c < u'0' || c > u'9') {
            return -1;
        }
    }
    bool ok = false;
    const int value = part.toInt(&ok);
    // ok is false when a long run of digits overflows int.
    return ok && value <= maximum ? value : -1;
}

QString twoDigits(std::int64_t number) {
    // Only a single digit is padded: 5 gives "05", while 125 stays "125".
    return (number <= 9 ? QStringLiteral("0") : QString()) + QString::number(number);
}

}  // namespace

std::int32_t timeTextToSeconds(const QString& text) {
    QString normalized = text.trimmed();
    normalized.replace(QChar(0xFF1A), u':');
    QStringList parts = normalized.split(u':');
    if (parts.size() == 2) {
        // "20:15" becomes "00:20:15", so a two-part text means minutes and seconds.
        parts.prepend(QStringLiteral("00"));
    }
    if (parts.size() != 3) {
        return -1;
    }
    const int hours = timePart(parts[0], 23);
    const int minutes = timePart(parts[1], 59);
    const int seconds = timePart(parts[2], 59);
    if (hours < 0 || minutes < 0 || seconds < 0) {
        return -1;
    }
    return hours * 3600 + minutes * 60 + seconds;
}

QString secondsToTimeText(std::int64_t seconds) {
    std::int64_t rest = seconds;
    std::int64_t hours = 0;
    // 7260 gives hours 2 with rest 60, then minutes 1 with rest 0, so the text is "02:01:00".
    if (rest > 0) {
        hours = rest / 3600;
        rest -= hours * 3600;
    }
    std::int64_t minutes = 0;
    if (rest > 0) {
        minutes = rest / 60;
        rest -= minutes * 60;
    }
    // A negative count passes through as the seconds part ("00:0-5").
    const QString minutesAndSeconds = twoDigits(minutes) + u':' + twoDigits(rest);
    return hours == 0 ? minutesAndSeconds : twoDigits(hours) + u':' + minutesAndSeconds;
}

}  // namespace tingxie
