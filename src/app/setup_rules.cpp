/*
 * Checks and converts the settings dialog's number texts: isNumericText decides whether a text is
 * a number at all, settingNumber reads it as start-up reads the stored value and reports overflow,
 * and applySetupTexts runs both over every field before it writes SessionState.
 */
#include "app/setup_rules.h"

#include "app/session_state.h"
#include "app/settings_store.h"

#include <limits>

namespace tingxie {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

bool isNumericText(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    // The sign is taken only after the trim, so " - 5" fails, because the blank after the sign is
    // no digit, point or comma.
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (isDigit(c))
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u',' || point)
            return false;
    }
    return digits;
}

std::optional<std::int16_t> settingNumber(const QString& text)
{
    // settingToInt16 answers its fallback only when the number does not fit,
    // so two different fallbacks tell an overflow from a real value.
    constexpr std::int16_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int16_t high = std::numeric_limits<std::int16_t>::max();
    const std::int16_t number = settingToInt16(text, low);
    // Example: "40000" gives -32768 with one fallback and 32767 with the other, so nothing; "7"
    // gives 7 both times.
    if (number != settingToInt16(text, high))
        return std::nullopt;
    return number;
}

SetupCheck applySetupTexts(const SetupTexts& texts, SessionState& state)
{
    if (!isNumericText(texts.skipSecond) || !isNumericText(texts.fastSkipSecond))
        return SetupCheck::SkipNotNumeric;
    const auto skip = settingNumber(texts.skipSecond);
    const auto fastSkip = settingNumber(texts.fastSkipSecond);
    // The font size has no numeric test: "abc" reads as 0, which isBodyFontSize refuses.
    const auto fontSize = settingNumber(texts.bodyFontSize);
    // A non-numeric or overflowing rewind becomes -1, so the rewind < 0 test refuses it along with
    // a typed "-3".
    const std::int16_t rewind = isNumericText(texts.resumeRewindSecond)
        ? settingNumber(texts.resumeRewindSecond).value_or(-1)
        : -1;
    if (!skip || !fastSkip || !fontSize || !isBodyFontSize(*fontSize) || rewind < 0)
        return SetupCheck::InvalidNumber;
    state.skipSecond = *skip;
    state.fastSkipSecond = *fastSkip;
    state.bodyFontSize = *fontSize;
    state.resumeRewindSecond = rewind;
    return SetupCheck::Accepted;
}

}  // namespace tingxie
