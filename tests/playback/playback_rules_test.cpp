/*
 * Checks the pure rules behind playback with tables of inputs and expected results: the rate table
 * and its tooltips, the nearest step for any rate, rewind on resume, MPRIS status names, volume
 * clamping and the inverted volume slider, rounding to slider seconds, and the repeat-section
 * threshold. Error messages, the fixed manual and file-filter texts, and the placement of the
 * video window next to the main window are checked as well. Each function is called with plain
 * values, so no window, player or event loop is involved.
 */
#include "app/help_text.h"
#include "playback/playback_rules.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tingxie {
namespace {

TEST(PlaybackRules, RateStepsAndTheirToolTips)
{
    // Steps −3 to 3 map to 0.3 to 1.8. Tooltips for step 0 and above start with a space, and the
    // rate 1.0 is shown as " 1".
    const struct {
        int step;
        double rate;
        const char* toolTip;
    } cases[] = {
        {-3, 0.3, "0.3"}, {-2, 0.5, "0.5"}, {-1, 0.8, "0.8"}, {0, 1.0, " 1"},
        {1, 1.2, " 1.2"}, {2, 1.5, " 1.5"}, {3, 1.8, " 1.8"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(rateForStep(c.step), c.rate) << c.step;
        EXPECT_EQ(rateToolTip(c.step), QString::fromLatin1(c.toolTip)) << c.step;
    }
}

TEST(PlaybackRules, OtherRatesGoToTheNearestStep)
{
    const struct {
        double rate;
        int step;
    } cases[] = {{0.1, -3}, {0.3, -3}, {0.38, -3}, {0.75, -1}, {1.0, 0}, {1.05, 0}, {1.6, 2}, {4.0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(nearestRateStep(c.rate), c.step) << c.rate;
}

TEST(PlaybackRules, ResumingMovesBackTheRewindButNotBeforeTheStart)
{
    // The rewind is subtracted and the result is kept at or above 0: 10.5 − 3 = 7.5, and 2 − 3
    // gives 0.
    EXPECT_DOUBLE_EQ(resumePosition(10.5, 3), 7.5);
    EXPECT_DOUBLE_EQ(resumePosition(2, 3), 0);
    EXPECT_DOUBLE_EQ(resumePosition(10.5, 0), 10.5);
    // Only state 3 is Playing and only 2 is Paused. States 0, 1 and 8 all report Stopped.
    EXPECT_EQ(mprisPlaybackStatus(3), QStringLiteral("Playing"));
    EXPECT_EQ(mprisPlaybackStatus(2), QStringLiteral("Paused"));
    for (int state : {0, 1, 8})
        EXPECT_EQ(mprisPlaybackStatus(state), QStringLiteral("Stopped")) << state;
}

TEST(PlaybackRules, VolumeIsClampedAndTheSlidersTopIsLoudest)
{
    EXPECT_EQ(clampVolume(150), 100);
    EXPECT_EQ(clampVolume(-5), 0);
    EXPECT_EQ(clampVolume(37), 37);
    // The slider runs 0 to 10 with its top loudest: volume = (10 − value) × 10, so 5 → 50.
    EXPECT_EQ(volumeForSliderValue(0), 100);
    EXPECT_EQ(volumeForSliderValue(5), 50);
    EXPECT_EQ(volumeForSliderValue(10), 0);
}

TEST(PlaybackRules, SliderSecondsRoundHalvesToEvenAndStayInRange)
{
    // Halves round to even (2.5 → 2, 3.5 → 4), then the result is kept within 0 and the maximum:
    // 9.6 with maximum 9 gives 9, and −0.7 gives 0.
    EXPECT_EQ(sliderSecondsFor(2.5, 10), 2);
    EXPECT_EQ(sliderSecondsFor(3.5, 10), 4);
    EXPECT_EQ(sliderSecondsFor(3.49, 10), 3);
    EXPECT_EQ(sliderSecondsFor(9.6, 9), 9);
    EXPECT_EQ(sliderSecondsFor(-0.7, 9), 0);
    EXPECT_EQ(sliderSecondsFor(4, 0), 0);
}

TEST(PlaybackRules, TheRepeatSectionLoopsOnlyMoreThanHalfASecondPastItsEnd)
{
    // The section counts as passed only when the position is strictly more than 0.5 s past its
    // end: 90.5 is not, 90.51 is.
    EXPECT_FALSE(repeatSectionPassed(90.5, 90));
    EXPECT_TRUE(repeatSectionPassed(90.51, 90));
    EXPECT_FALSE(repeatSectionPassed(30, 90));
}

TEST(PlaybackRules, MediaErrorMessagesCarryTheFormatNotes)
{
    const QString base = QStringLiteral("您所指定的文件不存在、已损坏，或是不支持的类型!");
    // The extension match ignores letter case, and a .RMVB name gets the same note as .ram.
    EXPECT_EQ(mediaErrorMessage(QStringLiteral("/m/movie.RMVB")), base + QStringLiteral("\n对于RM和RAM格式的支持请参见[快捷键说明]"));
    EXPECT_EQ(mediaErrorMessage(QStringLiteral("/m/a.ram")), base + QStringLiteral("\n对于RM和RAM格式的支持请参见[快捷键说明]"));
    EXPECT_EQ(mediaErrorMessage(QStringLiteral("/m/clip.flv")), base + QStringLiteral("\n对于FLV格式的支持请参见[快捷键说明]"));
    EXPECT_EQ(mediaErrorMessage(QStringLiteral("/m/song.mp3")), base);
}

TEST(HelpText, TheManualHas31LinesExactlyAsWritten)
{
    // The manual splits on CRLF into exactly 31 lines, with blank lines at indexes 5, 17 and 28.
    const QStringList lines = manualText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], QStringLiteral("    在播放过程中，用以下快捷键来控制播放： "));
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[7], QStringLiteral("　　听写区：提供用户录入听写内容的区域"));
    EXPECT_EQ(lines[8], QStringLiteral("　　对比区：显示原文内容或对比结果的区域"));
    EXPECT_EQ(lines[17], QString());
    EXPECT_EQ(lines[23], QStringLiteral("    F6键 以第二跳跃秒数(1秒)向后跳跃"));
    EXPECT_EQ(lines[28], QString());
    EXPECT_EQ(lines[30], QStringLiteral("    注意: FLV格式文件需要播放两次才能正常使用。"));
}

TEST(HelpText, TheMediaFilterHas20EntriesEndingWithAllFiles)
{
    // The filter alternates label and pattern between pipes, so 40 parts make 20 entries, with a
    // label at every even index.
    const QStringList parts = mediaFileFilter().split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 40);
    EXPECT_EQ(parts[0], QStringLiteral("常见音视频文件"));
    EXPECT_EQ(parts[1], QStringLiteral("*.mp3;*.wav;*.wma;*.rm;*.ram;*.mpeg;*.mpg;*.vob;*.mp4;*.3gp;*.mov;*.wmv;*.asf;*.avi"));
    EXPECT_EQ(parts[4], QStringLiteral("MP3文件(*.mp3)"));
    // The pattern is written in upper case here. The test at the end of the window tests checks
    // that names in any case still match.
    EXPECT_EQ(parts[5], QStringLiteral("*.MP3"));
    EXPECT_EQ(parts[15], QStringLiteral("*.mpeg;*.mpg;*.vob;*.mp4;*.3gp;*.mov;*.wmv;*.asf;*.avi;*.flv"));
    EXPECT_EQ(parts[32], QStringLiteral("WMA视频(*.wmv)"));
    EXPECT_EQ(parts[36], QStringLiteral("其他常见格式(*.m4a,*.aac,*.ogg,*.opus,*.flac,*.mkv,*.webm)"));
    EXPECT_EQ(parts[37], QStringLiteral("*.m4a;*.aac;*.ogg;*.opus;*.flac;*.mkv;*.webm"));
    EXPECT_EQ(parts[38], QStringLiteral("所有文件(*.*)"));
    EXPECT_EQ(parts[39], QStringLiteral("*.*"));
    EXPECT_EQ(optionEntries(), (QStringList{QStringLiteral("方向键控制进度"), QStringLiteral("显示LRC字幕窗口"),
                                            QStringLiteral("全局控制"), QStringLiteral("老板键")}));
}

