#include "ElapsedTime.h"

#include <chrono>

double ElapsedTime::Seconds() {
    // Whole milliseconds: two frames within one millisecond give 0 (and an infinite rate).
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    const double elapsed = m_previous < 0 ? 0.02 : static_cast<double>(now - m_previous) / 1000.0;
    m_previous = now;
    return elapsed;
}
