/*
 * Tests LrcTracker, which holds the line times from setTimes and answers each process call with
 * how many lines are due at a play time. showEarlier and showLater move every line by half a
 * second, up to kAdjustLimit each way. When the play time moves forwards, the tracker goes on
 * searching from its previous result, so the order of calls matters.
 */
#include "subtitles/lrc_tracker.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tingxie {
namespace {

struct Step {
    const char* what;
    qint32 playTime;
    int dueCount;  // lines due; the highlighted one is the one before
};

// Steps run in order on one tracker, since it keeps its place between calls; a failure names the
// step and its time.
void follow(LrcTracker& tracker, const std::vector<Step>& steps)
{
    for (const Step& step : steps)
        EXPECT_EQ(tracker.process(step.playTime), step.dueCount) << step.what << " at " << step.playTime;
}

// The count is of times at or below the play time, e.g. 2000 against {1000, 2000, 2000, 3000}
// gives 3.
TEST(LrcTracker, FollowsThePlayPositionForwardsAndBackwards)
{
    LrcTracker tracker;
    tracker.setTimes({1000, 2000, 2000, 3000});
    follow(tracker, {
                        {"before the first line", 500, 0},
                        {"exactly at a line's time", 1000, 1},
                        {"equal times: the later one", 2000, 3},
                        {"between lines", 2500, 3},
                        {"the last line", 3000, 4},
                        {"long after the last line", 90000, 4},
                        {"back to the start", 100, 0},
                        {"forwards again", 1999, 1},
                        {"standing still searches afresh", 1999, 1},
                        {"a backward seek", 1200, 1},
                    });
}

// A line is due once the play time plus adjust reaches its time. With adjust 500, 500 + 500
// reaches 1000. With -500, 1400 gives 900, so no line is due, and 1500 gives 1000, so one is.
TEST(LrcTracker, TheAdjustmentMovesLinesHalfASecondAtATimeUpToItsLimit)
{
    LrcTracker tracker;
    tracker.setTimes({1000, 2000});
    tracker.showEarlier();
    EXPECT_EQ(tracker.adjust(), 500);
    EXPECT_EQ(tracker.process(500), 1) << "half a second before its time";
    tracker.showLater();
    tracker.showLater();
    EXPECT_EQ(tracker.adjust(), -500);
    EXPECT_EQ(tracker.process(400), 0);
    EXPECT_EQ(tracker.process(1400), 0) << "half a second after its time";
    EXPECT_EQ(tracker.process(1500), 1);

    // 80 steps earlier and 200 steps later go past the limit on each side.
    for (int i = 0; i < 80; ++i)
        tracker.showEarlier();
    EXPECT_EQ(tracker.adjust(), LrcTracker::kAdjustLimit);
    for (int i = 0; i < 200; ++i)
        tracker.showLater();
    EXPECT_EQ(tracker.adjust(), -LrcTracker::kAdjustLimit);
    // The lowest play time plus the lowest adjustment must not wrap around.
    EXPECT_EQ(tracker.process(std::numeric_limits<qint32>::min() + 1), 0) << "no overflow";
}

// After four steps later the adjustment is -2000, so 2600 reads as 600. The forward search still
// keeps 2 lines due, and only the backward step to 2550 searches afresh and gives 0.
TEST(LrcTracker, WhileMovingForwardsTheSearchGoesOnFromThePreviousHit)
{
    LrcTracker tracker;
    tracker.setTimes({1000, 2000, 3000});
    EXPECT_EQ(tracker.process(2500), 2);
    // Shown later while playing forwards: the earlier line is not found again
    // until playback moves backwards.
    for (int i = 0; i < 4; ++i)
        tracker.showLater();
    EXPECT_EQ(tracker.process(2600), 2);
    EXPECT_EQ(tracker.process(2550), 0);

    // A new file starts the search at its first line, also while moving forwards.
    EXPECT_EQ(tracker.process(4100), 2);
    tracker.setTimes({100, 5000, 6000});
    // 4700 - 2000 is 2700, which passes only the new first time of 100.
    EXPECT_EQ(tracker.process(4700), 1);
}

// An empty tracker gives 0, even at time 0.
TEST(LrcTracker, WithoutLinesNothingIsDue)
{
    LrcTracker tracker;
    EXPECT_EQ(tracker.process(1000), 0);
    EXPECT_EQ(tracker.process(0), 0);
}

}  // namespace
}  // namespace tingxie
