// The game's pictures and states held to references the game made before its
// drawing was split from its ticks, so that the split shows up as a difference if it
// changes what a player sees or what happens in play.
//
// The references, under tests/e2e:
//   pictures/NAME.demo   the input of a scene
//   pictures/NAME.png    the whole window after the scene's last frame, with the
//                        panel's frame-rate line blacked out
//   traces/NAME.hashes   for each frame of a demo's replay, in order, one line: the
//                        64-bit FNV-1a hash, as 16 lower-case hex digits, of that
//                        frame's trace line read with nlohmann::json, the frame rate
//                        and the trace-only fields (at their resting values) erased,
//                        and written back with dump() (no spaces, keys in order)
// The frame rate is left out of both because no two runs measure the same one. A
// whole trace is nearly 2 kB a frame, too much to keep for 2000-frame demos; the
// hashes still show the first frame that strays, and a failing run keeps its trace.
//
// RINKVANE_WRITE_REFERENCES=1 turns these tests into the writer of the references:
// they save what the binary under test does in place of comparing. Do that only with
// the code whose output should become the reference.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "StateWalk.h"
#include "TraceWriter.h"

namespace {

/// The main view is the left 800 x 800 of the 1000 x 800 window, the panel the rest.
constexpr int kMainWidth = 800;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 800;
/// How far apart two channel values may be before a pixel counts as visibly different.
constexpr int kTolerance = 24;

/// Top and bottom (exclusive) pixel rows of the panel's frame-rate line. Panel lines
/// stand 32 pixels apart, so 16 above and below the baseline hold that line's text and
/// none of its neighbours'.
int RateLineTop() {
    return PanelRowY(2) - 16;
}
int RateLineBottom() {
    return PanelRowY(2) + 16;
}

/// Paints the panel's frame-rate line, which no comparison looks at.
void FillRateLine(Picture& picture, unsigned char r, unsigned char g, unsigned char b) {
    for (int y = RateLineTop(); y < RateLineBottom(); ++y)
        for (int x = kMainWidth; x < picture.width; ++x) {
            unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
}

bool WritingReferences() {
    const char* value = std::getenv("RINKVANE_WRITE_REFERENCES");
    return value != nullptr && std::string(value) == "1";
}

std::string ReferencePath(const std::string& relative) {
    return GameRun::SourceDir() + "/tests/e2e/" + relative;
}

// ---- pictures ----------------------------------------------------------------------

std::string Describe(const char* part, const PictureDifference& d) {
    std::ostringstream text;
    text << part << ": " << d.changed << " of " << d.compared << " pixels differ, " << d.far
         << " by more than " << kTolerance << " in a channel (" << 100.0 * d.FarFraction()
         << "%), largest 4-connected patch of those " << d.largestPatch << " pixels";
    return text.str();
}

/// The panel with its frame-rate line left out.
PictureDifference ComparePanel(const Picture& actual, const Picture& reference) {
    PictureDifference panel = ComparePictures(actual, reference, kMainWidth, 0, kWindowWidth, RateLineTop());
    panel += ComparePictures(actual, reference, kMainWidth, RateLineBottom(), kWindowWidth, kWindowHeight);
    return panel;
}

::testing::AssertionResult SameSize(const Picture& actual, const Picture& reference) {
    if (actual.width == kWindowWidth && actual.height == kWindowHeight && reference.width == kWindowWidth &&
        reference.height == kWindowHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "picture " << actual.width << " x " << actual.height << ", reference " << reference.width
           << " x " << reference.height << ", both should be " << kWindowWidth << " x " << kWindowHeight;
}

/// Every pixel of the main view and of the panel outside its frame-rate line alike.
[[maybe_unused]] ::testing::AssertionResult SameAsReference(const Picture& actual, const Picture& reference) {
    if (const auto sized = SameSize(actual, reference); !sized)
        return sized;
    const PictureDifference main = ComparePictures(actual, reference, 0, 0, kMainWidth, kWindowHeight);
    const PictureDifference panel = ComparePanel(actual, reference);
    if (main.changed == 0 && panel.changed == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe("main view", main) << "\n" << Describe("panel", panel);
}

/// The looser hold for drawing that may round a little differently: at most 0.5% of
/// the main view off by more than the tolerance, in patches of at most 100 pixels,
/// and the panel's text (outside the frame-rate line) still exactly alike.
[[maybe_unused]] ::testing::AssertionResult CloseToReference(const Picture& actual,
                                                             const Picture& reference) {
    if (const auto sized = SameSize(actual, reference); !sized)
        return sized;
    const PictureDifference main = ComparePictures(actual, reference, 0, 0, kMainWidth, kWindowHeight);
    const PictureDifference panel = ComparePanel(actual, reference);
    if (main.FarFraction() <= 0.005 && main.largestPatch <= 100 && panel.changed == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe("main view", main) << "\n" << Describe("panel", panel);
}

/// The hold the picture tests apply now: the pieces' cylinders and disks are drawn
/// with one band where they had many, so their lighting, worked out at fewer
/// vertices, rounds some pixels differently. Both holds stay defined, whichever is
/// in use.
::testing::AssertionResult MatchesReference(const Picture& actual, const Picture& reference) {
    return CloseToReference(actual, reference);
}

// ---- traces ------------------------------------------------------------------------

/// A trace line as the references knew it: without the frame rate, and without the
/// trace-only fields, which the trace gained after the references were made. Those
/// must hold their resting values in the references' demos, which never use the
/// controls behind them.
template <typename Fields> void LeaveOutAtRest(nlohmann::json& line, const Fields& fields) {
    for (const auto& field : fields) {
        EXPECT_EQ(line[field.key], field.resting) << field.key << " at frame " << line[TraceWriter::FrameKey];
        line.erase(field.key);
    }
}

nlohmann::json AsReferenceLine(nlohmann::json line) {
    line.erase(TraceWriter::FpsKey);
    LeaveOutAtRest(line, TraceOnlyFlags);
    LeaveOutAtRest(line, TraceOnlyTexts);
    LeaveOutAtRest(line, TraceOnlyNumbers);
    return line;
}

std::string LineHash(const nlohmann::json& traced) {
    const nlohmann::json line = AsReferenceLine(traced);
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : line.dump()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

/// The run's trace `traceName` frame by frame against traces/NAME.hashes, or written
/// there when writing references.
void ExpectTraceAsReference(GameRun& game, const std::string& traceName, const std::string& name,
                            std::size_t frames) {
    const auto trace = game.ReadTrace(traceName);
    ASSERT_EQ(trace.size(), frames) << "trace lines";
    const std::string referencePath = ReferencePath("traces/" + name + ".hashes");
    if (WritingReferences()) {
        std::ofstream file(referencePath);
        for (const auto& line : trace)
            file << LineHash(line) << "\n";
        ASSERT_TRUE(file.good()) << "cannot write " << referencePath;
        return;
    }
    const std::vector<std::string> reference = ReadLines(referencePath);
    ASSERT_EQ(reference.size(), frames) << "lines in " << referencePath;
    for (std::size_t i = 0; i < frames; ++i) {
        if (LineHash(trace[i]) != reference[i]) {
            game.Keep();
            const nlohmann::json line = AsReferenceLine(trace[i]);
            ADD_FAILURE() << "frame " << i + 1 << " of " << frames << " strays from " << referencePath
                          << ":\n"
                          << line.dump() << "\nthe whole trace is kept in " << game.Path(traceName);
            return;
        }
    }
}

// ---- the scenes --------------------------------------------------------------------

struct Scene {
    /// pictures/NAME.demo and .png, traces/NAME.hashes
    std::string name;
    /// The frame whose picture is taken.
    int frames;
};

std::vector<Scene> Scenes() {
    return {
        {"start", 40},          // the board halfway through its glide, the prompt showing
        {"four_pucks", 200},    // four pucks on the board, 78 frames after the last click
        {"wireframe", 100},     // two pucks in play, drawn as lines
        {"lights_off", 100},    // the room and board in the ambient light alone
        {"blend", 100},         // the other texture blend mode
        {"follow", 120},        // the camera low behind the first puck
        {"turned_tilted", 100}, // the table turned 40 degrees, the view 10 degrees steeper
    };
}

void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name << " at frame " << scene.frames;
}

std::string SceneName(const ::testing::TestParamInfo<Scene>& info) {
    return info.param.name;
}

class ScenePictures : public ::testing::TestWithParam<Scene> {};

TEST_P(ScenePictures, LookAndPlayAsTheReference) {
    REQUIRE_DISPLAY();
    const Scene& scene = GetParam();
    GameRun game;
    ASSERT_EQ(game.Run({"--play", ReferencePath("pictures/" + scene.name + ".demo"), "--frames",
                        std::to_string(scene.frames), "--screenshot", game.Path("actual.png"), "--trace",
                        game.Path("trace.jsonl")}),
              0)
        << game.Stderr();
    // The state first: a picture that differs along with the state points at the
    // ticks, one that differs alone at the drawing.
    ExpectTraceAsReference(game, "trace.jsonl", scene.name, static_cast<std::size_t>(scene.frames));

    Picture actual;
    ASSERT_TRUE(actual.Load(game.Path("actual.png")));
    const std::string referencePath = ReferencePath("pictures/" + scene.name + ".png");
    if (WritingReferences()) {
        // Blacked out so that a rewrite from the same code gives the same file.
        FillRateLine(actual, 0, 0, 0);
        ASSERT_TRUE(actual.Save(referencePath)) << "cannot write " << referencePath;
        return;
    }
    Picture reference;
    ASSERT_TRUE(reference.Load(referencePath)) << referencePath;
    const ::testing::AssertionResult verdict = MatchesReference(actual, reference);
    if (!verdict) {
        game.Keep();
        Picture difference = DifferencePicture(actual, reference, kTolerance);
        FillRateLine(difference, 0, 0, 96);
        difference.Save(game.Path("difference.png"));
    }
    EXPECT_TRUE(verdict) << "against " << referencePath << "; actual.png and difference.png (red: more than "
                         << kTolerance << " off, grey: less, blue: not compared) are kept in "
                         << game.Path("");
}

INSTANTIATE_TEST_SUITE_P(Reference, ScenePictures, ::testing::ValuesIn(Scenes()), SceneName);

// ---- the other committed demos -----------------------------------------------------

struct Demo {
    /// traces/NAME.hashes
    std::string name;
    /// From the source folder.
    std::string path;
    int frames;
};

std::vector<Demo> Demos() {
    return {
        {"match", "tests/e2e/demos/match.demo", 2000},
        {"timedemo", "bench/timedemo.demo", 2000},
    };
}

void PrintTo(const Demo& demo, std::ostream* out) {
    *out << demo.path << " for " << demo.frames << " frames";
}

std::string DemoName(const ::testing::TestParamInfo<Demo>& info) {
    return info.param.name;
}

class DemoTraces : public ::testing::TestWithParam<Demo> {};

// Replayed headless: the scenes above and the tick tests hold the windowed runs to
// the same traces, and the whole of a long demo is checked in a second or two.
TEST_P(DemoTraces, ReplayAsTheReference) {
    const Demo& demo = GetParam();
    GameRun game;
    ASSERT_EQ(game.Run({"--headless", "--play", GameRun::SourceDir() + "/" + demo.path, "--frames",
                        std::to_string(demo.frames), "--trace", game.Path("trace.jsonl")}),
              0)
        << game.Stderr();
    ExpectTraceAsReference(game, "trace.jsonl", demo.name, static_cast<std::size_t>(demo.frames));
}

INSTANTIATE_TEST_SUITE_P(Reference, DemoTraces, ::testing::ValuesIn(Demos()), DemoName);

} // namespace
