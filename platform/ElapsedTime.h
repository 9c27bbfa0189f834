#pragma once

/// Time between frames, from a millisecond clock.
class ElapsedTime {
public:
    /// Seconds since the previous call; 0.02 on the first call.
    double Seconds();

private:
    /// The clock's milliseconds at the previous call; negative before the first.
    long long m_previous = -1;
};
