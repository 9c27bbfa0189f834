/*
 * Reduces a run's frame durations to a few statistics and formats them as one line of text. The
 * caller's vector is sorted in place first, because the extremes, median and percentiles are all
 * read by position.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cstdio>

double NearestRankPercentile(const std::vector<double>& sorted, unsigned percent) {
    if (sorted.empty())
        return 0.0;
    // The rank is ceil(percent / 100 * n), worked in integers so that 95% of 100 values
    // is the 95th and not, through a rounding of 0.95, the 96th.
    const std::size_t rank = (static_cast<std::size_t>(percent) * sorted.size() + 99) / 100;
    // The clamp keeps the index in range: percent 0 gives rank 0, raised to 1, and a percent above
    // 100 stops at the last value. For 10 values, 95 gives 1049 / 100 = 10, index 9.
    return sorted[std::min(std::max<std::size_t>(rank, 1), sorted.size()) - 1];
}

FrameTimeSummary SummariseFrameTimes(std::vector<double>& milliseconds) {
    FrameTimeSummary summary;
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t n = milliseconds.size();
    summary.frames = n;
    // front() and back() need at least one value; an empty run keeps its zeros.
    if (n == 0)
        return summary;
    double total = 0.0;
    for (double ms : milliseconds)
        total += ms;
    summary.seconds = total / 1000.0;
    summary.minimum = milliseconds.front();
    summary.median = n % 2 == 1 ? milliseconds[n / 2] : (milliseconds[n / 2 - 1] + milliseconds[n / 2]) / 2.0;
    summary.maximum = milliseconds.back();
    summary.p95 = NearestRankPercentile(milliseconds, 95);
    summary.p99 = NearestRankPercentile(milliseconds, 99);
    return summary;
}

std::string FrameTimeLine(const FrameTimeSummary& summary) {
    // No frames, or only zero-length ones, give 0 fps instead of a division by zero.
    const double fps = summary.seconds > 0.0 ? static_cast<double>(summary.frames) / summary.seconds : 0.0;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "timedemo: %zu frames in %.3f s = %.1f fps (frame ms min %.3f median %.3f max %.3f p95 %.3f "
        "p99 %.3f)",
        summary.frames, summary.seconds, fps, summary.minimum, summary.median, summary.maximum, summary.p95,
        summary.p99);
    return line;
}
