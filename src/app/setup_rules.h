#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace tingxie {

struct SessionState;

// The font sizes the dictation box takes, in points.
constexpr int kMinBodyFontSize = 6;
constexpr int kMaxBodyFontSize = 72;
constexpr bool isBodyFontSize(int points) { return points >= kMinBodyFontSize && points <= kMaxBodyFontSize; }

// The general numeric test: surrounding blanks, an optional sign, digits with
// thousands separators and an optional decimal point; at least one digit.
bool isNumericText(QStringView text);

// The leading number of text rounded half to even (0 when there is none), as
// it is read back at start-up; nothing when it does not fit 16 bits.
std::optional<std::int16_t> settingNumber(const QString& text);

// The texts of the settings dialog.
struct SetupTexts {
    QString skipSecond;
    QString fastSkipSecond;
    QString bodyFontSize;
    QString resumeRewindSecond = QStringLiteral("0");
};

enum class SetupCheck {
    Accepted,
    SkipNotNumeric,
    InvalidNumber,
};

// Assigns skipSecond, fastSkipSecond, bodyFontSize and resumeRewindSecond
// when all can be taken; a refused text changes nothing. The rewind must be
// a number of seconds from 0 up.
SetupCheck applySetupTexts(const SetupTexts& texts, SessionState& state);

}  // namespace tingxie
