#pragma once

#include <cstdint>
#include <string>

/// One side of the match: its name as the panel shows it, its goals, and whether it
/// had reached the winning score at the last panel pass.
class Player {
public:
    /// A side has won once its score is this or more.
    static constexpr std::uint32_t WinningScore = 5;

    void SetName(const std::string& name) { m_name = name; }
    const char* Name() const { return m_name.c_str(); }
    std::uint32_t Score() const { return m_score; }
    void AddPoint() { ++m_score; }
    void ResetScore() { m_score = 0; }
    bool HasWon() const { return m_won; }
    void SetWon(bool won) { m_won = won; }

private:
    std::string m_name;
    std::uint32_t m_score = 0;
    bool m_won = false;
};
