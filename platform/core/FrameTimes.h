#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// How a run's frames were spread in time, in milliseconds, for the line a benchmark prints.
struct FrameTimeSummary {
    std::size_t frames = 0;
    double seconds = 0.0;
    double minimum = 0.0;
    double median = 0.0;
    double maximum = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
};

/// The nearest-rank percentile of `sorted` (ascending): the smallest value with at
/// least `percent` per cent of the values at or below it, always one of the values,
/// never an interpolation between two. 0 for no values; `percent` 0 gives the first.
double NearestRankPercentile(const std::vector<double>& sorted, unsigned percent);

/// Sorts `milliseconds` and sums it up. The median is the middle value, or the mean
/// of the two middle ones for an even count.
FrameTimeSummary SummariseFrameTimes(std::vector<double>& milliseconds);

/// "timedemo: N frames in S s = F fps (frame ms min A median B max C p95 D p99 E)":
/// the game's --timedemo and the floor window print the same line, so a script can
/// read both alike.
std::string FrameTimeLine(const FrameTimeSummary& summary);
