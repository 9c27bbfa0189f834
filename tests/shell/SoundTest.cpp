// The sound mixed for real through OpenAL Soft's loopback device into a WAV file, tick
// by tick, as --sound-to does: a tick of samples a tick, louder for harder contacts,
// silence when muted or switched off, silence for a sound whose file is missing, and
// no allocation of ours in a tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "AllocationCount.h"
#include "BoardLayout.h"
#include "Report.h"
#include "ShippedData.h"
#include "Sound.h"
#include "Wav.h"

namespace {

namespace fs = std::filesystem;

GameEvent Event(GameEvent::Kind kind, float strength, float x = 0.0f) {
    GameEvent event;
    event.kind = kind;
    event.strength = strength;
    event.x = x;
    return event;
}

/// Plays `ticks` ticks, with the events of tick t (from 1) in `at[t]`, and `keys` ticks
/// before which K is pressed; returns the file's sound.
class Mix {
public:
    /// Sounds read from `data`.
    explicit Mix(const DataFolder& data = DataFolder(ShippedDataFolder()))
        : m_data(data),
          m_path(fs::temp_directory_path() / ("rinkvane-sound-" + std::to_string(getpid()) + ".wav")) {}
    ~Mix() { fs::remove(m_path); }

    WavSound Play(int ticks, const std::vector<std::pair<int, GameEvent>>& at, bool muted = false,
                  const std::vector<int>& keys = {}) {
        WavSound result;
        {
            Sound sound;
            const OpenedOutput file = OpenOutput(m_path.c_str(), DefaultOutputWaitSeconds);
            EXPECT_GE(file.descriptor, 0) << m_path;
            sound.PrepareFile(file.descriptor, m_path.string(), DefaultOutputWaitSeconds);
            sound.LoadSounds(m_data);
            sound.Open(false, muted);
            EXPECT_EQ(sound.CurrentState(), muted ? Sound::State::Off : Sound::State::On);
            for (int t = 1; t <= ticks; ++t) {
                if (std::find(keys.begin(), keys.end(), t) != keys.end())
                    sound.Toggle();
                GameEvents events;
                for (const auto& e : at)
                    if (e.first == t)
                        events.Add(e.second);
                sound.Tick(events);
            }
            EXPECT_TRUE(sound.Close());
        }
        std::string error;
        EXPECT_TRUE(LoadWav(m_path.c_str(), result, error)) << error;
        return result;
    }

private:
    DataFolder m_data;
    fs::path m_path;
};

/// The highest sample of ticks [first, last], 1-based, in either channel, or in the
/// one given: 0 left, 1 right.
int Peak(const WavSound& sound, int first, int last, int channel = -1) {
    int peak = 0;
    const std::size_t begin = static_cast<std::size_t>(first - 1) * Sound::FramesPerTick * 2;
    const std::size_t end =
        std::min(sound.samples.size(), static_cast<std::size_t>(last) * Sound::FramesPerTick * 2);
    for (std::size_t i = begin; i < end; ++i)
        if (channel < 0 || static_cast<int>(i % 2) == channel)
            peak = std::max(peak, std::abs(static_cast<int>(sound.samples[i])));
    return peak;
}

TEST(Sound, TheFileHoldsATickOfStereoSamplesATickAt48000) {
    ASSERT_EQ(Sound::FramesPerTick, 800) << "48000 samples a second at 60 ticks a second";
    Mix mix;
    const WavSound sound = mix.Play(37, {});
    EXPECT_EQ(sound.rate, 48000);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.Frames(), 37u * 800u);
    EXPECT_EQ(Peak(sound, 1, 37), 0) << "no event, no sound";
}

TEST(Sound, AHarderStrikeSoundsLouderByItsGain) {
    // The same strike sound twice, far enough apart not to overlap: its peak scales
    // with the gain, and the gain with the puck's speed.
    const float slow = 2.0f, fast = 8.0f;
    const float slowGain = Sound::Gain(Event(GameEvent::Kind::Strike, slow));
    const float fastGain = Sound::Gain(Event(GameEvent::Kind::Strike, fast));
    EXPECT_GT(fastGain, 2.0f * slowGain);
    Mix mix;
    const WavSound sound =
        mix.Play(40, {{2, Event(GameEvent::Kind::Strike, slow)}, {22, Event(GameEvent::Kind::Strike, fast)}});
    const int slowPeak = Peak(sound, 2, 21);
    const int fastPeak = Peak(sound, 22, 40);
    ASSERT_GT(slowPeak, 1000);
    EXPECT_NEAR(static_cast<double>(fastPeak) / slowPeak, fastGain / slowGain, 0.03);
    EXPECT_EQ(Peak(sound, 1, 1), 0) << "nothing before the first strike's tick";
}