TEST(VideoWindowPlace, BesideTheMainWindowWhereTheScreenHasRoomNeverOverIt)
{
    const QSize preferred(640, 400);
    const QSize smallest(320, 200);
    // Expected frame sizes include the decorations: the preferred 640×400 becomes 642×425 on
    // screen.
    const QMargins decorations(1, 24, 1, 1);
    const struct {
        const char* what;
        QRect screen;
        QRect main;
        QRect expected;
    } cases[] = {
        {"wide screen: right, full size, level with the main window", {0, 0, 2560, 1400}, {896, 445, 770, 535},
         {1674, 445, 642, 425}},
        {"full HD, main window centred: right, shrunk to the room", {0, 0, 1920, 1040}, {575, 252, 770, 535},
         {1353, 252, 567, 378}},
        {"main window at the right edge: left", {0, 0, 1920, 1040}, {1150, 100, 770, 535}, {500, 100, 642, 425}},
        {"1280x1024, main window centred: below, the largest room", {0, 0, 1280, 1024}, {255, 244, 770, 535},
         {255, 787, 341, 237}},
        {"main window low on the screen: above, kept on the screen", {0, 0, 1280, 1024}, {255, 480, 770, 535},
         {255, 47, 642, 425}},
        {"no room anywhere: the upper right of the screen", {0, 0, 800, 600}, {15, 30, 770, 535},
         {138, 40, 642, 425}},
    };
    for (const auto& c : cases) {
        const QRect frame = videoWindowFrame(c.main, c.screen, preferred, smallest, decorations);
        EXPECT_EQ(frame, c.expected) << c.what;
        // Only the frame at (138, 40), where there is no room anywhere, may overlap the main
        // window. Every frame must lie on the screen.
        if (frame.topLeft() != QPoint(138, 40)) {
            EXPECT_FALSE(frame.intersects(c.main)) << c.what;
        }
        EXPECT_TRUE(c.screen.contains(frame)) << c.what;
    }
}

}  // namespace
}  // namespace tingxie
