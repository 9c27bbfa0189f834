// The sound as a player hears it, checked in tick time: the real game mixes a recorded
// match through OpenAL's loopback into a WAV beside its trace, and the samples are
// measured where the trace says something happened. Also: --mute and K, the help's
// line, one message for a machine with no audio device, and a sound file that cannot
// be written whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Demo.h"
#include "Files.h"
#include "GameRun.h"
#include "Wav.h"

namespace {

#define REQUIRE_DISPLAY()                                                                                    \
    if (!GameRun::HaveDisplay())                                                                             \
    GTEST_SKIP() << "no X display"

const std::string MatchDemo = GameRun::SourceDir() + "/tests/e2e/demos/match.demo";

/// Samples a tick in the file: 48000 a second at 60 ticks a second.
constexpr std::size_t TickFrames = 800;
constexpr double Rate = 48000.0;

/// The goal's horn holds 440 Hz; a strike rings at 1700 Hz (tools/make_data/Sounds.cpp).
constexpr double HornHz = 440.0;
constexpr double StrikeHz = 1700.0;

/// A sound file read back, each channel and both averaged, full scale 1.
struct Heard {
    std::vector<double> left, right, mono;

    bool Load(const std::string& path, std::string& error) {
        WavSound wav;
        if (!LoadWav(path.c_str(), wav, error))
            return false;
        if (wav.rate != 48000 || wav.channels != 2) {
            error = "not 48000 Hz stereo";
            return false;
        }
        left.resize(wav.Frames());
        right.resize(wav.Frames());
        mono.resize(wav.Frames());
        for (std::size_t i = 0; i < mono.size(); ++i) {
            left[i] = wav.samples[2 * i] / 32768.0;
            right[i] = wav.samples[2 * i + 1] / 32768.0;
            mono[i] = (left[i] + right[i]) / 2.0;
        }
        return true;
    }
    std::size_t Ticks() const { return mono.size() / TickFrames; }
    /// The same samples in both channels.
    bool operator==(const Heard& other) const { return left == other.left && right == other.right; }

    /// The amplitude of `hz` in two ticks from the start of tick `tick` (from 1), under
    /// a Hann window: a steady sine of amplitude a there measures a.
    double Tone(std::size_t tick, double hz) const { return Tone(mono, tick, hz); }
    static double Tone(const std::vector<double>& samples, std::size_t tick, double hz) {
        const std::size_t first = (tick - 1) * TickFrames;
        const std::size_t n = 2 * TickFrames;
        double re = 0.0, im = 0.0, weight = 0.0;
        for (std::size_t i = 0; i < n && first + i < samples.size(); ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1));
            const double phase = 2.0 * M_PI * hz * i / Rate;
            re += samples[first + i] * w * std::cos(phase);
            im += samples[first + i] * w * std::sin(phase);
            weight += w;
        }
        return 2.0 * std::hypot(re, im) / weight;
    }
    /// The loudest sample of ticks [first, last].
    double Peak(std::size_t first, std::size_t last) const {
        double peak = 0.0;
        for (std::size_t i = (first - 1) * TickFrames; i < std::min(last * TickFrames, mono.size()); ++i)
            peak = std::max(peak, std::fabs(mono[i]));
        return peak;
    }
};

/// Ticks (the trace's frame numbers) in which a side's score went up.
std::vector<std::size_t> Goals(const std::vector<nlohmann::json>& trace) {
    std::vector<std::size_t> goals;
    long last = 0;
    for (const nlohmann::json& line : trace) {
        const long sum = line["players"][0]["score"].get<long>() + line["players"][1]["score"].get<long>();
        if (sum > last)
            goals.push_back(line["frame"].get<std::size_t>());
        last = sum;
    }
    return goals;
}

struct Strike {
    std::size_t tick;
    double speed;
};

