/*
 * Checks the conversion between clock-style time text and a count of seconds in both directions.
 * One table pairs texts with the seconds they parse to, where -1 marks rejected text. A second
 * table pairs second counts with the text they format to. A round trip over one day checks that
 * every formatted text parses back to its own count.
 */
#include "app/time_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tingxie {
namespace {

struct TextToSeconds {
    QString text;
    std::int32_t seconds;
};

// Accepted texts may use ASCII or full-width colons, single-digit fields and spaces around the
// whole text, e.g. "1:02:03" gives 1*3600 + 2*60 + 3 = 3723. These give -1: a bare number, an
// empty field, a sign, a decimal, a space inside the text, full-width digits, an overlong number,
// minutes or seconds of 60, hours of 24 and four fields.
TEST(TimeTextTest, TimeTextToSeconds) {
    const std::vector<TextToSeconds> cases = {
        {QStringLiteral("20:15"), 1215},
        {QStringLiteral("1:02:03"), 3723},
        {QString::fromUtf8("20：15"), 1215},
        {QString::fromUtf8("1：2：3"), 3723},
        {QStringLiteral("0:5"), 5},
        {QStringLiteral("00:00"), 0},
        {QStringLiteral("23:59:59"), 86399},
        {QStringLiteral(" 20:15 "), 1215},
        {QStringLiteral("45"), -1},
        {QString(), -1},
        {QStringLiteral("ab:cd"), -1},
        {QStringLiteral("1:2:3:4"), -1},
        {QStringLiteral("00:60"), -1},
        {QStringLiteral("60:00"), -1},
        {QStringLiteral("24:00:00"), -1},
        {QStringLiteral("1:"), -1},
        {QStringLiteral(":5"), -1},
        {QStringLiteral("-1:00"), -1},
        {QStringLiteral("+1:00"), -1},
        {QStringLiteral("1.5:00"), -1},
        {QStringLiteral("20: 15"), -1},
        {QString::fromUtf8("２０:15"), -1},
        {QStringLiteral("99999999999:00"), -1},
    };
    for (const TextToSeconds& c : cases) {
        // Streaming the text names the failing case, since one test covers the whole table.
        EXPECT_EQ(timeTextToSeconds(c.text), c.seconds) << c.text.toStdString();
    }
}

struct SecondsToText {
    std::int64_t seconds;
    QString text;
};

// Under an hour the text is MM:SS and from an hour on it is HH:MM:SS, with hours not capped at two
// digits: 3725 = 1*3600 + 2*60 + 5 gives "01:02:05", and 360000 gives "100:00:00".
TEST(TimeTextTest, SecondsToTimeText) {
    const std::vector<SecondsToText> cases = {
        {0, QStringLiteral("00:00")},
        {7, QStringLiteral("00:07")},
        {59, QStringLiteral("00:59")},
        {60, QStringLiteral("01:00")},
        {125, QStringLiteral("02:05")},
        {3599, QStringLiteral("59:59")},
        {3600, QStringLiteral("01:00:00")},
        {3725, QStringLiteral("01:02:05")},
        {36000, QStringLiteral("10:00:00")},
        {360000, QStringLiteral("100:00:00")},
        // A negative count is no position; it passes through as the seconds part.
        {-5, QStringLiteral("00:0-5")},
        {-75, QStringLiteral("00:0-75")},
    };
    for (const SecondsToText& c : cases) {
        EXPECT_EQ(secondsToTimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(TimeTextTest, EveryTextShownReadsBackAsItsSeconds) {
    // A step of 37 divides neither 60 nor 3600, so the samples reach many different minute and
    // second values up to 86399, the largest count the parser accepts. ASSERT stops at the first
    // mismatch instead of reporting thousands.
    for (std::int32_t seconds = 0; seconds < 24 * 3600; seconds += 37) {
        ASSERT_EQ(timeTextToSeconds(secondsToTimeText(seconds)), seconds);
    }
}

}  // namespace
}  // namespace tingxie
