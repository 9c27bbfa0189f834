// A match between two machines, as two players on this machine's loopback meet it:
// two runs of the game, one hosting and one joining, each playing a demo as its
// player's input. Both must play one match, tick for tick, whatever the network does
// to their packets, and stop together, with one message, when they cannot go on.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ExitCode.h"
#include "GameRun.h"
#include "Impairment.h"
#include "StateWalk.h"

namespace {

/// A UDP port nobody holds now, for a host to wait on.
std::string FreePort() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (probe < 0 || bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ADD_FAILURE() << "no free UDP port";
        return "1";
    }
    close(probe);
    return std::to_string(ntohs(address.sin_port));
}

/// A player's demo: B at the start for the host, then the mouse buttons pressed and
/// released at random ticks, and now and then a view key, which stays this player's own.
std::string PlayerDemo(unsigned seed, bool startsPlay, int lastTick) {
    std::mt19937 draws(seed);
    std::string demo = "rinkvane-demo 7 players=1 computer=normal sound=off volume=3 rules=match "
                       "focus-pause=on fullscreen=off\n";
    if (startsPlay)
        demo += "2 key 98 1\n3 key 98 0\n";
    for (int tick = 10; tick < lastTick;) {
        const int button = draws() % 2 == 0 ? 0 : 2;
        demo += std::to_string(tick) + " button " + std::to_string(button) + " 1\n";
        if (draws() % 8 == 0)
            demo += std::to_string(tick + 1) + " key 97 1\n";
        demo += std::to_string(tick + 3) + " button " + std::to_string(button) + " 0\n";
        tick += 8 + static_cast<int>(draws() % 30);
    }
    return demo;
}

/// The two runs of one match, the host's and the guest's, each with its own scratch folder.
struct Match {
    GameRun host;
    GameRun guest;
    std::string port = FreePort();

    /// Starts both, each playing its player's demo to `ticks`, through `impairment`
    /// (the same poor network both ways, with draws of its own each way).
    void Play(int ticks, const std::string& impairment = "") {
        std::ofstream(host.Path("host.demo")) << PlayerDemo(1, true, ticks - 20);
        std::ofstream(guest.Path("guest.demo")) << PlayerDemo(2, false, ticks - 20);
        const std::string frames = std::to_string(ticks);
        Impaired(impairment, 11);
        host.Start({"--headless", "--host", port, "--play", host.Path("host.demo"), "--frames", frames,
                    "--trace", host.Path("t.jsonl"), "--record", host.Path("match.demo")});
        Impaired(impairment, 12);
        guest.Start({"--headless", "--join", "localhost:" + port, "--play", guest.Path("guest.demo"),
                     "--frames", frames, "--trace", guest.Path("t.jsonl"), "--record",
                     guest.Path("match.demo")});
        unsetenv(ImpairmentVariable);
    }

    static void Impaired(const std::string& impairment, int seed) {
        if (impairment.empty())
            unsetenv(ImpairmentVariable);
        else
            setenv(ImpairmentVariable, (impairment + ",seed=" + std::to_string(seed)).c_str(), 1);
    }
};

/// The trace without what each player keeps of their own: their view and the frame rate.
nlohmann::json SharedPart(nlohmann::json line) {
    for (const char* key : LocalViewKeys)
        line.erase(key);
    line.erase("fps");
    return line;
}

/// Both runs ended well and their traces show one match, tick for tick: started, with
/// strokes at both ends, each player looking from their own end.
void ExpectOneMatch(Match& match, int ticks) {
    EXPECT_EQ(match.host.Wait(120), 0) << match.host.Stderr();
    EXPECT_EQ(match.guest.Wait(120), 0) << match.guest.Stderr();
    const auto host = match.host.ReadTrace("t.jsonl");
    const auto guest = match.guest.ReadTrace("t.jsonl");
    ASSERT_EQ(host.size(), static_cast<std::size_t>(ticks));
    ASSERT_EQ(guest.size(), host.size());
    for (std::size_t i = 0; i < host.size(); ++i)
        ASSERT_EQ(SharedPart(host[i]), SharedPart(guest[i])) << "tick " << i + 1;
    const nlohmann::json& last = host.back();
    EXPECT_TRUE(last["gameStarted"].get<bool>());
    EXPECT_EQ(last["playerCount"].get<int>(), 2);
    std::set<int> fired;
    for (const auto& line : host) {
        for (int k = 0; k < 4; ++k) {
            if (line["flippers"][k]["firing"].get<bool>())
                fired.insert(k);
        }
    }
    EXPECT_EQ(fired.size(), 4u) << "each player fires both flippers of their own end";
    EXPECT_EQ(host.back()["yaw"].get<double>(), 0.0);
    EXPECT_EQ(guest.back()["yaw"].get<double>(), 180.0) << "the guest looks from the left end";
    EXPECT_NE(host.back()["viewZ"], guest.back()["viewZ"]) << "A moved one player's view alone";
}

/// The trace without the frame rate, which no two runs measure alike.
nlohmann::json WithoutRate(nlohmann::json line) {
    line.erase("fps");
    return line;
}