TEST(Sound, EachSoundIsPlacedLeftOrRightByWhereOnTheBoardItHappened) {
    // The same strike along the board, far enough apart not to overlap: the computer's
    // end (-x) is the left, the user's the right, the middle both alike.
    const float end = BoardLayout::GoalLineX;
    const struct {
        float x;
        float pan;
    } rows[] = {{-2.0f * end, -1.0f}, {-end, -1.0f}, {-0.5f * end, -0.5f}, {0.0f, 0.0f},
                {0.5f * end, 0.5f},   {end, 1.0f},   {2.0f * end, 1.0f}};
    std::vector<std::pair<int, GameEvent>> at;
    for (const auto& row : rows) {
        const GameEvent strike = Event(GameEvent::Kind::Strike, 5.0f, row.x);
        EXPECT_EQ(Sound::Pan(strike), row.pan) << "at x " << row.x;
        at.push_back({2 + 20 * static_cast<int>(at.size()), strike});
    }
    Mix mix;
    const WavSound sound = mix.Play(20 * static_cast<int>(at.size()) + 2, at);
    std::vector<int> left, right;
    for (const auto& strike : at) {
        left.push_back(Peak(sound, strike.first, strike.first + 19, 0));
        right.push_back(Peak(sound, strike.first, strike.first + 19, 1));
    }
    const std::size_t n = at.size();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("at x " + std::to_string(rows[i].x));
        EXPECT_GT(left[i] + right[i], 10000);
        EXPECT_EQ(left[i], right[n - 1 - i]) << "the two ends mirror each other";
        if (i > 0) {
            EXPECT_LE(left[i], left[i - 1]) << "further right, less in the left";
            EXPECT_GE(right[i], right[i - 1]);
        }
        if (rows[i].pan == -1.0f) {
            EXPECT_EQ(right[i], 0) << "at the computer's end the left alone";
        } else if (rows[i].pan == 0.0f) {
            EXPECT_EQ(left[i], right[i]);
        } else if (rows[i].pan == -0.5f) {
            EXPECT_GT(left[i], 3 * right[i]);
        }
    }
}

TEST(Sound, ContactsGrowLouderWithSpeedUpToFullAndOtherSoundsKeepTheirLevel) {
    struct Row {
        GameEvent::Kind kind;
        bool bySpeed;
    };
    const Row rows[] = {{GameEvent::Kind::Stroke, true}, {GameEvent::Kind::Strike, true},
                        {GameEvent::Kind::Wall, true},   {GameEvent::Kind::Pucks, true},
                        {GameEvent::Kind::Goal, false},  {GameEvent::Kind::Win, false}};
    for (const Row& row : rows) {
        float last = 0.0f;
        for (float strength : {0.0f, 0.5f, 2.0f, 5.0f, 9.0f, 19.0f, 40.0f, 1000.0f}) {
            const float gain = Sound::Gain(Event(row.kind, strength));
            EXPECT_GT(gain, 0.0f);
            EXPECT_LE(gain, 1.0f);
            if (strength > 0.0f) {
                if (row.bySpeed)
                    EXPECT_GE(gain, last) << static_cast<int>(row.kind) << " at " << strength;
                else
                    EXPECT_EQ(gain, last);
            }
            last = gain;
        }
    }
}

TEST(Sound, MutedOrSwitchedOffItWritesSilenceAndKBringsItBack) {
    const std::vector<std::pair<int, GameEvent>> goals = {{2, Event(GameEvent::Kind::Goal, 1.0f)},
                                                          {30, Event(GameEvent::Kind::Goal, 1.0f)},
                                                          {80, Event(GameEvent::Kind::Goal, 1.0f)}};
    Mix mix;
    const WavSound muted = mix.Play(120, goals, true);
    EXPECT_EQ(muted.Frames(), 120u * 800u);
    EXPECT_EQ(Peak(muted, 1, 120), 0);

    // K before tick 10 cuts the first goal's horn short; the second is not heard; K
    // before tick 60 brings the third.
    const WavSound switched = mix.Play(120, goals, false, {10, 60});
    EXPECT_GT(Peak(switched, 2, 9), 1000);
    EXPECT_EQ(Peak(switched, 10, 79), 0);
    EXPECT_GT(Peak(switched, 80, 120), 1000);
}

TEST(Sound, TicksAllocateNothing) {
    const fs::path path = fs::temp_directory_path() / ("rinkvane-alloc-" + std::to_string(getpid()) + ".wav");
    {
        Sound sound;
        const OpenedOutput file = OpenOutput(path.c_str(), DefaultOutputWaitSeconds);
        ASSERT_GE(file.descriptor, 0) << path;
        sound.PrepareFile(file.descriptor, path.string(), DefaultOutputWaitSeconds);
        sound.LoadSounds(DataFolder(ShippedDataFolder()));
        sound.Open(false, false);
        GameEvents events;
        for (int kind = 0; kind < GameEvent::KindCount; ++kind)
            events.Add(Event(static_cast<GameEvent::Kind>(kind), 3.0f));
        sound.Tick(events); // the file's block buffer grows once
        AllocationCount::Start();
        // More sounds than voices: the oldest are cut short.
        for (int t = 0; t < 300; ++t) {
            sound.Tick(events);
            if (t % 7 == 0)
                sound.Toggle();
        }
        EXPECT_EQ(AllocationCount::Stop(), 0);
    }
    fs::remove(path);
}

TEST(Sound, AMissingOrDamagedSoundIsReportedOnceAndStaysSilent) {
    const fs::path folder = fs::temp_directory_path() / ("rinkvane-sounds-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : SoundFileNames)
        if (std::string(name) != "goal.wav" && std::string(name) != "wall.wav")
            fs::copy_file(fs::path(RINKVANE_SOURCE_DIR) / "data" / name, folder / name);
    {
        std::FILE* damaged = std::fopen((folder / "wall.wav").c_str(), "w");
        ASSERT_NE(damaged, nullptr);
        std::fputs("RIFF", damaged);
        std::fclose(damaged);
    }
    const unsigned long before = ReportedErrorCount();
    Mix mix(DataFolder(folder.string()));
    const WavSound sound = mix.Play(60, {{2, Event(GameEvent::Kind::Goal, 1.0f)},
                                         {20, Event(GameEvent::Kind::Wall, 5.0f)},
                                         {40, Event(GameEvent::Kind::Strike, 5.0f)}});
    fs::remove_all(folder);
    EXPECT_EQ(ReportedErrorCount() - before, 2u) << "goal.wav missing, wall.wav damaged: once each";
    EXPECT_EQ(Peak(sound, 1, 39), 0);
    EXPECT_GT(Peak(sound, 40, 60), 1000) << "the other sounds still play";
}

} // namespace
