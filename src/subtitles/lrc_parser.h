#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tingxie {

// One timed line of an LRC file: when it is due and what it says.
struct LrcEntry {
    qint32 timeMs = 0;
    QString text;

    friend bool operator==(const LrcEntry&, const LrcEntry&) = default;
};

// An LRC file as read: the four descriptive tags, the offset as written,
// and the timed lines in ascending order of time (equal times in file order).
struct LrcContent {
    QString title = QStringLiteral("未知");
    QString artist = QStringLiteral("未知");
    QString album = QStringLiteral("未知");
    QString by = QStringLiteral("未知");
    QString offsetText = QStringLiteral("0");
    QList<LrcEntry> entries;
};

// Reads LRC file bytes (decoded by the program's text rules). Labels are read
// by position: their length is measured on the first label of the file and
// every label of a line must be that long and written back to back.
LrcContent parseLrc(const QByteArray& fileBytes);

// None when no file is there or it cannot be read; *error then tells why in
// Chinese (empty when there is no file at all).
std::optional<LrcContent> loadLrc(const QString& path, QString* error = nullptr);

// The LRC file lying beside a media file: same folder, same name, the
// extension ".lrc" in any case. Empty when there is none.
QString lrcBesideMedia(const QString& mediaPath);

// Two characters form a number when both are digits, or one is a digit and
// the other a space, "+", "-" or "."; a single character when it is a digit.
bool lrcFormsNumber(QStringView text);

// The leading decimal number of a text: blanks (space, tab, LF) are skipped
// wherever they stand, one leading sign and one decimal point are allowed,
// reading stops at any other character; 0 when there is no digit.
double lrcNumberOf(QStringView text);

}  // namespace tingxie