TEST(NetworkMatch, TwoGamesPlayingDemosAgainstEachOtherShareTheMatchTickForTick) {
    Match match;
    match.Play(600);
    ExpectOneMatch(match, 600);

    // Each side's recording replays alone, on one machine, to what that side saw.
    for (GameRun* side : {&match.host, &match.guest}) {
        GameRun replay;
        ASSERT_EQ(replay.Run({"--headless", "--play", side->Path("match.demo"), "--frames", "600", "--trace",
                              replay.Path("t.jsonl")}),
                  0)
            << replay.Stderr();
        const auto played = side->ReadTrace("t.jsonl");
        const auto replayed = replay.ReadTrace("t.jsonl");
        ASSERT_EQ(replayed.size(), played.size());
        for (std::size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ(WithoutRate(replayed[i]), WithoutRate(played[i])) << "tick " << i + 1;
    }
}

TEST(NetworkMatch, APoorNetworkThatDropsDelaysAndReordersOnlySlowsTheMatch) {
    Match match;
    match.Play(240, "drop=0.25,delay=10,jitter=20");
    ExpectOneMatch(match, 240);
}

TEST(NetworkMatch, AGuestKilledMidMatchEndsTheHostsHeadlessRunWithOneMessage) {
    Match match;
    match.host.Start({"--headless", "--host", match.port, "--frames", "100000"});
    match.guest.Start({"--headless", "--join", "127.0.0.1:" + match.port, "--frames", "100000"});
    // Long enough to be playing: the match has no end of its own before tick 100000.
    usleep(700 * 1000);
    kill(match.guest.Pid(), SIGKILL);
    EXPECT_EQ(match.guest.Wait(10), 128 + SIGKILL);
    EXPECT_EQ(match.host.Wait(10), ExitCode::NetworkLost);
    EXPECT_EQ(match.host.Stderr(), "rinkvane: the connection to the other player was lost\n");
}

TEST(NetworkMatch, MatchesThatComeApartEndBothSidesNamingTheTickAndEachSidesTrace) {
    Match match;
    // The host tells a wrong hash at tick 120, as a machine whose match had come apart would.
    for (GameRun* side : {&match.host, &match.guest})
        ASSERT_EQ(mkdir(side->Path("kept").c_str(), 0700), 0);
    setenv("TMPDIR", match.host.Path("kept").c_str(), 1);
    Match::Impaired("desync=120", 1);
    match.host.Start({"--headless", "--host", match.port, "--frames", "600"});
    unsetenv(ImpairmentVariable);
    setenv("TMPDIR", match.guest.Path("kept").c_str(), 1);
    match.guest.Start({"--headless", "--join", "localhost:" + match.port, "--frames", "600"});
    unsetenv("TMPDIR");
    for (GameRun* side : {&match.host, &match.guest}) {
        EXPECT_EQ(side->Wait(20), ExitCode::NetworkLost);
        const std::string said = side->Stderr();
        const std::string expected = "rinkvane: the match went out of step with the other side at tick 120; "
                                     "this side's trace is in " +
                                     side->Path("kept/rinkvane-desync-");
        ASSERT_EQ(said.rfind(expected, 0), 0u) << said;
        ASSERT_EQ(Lines(said).size(), 1u) << said;
        // The trace's last lines, as this side played them, up to where it stopped.
        std::ifstream trace(said.substr(said.rfind(' ') + 1, said.size() - said.rfind(' ') - 2));
        std::string line, last;
        while (std::getline(trace, line))
            last = line;
        ASSERT_FALSE(last.empty()) << said;
        EXPECT_GE(nlohmann::json::parse(last)["frame"].get<int>(), 120);
    }
}

TEST(NetworkMatch, BothSidesEndAfterTheHostsLastTickAndAGuestThatWouldEndElsewhereIsRefused) {
    {
        // The guest without an end of its own ends with the host.
        Match match;
        match.host.Start(
            {"--headless", "--host", match.port, "--frames", "90", "--trace", match.host.Path("t.jsonl")});
        match.guest.Start(
            {"--headless", "--join", "localhost:" + match.port, "--trace", match.guest.Path("t.jsonl")});
        EXPECT_EQ(match.host.Wait(20), 0) << match.host.Stderr();
        EXPECT_EQ(match.guest.Wait(20), 0) << match.guest.Stderr();
        EXPECT_EQ(match.guest.ReadTrace("t.jsonl").size(), 90u);
    }
    Match match;
    match.host.Start({"--headless", "--host", match.port, "--frames", "90"});
    match.guest.Start({"--headless", "--join", "localhost:" + match.port, "--frames", "60"});
    EXPECT_EQ(match.guest.Wait(20), ExitCode::NetworkLost);
    EXPECT_EQ(
        match.guest.Stderr(),
        "rinkvane: the host's match ends after tick 90, and --frames 60 differs: leave it out to join\n");
    EXPECT_EQ(match.host.Wait(20), ExitCode::NetworkLost);
}

TEST(NetworkMatch, OtherDataIsRefusedOnBothSidesNamingTheFile) {
    Match match;
    // The guest's data: the shipped files, one picture a byte longer.
    const std::string data = match.guest.Path("data");
    ASSERT_EQ(std::system(("cp -r '" + GameRun::DataDir() + "' '" + data + "'").c_str()), 0);
    std::ofstream(data + "/puck.bmp", std::ios::app) << ' ';
    match.host.Start({"--headless", "--host", match.port, "--frames", "100"});
    match.guest.Start({"--headless", "--join", "localhost:" + match.port, "--data", data, "--frames", "100"});
    EXPECT_EQ(match.guest.Wait(20), ExitCode::NetworkLost);
    EXPECT_EQ(match.host.Wait(20), ExitCode::NetworkLost);
    for (const GameRun* run : {&match.host, &match.guest})
        EXPECT_EQ(run->Stderr(), "rinkvane: data file puck.bmp differs from the other side's\n");
}

} // namespace
