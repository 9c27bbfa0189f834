#include "GLWindow.h"

#include <chrono>

double GetElapsedTime() {
    // Whole milliseconds: two frames within one millisecond give 0 (and an infinite rate).
    static long long previous = -1;
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    const double elapsed = previous < 0 ? 0.02 : static_cast<double>(now - previous) / 1000.0;
    previous = now;
    return elapsed;
}
