// The checks and conversions of the settings dialog.
#include "app/session_state.h"
#include "app/setup_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace tingxie {
namespace {

// A sign, digits, one decimal point and comma separators are accepted with blanks around them;
// blanks inside, a second point, a comma after the point, a sign after or apart from the digits, a
// lone sign or point, and full-width digits are refused.
TEST(SetupRules, NumericTextAcceptsSignDigitsPointSeparatorsAndSurroundingBlanks)
{
    const struct {
        const char* text;
        bool numeric;
    } cases[] = {
        {"3", true},       {"-2", true},     {"+7", true},     {"2.5", true},   {".5", true},
        {"5.", true},      {"1,000", true},  {"  12\t", true}, {"100000", true},
        {"", false},       {"   ", false},   {"abc", false},   {"3s", false},   {"+", false},
        {".", false},      {"1.2.3", false}, {"1.000,5", false}, {"--1", false}, {"1 2", false},
        {"- 1", false},    {"1-", false},    {"１", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isNumericText(QString::fromUtf8(c.text)), c.numeric);
    }
}

// settingNumber reads only the leading number: " 7 days" gives 7 and "1,000" gives 1, although
// isNumericText accepts "1,000"; text without a leading number gives 0. Rounding is half to even
// (2.5 to 2, 3.5 to 4, -2.5 to -2) and happens before the 16-bit range check: 32767.5 becomes
// 32768 and is refused, while -32768.5 becomes -32768 and fits.
TEST(SetupRules, SettingNumberRoundsTheLeadingNumberHalfToEvenWithin16Bits)
{
    const struct {
        const char* text;
        std::optional<std::int16_t> number;
    } cases[] = {
        {"2.5", 2},          {"3.5", 4},           {"-2.5", -2},        {" 7 days", 7},    {"1,000", 1},
        {"abc", 0},          {"", 0},              {"32767", 32767},    {"-32768", -32768}, {"-32768.5", -32768},
        {"32767.5", std::nullopt}, {"100000", std::nullopt}, {"-32769", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settingNumber(QString::fromUtf8(c.text)), c.number);
    }
}

// Every field starts at 9, so a 9 after a refusal proves none of the three was written. Only the
// skip texts get the numeric check (SkipNotNumeric); a font size that is no number, outside 16
// bits, or outside 6 to 72 after rounding gives InvalidNumber, as "5.4" rounds to 5.
TEST(SetupRules, ApplyTakesAllThreeValuesOrNone)
{
    const struct {
        const char* name;
        SetupTexts texts;
        SetupCheck check;
        std::int16_t skip, fastSkip, fontSize;
    } cases[] = {
        {"all taken", {"2.5", "-4", "16"}, SetupCheck::Accepted, 2, -4, 16},
        {"font size at its limits", {"1", "3", "6"}, SetupCheck::Accepted, 1, 3, 6},
        {"font size at the upper limit", {"1", "3", "72"}, SetupCheck::Accepted, 1, 3, 72},
        {"first skip not numeric", {"two", "5", "16"}, SetupCheck::SkipNotNumeric, 9, 9, 9},
        {"second skip empty", {"5", "", "16"}, SetupCheck::SkipNotNumeric, 9, 9, 9},
        {"first skip too large", {"100000", "5", "16"}, SetupCheck::InvalidNumber, 9, 9, 9},
        {"second skip too large", {"5", "40000", "16"}, SetupCheck::InvalidNumber, 9, 9, 9},
        {"font size too large for 16 bits", {"5", "6", "99999"}, SetupCheck::InvalidNumber, 9, 9, 9},
        {"font size the box refuses", {"5", "6", "73"}, SetupCheck::InvalidNumber, 9, 9, 9},
        {"font size without a number", {"5", "6", "big"}, SetupCheck::InvalidNumber, 9, 9, 9},
        {"font size below the limit", {"5", "6", "5.4"}, SetupCheck::InvalidNumber, 9, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionState state;
        state.skipSecond = state.fastSkipSecond = state.bodyFontSize = 9;
        EXPECT_EQ(applySetupTexts(c.texts, state), c.check);
        EXPECT_EQ(state.skipSecond, c.skip);
        EXPECT_EQ(state.fastSkipSecond, c.fastSkip);
        EXPECT_EQ(state.bodyFontSize, c.fontSize);
    }
}

// A fourth text, the rewind on resume, joins the same all-or-nothing rule; it must be a number
// rounding to 0 or more within 16 bits (" 2.5 " stores 2), and an empty or wordy text gives
// InvalidNumber rather than SkipNotNumeric.
TEST(SetupRules, TheRewindOnResumeIsWholeSecondsFromZeroUp)
{
    const struct {
        const char* rewind;
        SetupCheck check;
        std::int16_t stored;
    } cases[] = {
        {"0", SetupCheck::Accepted, 0},        {"2", SetupCheck::Accepted, 2},
        {" 2.5 ", SetupCheck::Accepted, 2},    {"-1", SetupCheck::InvalidNumber, 9},
        {"", SetupCheck::InvalidNumber, 9},    {"soon", SetupCheck::InvalidNumber, 9},
        {"40000", SetupCheck::InvalidNumber, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewind);
        SessionState state;
        state.resumeRewindSecond = 9;
        state.skipSecond = 1;
        // The first three texts are valid, so the result depends on the rewind text alone.
        EXPECT_EQ(applySetupTexts({"5", "6", "12", QString::fromUtf8(c.rewind)}, state), c.check);
        EXPECT_EQ(state.resumeRewindSecond, c.stored);
        EXPECT_EQ(state.skipSecond, c.check == SetupCheck::Accepted ? 5 : 1) << "all values or none";
    }
}

}  // namespace
}  // namespace tingxie