/// Ticks in which a flipper starts striking a puck, with the puck's new speed. A strike
/// makes the speed twice what it was plus one and a half times the flipper's velocity,
/// so the step at least nearly doubles; friction, walls and other pucks never do that
/// (friction grows a step of s by 0.325 s^2 - 0.0038, a third at the most). A puck
/// still touching the flipper is struck again the next tick: that is the same contact.
std::vector<Strike> Strikes(const std::vector<nlohmann::json>& trace) {
    std::vector<Strike> strikes;
    std::vector<std::size_t> lastJump(4, 0);
    for (std::size_t t = 1; t < trace.size(); ++t) {
        const std::size_t tick = trace[t]["frame"].get<std::size_t>();
        for (std::size_t i = 0; i < trace[t]["puckCount"].get<std::size_t>(); ++i) {
            const nlohmann::json& now = trace[t]["pucks"][i];
            if (now["parked"].get<bool>())
                continue;
            const double before = std::fabs(trace[t - 1]["pucks"][i]["step"].get<double>());
            const double after = std::fabs(now["step"].get<double>());
            if (after < 1.8 * before || after - before < 0.005)
                continue;
            if (lastJump[i] + 1 != tick)
                strikes.push_back({tick, after / 0.1});
            lastJump[i] = tick;
        }
    }
    return strikes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/// The match demo with the key `code` (K unless said) pressed before the ticks given,
/// once for each time a tick is listed.
std::string MatchWithKeys(const std::vector<unsigned long>& ticks, int code = 'K') {
    std::ifstream in(MatchDemo);
    std::string text, line;
    std::size_t next = 0;
    const std::string key = " key " + std::to_string(code);
    while (std::getline(in, line)) {
        std::istringstream words(line);
        unsigned long tick = 0;
        if (words >> tick) {
            for (; next < ticks.size() && ticks[next] < tick; ++next)
                text +=
                    std::to_string(ticks[next]) + key + " 1\n" + std::to_string(ticks[next]) + key + " 0\n";
        }
        text += line + "\n";
    }
    return text;
}

class SoundRun : public ::testing::Test {
protected:
    /// Plays the match headless with its trace and its sound; extra arguments after.
    void Play(const std::string& name, const std::vector<std::string>& extra = {},
              const std::string& demo = MatchDemo) {
        std::vector<std::string> args = {"--headless",
                                         "--play",
                                         demo,
                                         "--trace",
                                         game.Path(name + ".jsonl"),
                                         "--sound-to",
                                         game.Path(name + ".wav")};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_EQ(game.Run(args), 0) << game.Stderr();
        EXPECT_EQ(game.Stderr(), "") << "a headless run opens no audio device, so it has nothing to say";
    }
    std::vector<nlohmann::json> Trace(const std::string& name) { return game.ReadTrace(name + ".jsonl"); }
    Heard Sound(const std::string& name) {
        Heard heard;
        std::string error;
        EXPECT_TRUE(heard.Load(game.Path(name + ".wav"), error)) << error;
        return heard;
    }

    GameRun game;
};

TEST_F(SoundRun, EveryGoalIsFollowedByTheHornAndNothingElseSoundsLikeIt) {
    Play("match");
    const std::vector<nlohmann::json> trace = Trace("match");
    const Heard heard = Sound("match");
    ASSERT_EQ(heard.mono.size(), trace.size() * TickFrames) << "a tick of samples for each line of the trace";

    const std::vector<std::size_t> goals = Goals(trace);
    ASSERT_GE(goals.size(), 6u) << "the match has goals at both ends";
    // The horn holds 440 Hz at a fifth of full scale or so; a rise of 0.08 within three
    // ticks of the goal's tick is the horn starting, another horn or not.
    std::vector<double> horn(trace.size() + 1, 0.0);
    for (std::size_t t = 1; t <= trace.size(); ++t)
        horn[t] = heard.Tone(t, HornHz);
    auto rises = [&](std::size_t t) { return t >= 2 && horn[t] - horn[t - 1] > 0.08; };
    for (std::size_t goal : goals) {
        bool heardIt = false;
        for (std::size_t t = goal; t <= goal + 3 && t <= trace.size(); ++t)
            heardIt = heardIt || rises(t);
        EXPECT_TRUE(heardIt) << "no horn after the goal of tick " << goal;
        EXPECT_FALSE(rises(goal - 1)) << "the horn before the goal of tick " << goal;
    }
    for (std::size_t t = 2; t <= trace.size(); ++t) {
        if (!rises(t))
            continue;
        const bool afterAGoal = std::any_of(goals.begin(), goals.end(),
                                            [&](std::size_t goal) { return goal <= t && t <= goal + 3; });
        EXPECT_TRUE(afterAGoal) << "a horn at tick " << t << " with no goal just before";
    }
}

TEST_F(SoundRun, EachGoalsHornSoundsFromItsEndOfTheBoard) {
    Play("match");
    const std::vector<nlohmann::json> trace = Trace("match");
    const Heard heard = Sound("match");
    // The user scores at the computer's end, the left as the default view shows the
    // board; the computer at the user's end, the right. The horn lasts longer than some
    // gaps between goals, so each goal's horn is what it adds to a channel from the
    // tick before the goal to two after, when it is under way.
    std::size_t heardAt[2] = {0, 0};
    for (std::size_t t = 1; t + 4 < trace.size(); ++t) {
        for (int side = 0; side < 2; ++side) {
            if (trace[t]["players"][side]["score"] == trace[t - 1]["players"][side]["score"])
                continue;
            const std::size_t tick = trace[t]["frame"].get<std::size_t>();
            auto rise = [&](const std::vector<double>& channel) {
                return Heard::Tone(channel, tick + 2, HornHz) - Heard::Tone(channel, tick - 1, HornHz);
            };
            const double left = rise(heard.left);
            const double right = rise(heard.right);
            const double nearEnd = side == 1 ? left : right;
            const double farEnd = side == 1 ? right : left;
            SCOPED_TRACE("the goal of tick " + std::to_string(tick) + " by side " + std::to_string(side) +
                         ": left " + std::to_string(left) + ", right " + std::to_string(right));
            EXPECT_GT(nearEnd, 0.1);
            EXPECT_LT(farEnd, 0.3 * nearEnd);
            ++heardAt[side];
        }
    }
    EXPECT_GE(heardAt[0], 2u) << "goals at the user's end";
    EXPECT_GE(heardAt[1], 2u) << "goals at the computer's end";
}

TEST_F(SoundRun, FlipperStrikesSoundLouderForFasterPucks) {
    Play("match");
    const std::vector<nlohmann::json> trace = Trace("match");
    const Heard heard = Sound("match");
    std::vector<double> slow, fast;
    for (const Strike& strike : Strikes(trace)) {
        const double ring = heard.Tone(strike.tick, StrikeHz);
        if (strike.speed <= 3.0)
            slow.push_back(ring);
        else if (strike.speed >= 6.0)
            fast.push_back(ring);
    }
    ASSERT_GE(slow.size(), 5u);
    ASSERT_GE(fast.size(), 5u);
    // The gain is 0.15 + 0.085 speed: 0.32 at speed 2 and 0.83 at speed 8. Other sounds
    // overlap some strikes, so the middle of each group is compared.
    EXPECT_GT(Median(fast), 1.8 * Median(slow)) << "slow " << Median(slow) << ", fast " << Median(fast);
    EXPECT_GT(Median(slow), 0.01) << "slow strikes are heard too";
}

TEST_F(SoundRun, AMutedRunWritesSilenceAndPlaysTheSameGame) {
    Play("loud");
    Play("muted", {"--mute"});
    const Heard muted = Sound("muted");
    ASSERT_EQ(muted.mono.size(), Sound("loud").mono.size());
    EXPECT_EQ(muted.Peak(1, muted.Ticks()), 0.0);
    EXPECT_EQ(Trace("muted"), Trace("loud"));
    // A demo played with --mute is silent throughout: K in it changes nothing heard.
    const std::string keys = game.Path("keys.demo");
    std::ofstream(keys) << MatchWithKeys({300});
    Play("mutedKeys", {"--mute"}, keys);
    const Heard mutedKeys = Sound("mutedKeys");
    ASSERT_EQ(mutedKeys.mono.size(), muted.mono.size());
    EXPECT_EQ(mutedKeys.Peak(1, mutedKeys.Ticks()), 0.0);
    EXPECT_EQ(Trace("mutedKeys"), Trace("loud"));
}

TEST_F(SoundRun, KSwitchesTheSoundOffAndOnIsRecordedAndChangesNoGame) {
    Play("plain");
    const std::string demo = game.Path("keys.demo");
    std::ofstream(demo) << MatchWithKeys({300, 700});
    Play("keys", {"--record", game.Path("again.demo")}, demo);
    EXPECT_EQ(Trace("keys"), Trace("plain"));

    const Heard plain = Sound("plain");
    const Heard keys = Sound("keys");
    ASSERT_EQ(keys.mono.size(), plain.mono.size());
    ASSERT_GT(plain.Peak(1, 300), 0.1);
    EXPECT_TRUE(std::equal(keys.mono.begin(), keys.mono.begin() + 300 * TickFrames, plain.mono.begin()))
        << "the same sound up to the first K";
    ASSERT_GT(plain.Peak(301, 700), 0.1);
    EXPECT_EQ(keys.Peak(301, 700), 0.0) << "off from the first K to the second";
    const std::vector<std::size_t> goals = Goals(Trace("keys"));
    const auto late = std::find_if(goals.begin(), goals.end(), [](std::size_t t) { return t > 700; });
    ASSERT_NE(late, goals.end());
    EXPECT_GT(keys.Tone(*late + 3, HornHz), 0.1) << "on again: the goal of tick " << *late << " is heard";

    std::ifstream recorded(game.Path("again.demo"));
    const std::string again((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    EXPECT_NE(again.find("\n300 key 75 1\n"), std::string::npos) << again;
    EXPECT_NE(again.find("\n700 key 75 1\n"), std::string::npos);
}

TEST_F(SoundRun, TheVolumeKeysScaleWhatIsWrittenAndChangeNoGame) {
    Play("plain");
    // Five steps down before the match starts: half as loud. Five more at 300: silent,
    // the sound still on. Ten up at 700: as loud as ever.
    const std::vector<unsigned long> quieter(5, 1), silent(5, 300), louder(10, 700);
    std::vector<unsigned long> downTicks(quieter);
    downTicks.insert(downTicks.end(), silent.begin(), silent.end());
    const std::string both = game.Path("both.demo");
    {
        // The up steps join the down steps' demo, in tick order.
        std::ofstream out(both);
        std::istringstream lines(MatchWithKeys(downTicks, '-'));
        std::string line;
        bool added = false;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            unsigned long tick = 0;
            if (!added && words >> tick && tick > 700) {
                for (unsigned long t : louder)
                    out << t << " key 61 1\n" << t << " key 61 0\n";
                added = true;
            }
            out << line << "\n";
        }
    }
    Play("volume", {}, both);
    EXPECT_EQ(Trace("volume"), Trace("plain"));

    const Heard plain = Sound("plain");
    const Heard volume = Sound("volume");
    ASSERT_EQ(volume.mono.size(), plain.mono.size());
    const double loud = plain.Peak(1, 300);
    ASSERT_GT(loud, 0.1);
    EXPECT_NEAR(volume.Peak(1, 300) / loud, 0.5, 0.05) << "half the volume, half the amplitude";
    ASSERT_GT(plain.Peak(301, 700), 0.1);
    EXPECT_EQ(volume.Peak(301, 700), 0.0) << "volume 0 writes silence";
    const std::vector<std::size_t> goals = Goals(Trace("volume"));
    const auto late = std::find_if(goals.begin(), goals.end(), [](std::size_t t) { return t > 700; });
    ASSERT_NE(late, goals.end());
    EXPECT_NEAR(volume.Tone(*late + 3, HornHz), plain.Tone(*late + 3, HornHz), 0.02)
        << "full volume again: the goal of tick " << *late << " as loud as ever";
}

TEST_F(SoundRun, ASoundFileCutShortIsReportedOnceAndEndsAtAWholeTick) {
    // Room for the header and some 31 ticks of 3200 bytes.
    const long long limit = 100000;
    game.LimitFileSize(limit);
    const std::string file = game.Path("cut.wav");
    ASSERT_EQ(game.Run({"--headless", "--play", MatchDemo, "--sound-to", file}), 3) << game.Stderr();
    EXPECT_EQ(game.Stderr(), "rinkvane: " + file + ": cannot write sound file: File too large\n");
    Heard heard;
    std::string error;
    ASSERT_TRUE(heard.Load(file, error)) << error;
    EXPECT_EQ(heard.Ticks(), (limit - 44) / (TickFrames * 4));
    EXPECT_EQ(heard.mono.size() % TickFrames, 0u);

    GameRun refused;
    EXPECT_EQ(refused.Run({"--headless", "--frames", "3", "--sound-to", "/nonexistent/x.wav"}), 2);
    EXPECT_EQ(
        refused.Stderr(),
        "rinkvane: /nonexistent/x.wav: cannot open sound file for writing: No such file or directory\n");
}

/// Sets an environment variable for the runs started while it lives, then puts back
/// what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            m_old = old;
        }
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST(Sound, NoAudioDeviceIsOneMessageAndTheGamePlays) {
    REQUIRE_DISPLAY();
    GameRun game;
    // ALSA, as on most machines, told to use a device that is on none: ALSA itself and
    // OpenAL both have something to say about that on stderr, unless told not to.
    const std::string config = game.Path("alsoft.conf");
    std::ofstream(config) << "[alsa]\ndevice = rinkvane-no-such-device\n";
    ScopedEnv drivers("ALSOFT_DRIVERS", "alsa");
    ScopedEnv conf("ALSOFT_CONF", config.c_str());
    ScopedEnv level("ALSOFT_LOGLEVEL", nullptr);

    ASSERT_EQ(game.Run({"--frames", "30", "--trace", game.Path("t.jsonl")}), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr(), "rinkvane: no audio device: the game plays without sound\n");
    EXPECT_EQ(game.ReadTrace("t.jsonl").size(), 30u);

    // The loopback into a file needs no device, and headless opens none.
    ASSERT_EQ(game.Run({"--frames", "30", "--sound-to", game.Path("s.wav")}), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr(), "");
    ASSERT_EQ(game.Run({"--headless", "--frames", "30"}), 0) << game.Stderr();
    EXPECT_EQ(game.Stderr(), "");
}

/// Waits until some line of the trace `name` satisfies `done`, so a state that lasts a
/// few ticks is not missed between two reads; false after three minutes.
bool WaitForTrace(GameRun& game, const std::string& name,
                  const std::function<bool(const nlohmann::json&)>& done) {
    return game.WaitForTrace(name, [&](const std::vector<nlohmann::json>& trace) {
        return std::any_of(trace.begin(), trace.end(), done);
    });
}

TEST(Sound, KFromTheKeyboardIsRecordedAndTheRecordingReplaysTheSameSound) {
    REQUIRE_DISPLAY();
    GameRun game;
    const std::string trace = game.Path("live.jsonl");
    game.Start({"--fps", "60", "--trace", trace, "--record", game.Path("live.demo"), "--sound-to",
                game.Path("live.wav")});
    const unsigned long window = game.FindWindow();
    ASSERT_NE(window, 0u) << game.Stderr();
    ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + std::to_string(window)));
    // A stroke heard, K, a stroke not heard.
    auto firing = [](const nlohmann::json& line) { return line["flippers"][0]["firing"].get<bool>(); };
    auto resting = [](const nlohmann::json& line) {
        return !line["flippers"][0]["firing"].get<bool>() && !line["flippers"][0]["returning"].get<bool>();
    };
    ASSERT_TRUE(GameRun::Xdotool("key 3"));
    ASSERT_TRUE(WaitForTrace(game, "live.jsonl", firing));
    ASSERT_TRUE(GameRun::Xdotool("key k"));
    std::size_t before = game.ReadTraceSoFar("live.jsonl").size();
    ASSERT_TRUE(WaitForTrace(game, "live.jsonl", [&](const nlohmann::json& line) {
        return line["frame"].get<std::size_t>() > before + 60 && resting(line);
    }));
    ASSERT_TRUE(GameRun::Xdotool("key 3"));
    before = game.ReadTraceSoFar("live.jsonl").size();
    ASSERT_TRUE(WaitForTrace(game, "live.jsonl", [&](const nlohmann::json& line) {
        return line["frame"].get<std::size_t>() > before && firing(line);
    }));
    ASSERT_TRUE(GameRun::Xdotool("key Escape"));
    ASSERT_EQ(game.Wait(300), 0) << game.Stderr();

    std::ifstream recorded(game.Path("live.demo"));
    const std::string demo((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(demo.find(" key 107 1\n") != std::string::npos ||
                demo.find(" key 75 1\n") != std::string::npos)
        << demo;

    Heard live;
    std::string error;
    ASSERT_TRUE(live.Load(game.Path("live.wav"), error)) << error;
    const std::vector<nlohmann::json> liveTrace = game.ReadTrace("live.jsonl");
    ASSERT_EQ(live.Ticks(), liveTrace.size());
    // The first stroke swishes; after K the second makes no sound.
    std::size_t firstStroke = 0, secondStroke = 0;
    bool wasFiring = false;
    for (const nlohmann::json& line : liveTrace) {
        if (firing(line) && !wasFiring)
            (firstStroke == 0 ? firstStroke : secondStroke) = line["frame"].get<std::size_t>();
        wasFiring = firing(line);
    }
    ASSERT_GT(firstStroke, 0u);
    ASSERT_GT(secondStroke, firstStroke);
    EXPECT_GT(live.Peak(firstStroke, firstStroke + 3), 0.05);
    EXPECT_EQ(live.Peak(firstStroke + 10, live.Ticks()), 0.0);

    ASSERT_EQ(game.Run({"--headless", "--play", game.Path("live.demo"), "--trace", game.Path("again.jsonl"),
                        "--sound-to", game.Path("again.wav")}),
              0)
        << game.Stderr();
    Heard again;
    ASSERT_TRUE(again.Load(game.Path("again.wav"), error)) << error;
    EXPECT_TRUE(again == live) << "the replay sounds as the live game did, in each channel";
}

/// A player's own run, recorded with the remembered choices it starts with and a key
/// pressed mid-run, replays headless to the same samples: the demo keeps the sound's
/// state and volume as the player had them.
TEST(Sound, ARecordingKeepsTheSoundItStartedWithAndReplaysItSampleForSample) {
    REQUIRE_DISPLAY();
    const struct {
        const char* name;
        /// The remembered choices the live run starts with.
        const char* settings;
        /// Pressed by xdotool mid-run, and its code as the demo keeps it.
        const char* key;
        int code;
        const char* firstLine;
    } rows[] = {
        // Open rules: the puck slides from B on, so there is something to hear before
        // the key (match rules would still be counting to their first serve).
        {"quiet", "volume=3\nrules=open\n", "minus", '-',
         "rinkvane-demo 9 players=1 computer=normal sound=on volume=3 rules=open focus-pause=on "
         "fullscreen=off network=off"},
        {"off", "sound=off\nrules=open\n", "k", 'K',
         "rinkvane-demo 9 players=1 computer=normal sound=off volume=10 rules=open focus-pause=on "
         "fullscreen=off network=off"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GameRun game;
        const std::string config = game.Path("config");
        std::filesystem::create_directories(config + "/rinkvane");
        ASSERT_TRUE(WriteFileBytes(config + "/rinkvane/settings",
                                   std::string("rinkvane-settings 1\n") + row.settings));
        game.SetConfigHome(config);
        const std::string demo = game.Path("live.demo");
        game.Start({"--fps", "60", "--frames", "400", "--trace", game.Path("live.jsonl"), "--record", demo,
                    "--sound-to", game.Path("live.wav")});
        const unsigned long window = game.FindWindow();
        ASSERT_NE(window, 0u) << game.Stderr();
        ASSERT_TRUE(GameRun::Xdotool("windowfocus --sync " + std::to_string(window)));
        ASSERT_TRUE(GameRun::Xdotool("key b"));
        ASSERT_TRUE(WaitForTrace(game, "live.jsonl",
                                 [](const nlohmann::json& line) { return line["frame"].get<int>() >= 100; }));
        ASSERT_TRUE(GameRun::Xdotool(std::string("key ") + row.key));
        ASSERT_EQ(game.Wait(300), 0) << game.Stderr();

        const std::string text = ReadFileBytes(demo);
        EXPECT_EQ(text.substr(0, text.find('\n')), row.firstLine);
        Demo recorded;
        std::string error;
        ASSERT_TRUE(recorded.Load(demo, error)) << error;
        const auto pressed =
            std::find_if(recorded.Events().begin(), recorded.Events().end(), [&](const DemoEvent& e) {
                return e.event.kind == InputEvent::Kind::Key && e.event.a == row.code && e.event.b == 1;
            });
        ASSERT_NE(pressed, recorded.Events().end()) << text;
        const std::size_t tick = pressed->frame;

        Heard live;
        ASSERT_TRUE(live.Load(game.Path("live.wav"), error)) << error;
        ASSERT_EQ(live.Ticks(), 400u);
        if (row.code == 'K') {
            EXPECT_EQ(live.Peak(1, tick), 0.0) << "off as the settings said, until K at tick " << tick;
            EXPECT_GT(live.Peak(tick + 1, live.Ticks()), 0.01) << "on after K";
        } else {
            EXPECT_GT(live.Peak(1, tick), 0.0);
            EXPECT_LT(live.Peak(1, tick), 0.3) << "at volume 3 of 10";
        }

        ASSERT_EQ(
            game.Run({"--headless", "--play", demo, "--frames", "400", "--sound-to", game.Path("again.wav")}),
            0)
            << game.Stderr();
        Heard again;
        ASSERT_TRUE(again.Load(game.Path("again.wav"), error)) << error;
        EXPECT_TRUE(again == live) << "the replay sounds as the live game did, in each channel";
    }
}

/// Shows the help at tick 5, with the demo lines after it, and loads the picture of tick 30.
Picture HelpShot(GameRun& run, const std::string& name, const std::string& more,
                 const std::vector<std::string>& extra = {}) {
    const std::string demo = run.Path(name + ".demo");
    std::ofstream(demo) << "rinkvane-demo 1\n5 key 72 1\n" << more;
    const std::string png = run.Path(name + ".png");
    std::vector<std::string> args = {"--play", demo, "--frames", "30", "--screenshot", png};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_EQ(run.Run(args), 0) << name << ": " << run.Stderr();
    Picture picture;
    EXPECT_TRUE(picture.Load(png)) << png;
    return picture;
}

TEST(Sound, TheHelpTellsWhetherTheSoundIsOnAndKActsOverIt) {
    REQUIRE_DISPLAY();
    GameRun run;
    const Picture on = HelpShot(run, "on", "");
    const Picture switched = HelpShot(run, "switched", "6 key 75 1\n");
    const Picture muted = HelpShot(run, "muted", "", {"--mute"});
    Picture none;
    {
        ScopedEnv drivers("ALSOFT_DRIVERS", "rinkvane-no-such-driver");
        none = HelpShot(run, "none", "");
    }
    // - steps the volume the K line tells: "volume 9 of 10".
    const Picture quieter = HelpShot(run, "quieter", "6 key 45 1\n");
    // The sound's line is the last of the controls, under the rules: the band where K
    // changed the picture, one line high and low in the help; nothing else changes.
    int top = -1, bottom = -1;
    for (int y = 0; y < 800; ++y) {
        if (ComparePictures(switched, on, 0, y, 800, y + 1, 0).far > 0) {
            top = top < 0 ? y : top;
            bottom = y + 1;
        }
    }
    ASSERT_GT(top, 400) << "the K line is under the rules and the other controls";
    ASSERT_LE(bottom - top, 26) << "one line";
    top -= 2;
    bottom += 2;
    for (const Picture* other : std::vector<const Picture*>{&switched, &none, &quieter}) {
        EXPECT_GT(ComparePictures(*other, on, 215, top, 800, bottom, 0).far, 50);
        EXPECT_EQ(ComparePictures(*other, on, 0, 0, 800, top, 0).far, 0);
        EXPECT_EQ(ComparePictures(*other, on, 0, bottom, 800, 800, 0).far, 0);
        EXPECT_EQ(ComparePictures(*other, on, 0, top, 215, bottom, 0).far, 0) << "the key, K, stays";
    }
    EXPECT_EQ(ComparePictures(muted, switched, 0, 0, 800, 800, 0).far, 0) << "--mute starts as K leaves it";
    EXPECT_GT(ComparePictures(none, switched, 215, top, 800, bottom, 0).far, 50);
}

} // namespace
