/*
 * Checks how frame times become a summary and the summary a line of text. Percentiles are tested
 * first on sorted lists, then as part of a summary of unsorted times, and the line is tested from
 * hand-filled summaries, so a failure points at one stage.
 */
#include "FrameTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// `sorted` must be in ascending order, since the percentile is looked up by rank.
struct PercentileCase {
    const char* name;
    std::vector<double> sorted;
    unsigned percent;
    double expected;
};

// Nearest rank: the value at rank ceil(percent/100 * n), counted from 1.
TEST(NearestRankPercentile, IsTheValueAtTheRankRoundedUp) {
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(i);
    const std::vector<double> five = {15, 20, 35, 40, 50};
    // The edges are an empty list, which gives 0, and 0%, whose rank of 0 is raised to the first
    // value. The row for 95% of a hundred fails if rounding error lifts the rank just above 95 and
    // so up to 96.
    const PercentileCase cases[] = {
        {"nothing", {}, 95, 0.0},
        {"one value", {7.5}, 99, 7.5},
        {"one value, 0%", {7.5}, 0, 7.5},
        {"five, 5%: rank 0.25 up to 1", five, 5, 15},
        {"five, 30%: rank 1.5 up to 2", five, 30, 20},
        {"five, 40%: rank 2 exactly", five, 40, 20},
        {"five, 50%: rank 2.5 up to 3", five, 50, 35},
        {"five, 95%: rank 4.75 up to 5", five, 95, 50},
        {"five, 100%", five, 100, 50},
        {"hundred, 95%: the 95th, not the 96th", hundred, 95, 95},
        {"hundred, 99%", hundred, 99, 99},
        {"hundred, 1%", hundred, 1, 1},
        {"hundred, 0%: the first", hundred, 0, 1},
        {"ten, 95%: rank 9.5 up to 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 95, 10},
        {"ten, 90%: rank 9", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
    };
    for (const PercentileCase& c : cases)
        EXPECT_EQ(NearestRankPercentile(c.sorted, c.percent), c.expected) << c.name;
}

TEST(SummariseFrameTimes, SortsAndTakesTheMiddleAndTheTails) {
    // 200 frames: 1..200 ms, shuffled by a fixed stride.
    std::vector<double> times;
    // 77 and 200 share no factor, so the remainders run through 0 to 199 once each. The list
    // starts 1, 78, 155, 32.
    for (int i = 0; i < 200; ++i)
        times.push_back(1 + (i * 77) % 200);
    const FrameTimeSummary s = SummariseFrameTimes(times);
    EXPECT_EQ(s.frames, 200u);
    // The sum of 1 to 200 is 20100 ms, or 20.1 seconds.
    EXPECT_DOUBLE_EQ(s.seconds, 200 * 201 / 2 / 1000.0);
    EXPECT_EQ(s.minimum, 1);
    EXPECT_EQ(s.median, 100.5); // the mean of the 100th and 101st
    // With the values 1 to 200 each value equals its rank: 95% of 200 is rank 190, 99% is rank
    // 198.
    EXPECT_EQ(s.p95, 190);
    EXPECT_EQ(s.p99, 198);
    EXPECT_EQ(s.maximum, 200);
    // The summary sorts the caller's vector in place, so the order in which frames came is lost
    // after the call.
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));

    // With an odd count the median is the middle value itself, with no mean taken.
    std::vector<double> odd = {3, 1, 2};
    EXPECT_EQ(SummariseFrameTimes(odd).median, 2);
    std::vector<double> none;
    EXPECT_EQ(SummariseFrameTimes(none).frames, 0u);
}

TEST(FrameTimeLine, KeepsItsFieldsAndAddsTheTailsAfterTheMaximum) {
    // These numbers come from no real list; the line prints what it is given. The rate is derived:
    // 4 frames / 0.008 s = 500.0.
    FrameTimeSummary s;
    s.frames = 4;
    s.seconds = 0.008;
    s.minimum = 1;
    s.median = 1.5;
    s.maximum = 4;
    s.p95 = 3.25;
    s.p99 = 4;
    EXPECT_EQ(FrameTimeLine(s),
              "timedemo: 4 frames in 0.008 s = 500.0 fps (frame ms min 1.000 median 1.500 max "
              "4.000 p95 3.250 p99 4.000)");
    // No time at all prints a rate of 0.0 rather than the outcome of dividing by zero.
    EXPECT_EQ(
        FrameTimeLine(FrameTimeSummary{}),
        "timedemo: 0 frames in 0.000 s = 0.0 fps (frame ms min 0.000 median 0.000 max 0.000 p95 0.000 p99 "
        "0.000)");
}

} // namespace
