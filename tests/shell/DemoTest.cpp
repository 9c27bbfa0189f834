/*
 * Tests the text format of recorded demos in both directions. Tables of first lines and event
 * lines go through Parse, which must either give the expected choices and events or fail with an
 * exact message that names the file, the line and the fault. Other tests write events and choices
 * with EventLine and HeaderOf and read the text back, so the writer and the reader cannot drift
 * apart. What a demo may hold depends on the version in its first line, so the cases are built on
 * first lines of chosen versions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "Demo.h"

namespace {

using namespace std::string_literals;

// The levels are spelt out as easy, normal and hard up to version 4 and come from
// ComputerLevelNames from version 5 on. A new level therefore changes this expected text by itself
// for the later versions, while the older ones stay at the three they know. The tests compare the
// whole message, so a new format version needs its own clause here.
const std::string FirstLineRule =
    "the first line must be 'rinkvane-demo 1', 'rinkvane-demo 2 players=1|2 computer=easy|normal|hard', "
    "'rinkvane-demo 3 players=1|2 computer=easy|normal|hard sound=on|off volume=0..10', "
    "'rinkvane-demo 4 players=1|2 computer=easy|normal|hard sound=on|off volume=0..10 rules=match|open', "
    "'rinkvane-demo 5 players=1|2 computer=" +
    ComputerLevelNames("|", "|") +
    " sound=on|off volume=0..10 rules=match|open', 'rinkvane-demo 6 players=1|2 computer=" +
    ComputerLevelNames("|", "|") +
    " sound=on|off volume=0..10 rules=match|open focus-pause=on|off', 'rinkvane-demo 7 players=1|2 "
    "computer=" +
    ComputerLevelNames("|", "|") +
    " sound=on|off volume=0..10 rules=match|open focus-pause=on|off fullscreen=on|off', 'rinkvane-demo 8 "
    "players=1|2 computer=" +
    ComputerLevelNames("|", "|") +
    " sound=on|off volume=0..10 rules=match|open focus-pause=on|off fullscreen=on|off' or 'rinkvane-demo 9 "
    "players=1|2 computer=" +
    ComputerLevelNames("|", "|") +
    " sound=on|off volume=0..10 rules=match|open focus-pause=on|off fullscreen=on|off "
    "network=off|guest|host'";

/// The first line of a version 7 demo with the default choices.
const std::string VersionSevenLine = "rinkvane-demo 7 players=1 computer=normal sound=on volume=10 "
                                     "rules=match focus-pause=on fullscreen=off\n";
/// The same in version 8, which keeps the same choices and adds the controllers' input.
const std::string VersionEightLine = "rinkvane-demo 8 players=1 computer=normal sound=on volume=10 "
                                     "rules=match focus-pause=on fullscreen=off\n";
/// Version 9's, recorded by the guest of a match between two machines.
const std::string VersionNineGuestLine = "rinkvane-demo 9 players=2 computer=normal sound=on volume=10 "
                                         "rules=match focus-pause=on fullscreen=off network=guest\n";

// One row of the refusal table: a demo's whole text, first line included, and the error it must
// bring.
struct BadDemo {
    // Becomes the last part of the test's name, so googletest needs it to be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    // A std::string rather than a C string, because a row may hold a NUL byte inside its text, as
    // NulInANumber does.
    std::string text;
    std::string message; // the part of the error after "demo.txt:"
};

// Adds nothing to the googletest base; it only ties the table below to the test body.
class DemoRefusal : public ::testing::TestWithParam<BadDemo> {};

// Runs once for each row. A row passes only if the parse fails, the error matches to the last
// character and no events are left in the demo.
TEST_P(DemoRefusal, NamesTheFileLineAndFault) {
    Demo demo;
    std::string error;
    EXPECT_FALSE(demo.Parse(GetParam().text, "demo.txt", error));
    // Each message starts with the line number, so this checks the counting of lines as well as
    // the wording.
    EXPECT_EQ(error, std::string("demo.txt:") + GetParam().message);
    // Some rows, such as MoveEndsEarly and FramesOutOfOrder, have a good event before the bad
    // line. It must not remain, or a caller could play half a demo.
    EXPECT_TRUE(demo.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, DemoRefusal,
    ::testing::Values(
        BadDemo{"Empty", "", "1: empty file: " + FirstLineRule},
        BadDemo{"UnknownEventKind", "rinkvane-demo 1\n3 jump 1 1\n",
                "2: unknown event kind 'jump', expected key, button or move"},
        // Focus changes came with version 6; an older demo never holds one.
        BadDemo{"FocusBeforeVersionSix",
                "rinkvane-demo 5 players=1 computer=normal sound=on volume=10 rules=match\n3 focus 0\n",
                "2: unknown event kind 'focus', expected key, button or move"},
        BadDemo{"UnknownKindInVersionSix",
                "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on\n"
                "3 jump 1 1\n",
                "2: unknown event kind 'jump', expected key, button, move or focus"},
        BadDemo{"MenuBeforeVersionSeven",
                "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on\n"
                "3 menu up\n",
                "2: unknown event kind 'menu', expected key, button, move or focus"},
        BadDemo{"UnknownKindInVersionSeven", VersionSevenLine + "3 jump 1 1\n",
                "2: unknown event kind 'jump', expected key, button, move, focus or menu"},
        // Controllers came with version 8.
        BadDemo{"PadBeforeVersionEight", VersionSevenLine + "3 pad 0 a 1\n",
                "2: unknown event kind 'pad', expected key, button, move, focus or menu"},
        BadDemo{"UnknownKindInVersionEight", VersionEightLine + "3 jump 1 1\n",
                "2: unknown event kind 'jump', expected key, button, move, focus, menu or pad"},
        // A match between two machines came with version 9: its ends' match input.
        BadDemo{"MatchLineBeforeVersionNine", VersionEightLine + "3 match 0 key 66 1\n",
                "2: unknown event kind 'match', expected key, button, move, focus, menu or pad"},
        BadDemo{"UnknownKindInVersionNine", VersionNineGuestLine + "3 jump 1 1\n",
                "2: unknown event kind 'jump', expected key, button, move, focus, menu, pad or match"},
        BadDemo{"MatchLineThirdEnd", VersionNineGuestLine + "3 match 2 key 66 1\n",
                "2: a match line's end is 0 or 1, not '2'"},
        BadDemo{"MatchLineOfAMove", VersionNineGuestLine + "3 match 1 move 4 5\n",
                "2: a match line holds a key, button, menu or pad event, not move"},
        BadDemo{"MatchLineInAMatchLine", VersionNineGuestLine + "3 match 1 match 0 key 66 1\n",
                "2: a match line inside a match line"},
        BadDemo{"MatchLineOfABadKey", VersionNineGuestLine + "3 match 0 key 66 2\n",
                "2: the down flag must be 1 or 0, not 2"},
        BadDemo{"PadThirdSlot", VersionEightLine + "3 pad 2 a 1\n",
                "2: a controller's slot is 0 to 1, not '2'"},
        BadDemo{"PadSlotWithASign", VersionEightLine + "3 pad +0 a 1\n",
                "2: a controller's slot is 0 to 1, not '+0'"},
        BadDemo{
            "PadButtonByNumber", VersionEightLine + "3 pad 0 4 1\n",
            "2: a controller's button is a, b, x, y, back, start, leftshoulder, rightshoulder, lefttrigger, "
            "righttrigger, dpup, dpdown, dpleft, dpright or connected, not '4'"},
        BadDemo{
            "PadButtonInCapitals", VersionEightLine + "3 pad 0 A 1\n",
            "2: a controller's button is a, b, x, y, back, start, leftshoulder, rightshoulder, lefttrigger, "
            "righttrigger, dpup, dpdown, dpleft, dpright or connected, not 'A'"},
        BadDemo{"PadDownTwo", VersionEightLine + "3 pad 1 connected 2\n",
                "2: the down flag must be 1 or 0, not 2"},
        BadDemo{"PadWithoutItsFlag", VersionEightLine + "3 pad 0 a\n",
                "2: line ends early, expected '<frame> pad <slot> <button> <down>'"},
        BadDemo{"PadWithFourValues", VersionEightLine + "3 pad 0 a 1 1\n",
                "2: too many fields, expected '<frame> pad <slot> <button> <down>'"},
        BadDemo{"MenuSideways", VersionSevenLine + "3 menu sideways\n",
                "2: a menu's input is up, down, left, right, enter or pick, not 'sideways'"},
        BadDemo{"MenuPickNothing", VersionSevenLine + "3 menu pick\n",
                "2: line ends early, expected '<frame> menu <command> [<item>]'"},
        BadDemo{"MenuPickUnknown", VersionSevenLine + "3 menu pick level\n",
                "2: a menu's item is players, computer, rules, volume or start, not 'level'"},
        BadDemo{"MenuUpWithAnItem", VersionSevenLine + "3 menu up start\n",
                "2: too many fields, expected '<frame> menu <command> [<item>]'"},
        BadDemo{"FocusTwo",
                "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on\n"
                "3 focus 2\n",
                "2: a focus change is 1 or 0, not '2'"},
        BadDemo{"FocusWithTwoValues",
                "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on\n"
                "3 focus 0 1\n",
                "2: too many fields, expected '<frame> focus <has>'"},
        BadDemo{"FocusEndsEarly",
                "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on\n"
                "3 focus\n",
                "2: line ends early, expected '<frame> focus <has>'"},
        BadDemo{"KeyEndsEarly", "rinkvane-demo 1\n3 key 66\n",
                "2: line ends early, expected '<frame> key <code> <down>'"},
        BadDemo{"MoveEndsEarly", "rinkvane-demo 1\n0 key 66 1\n3 mo",
                "3: line ends early, expected '<frame> <key|button|move> <a> <b>'"},
        BadDemo{"TooManyFields", "rinkvane-demo 1\n3 key 66 1 9\n",
                "2: too many fields, expected '<frame> key <code> <down>'"},
        BadDemo{"NegativeFrame", "rinkvane-demo 1\n-3 key 66 1\n",
                "2: bad frame number '-3', expected a whole number from 0 to 4000000000"},
        BadDemo{"FramePastTheLast", "rinkvane-demo 1\n4000000001 key 66 1\n",
                "2: bad frame number '4000000001', expected a whole number from 0 to 4000000000"},
        BadDemo{"FrameNotANumber", "rinkvane-demo 1\nx key 66 1\n",
                "2: bad frame number 'x', expected a whole number from 0 to 4000000000"},
        BadDemo{"DownFlagTwo", "rinkvane-demo 1\n3 key 66 2\n", "2: the down flag must be 1 or 0, not 2"},
        BadDemo{"KeyCodePastInt", "rinkvane-demo 1\n3 key 99999999999 1\n",
                "2: '99999999999' after 'key' is not a whole number from -2147483648 to 2147483647"},
        BadDemo{"MoveNotWhole", "rinkvane-demo 1\n3 move 1.5 2\n",
                "2: '1.5' after 'move' is not a whole number from -2147483648 to 2147483647"},
        BadDemo{"ButtonFlagAWord", "rinkvane-demo 1\n3 button 0 yes\n",
                "2: 'yes' after 'button' is not a whole number from -2147483648 to 2147483647"},
        BadDemo{"LineTooLong", "rinkvane-demo 1\n0 move 1 " + std::string(5000, '2') + "\n",
                "2: line too long, more than 4096 characters"},
        BadDemo{"NulInANumber", "rinkvane-demo 1\n3 key 66\0x 1\n"s,
                "2: a NUL byte, which no event line holds"},
        BadDemo{"FramesOutOfOrder", "rinkvane-demo 1\n5 key 66 1\n\n4 key 66 0\n",
                "4: event for frame 4 comes after frame 5: events must be in frame order"},
        // Outside bytes in a token come out escaped, a long token cut.
        BadDemo{"EscapeSequenceKind", "rinkvane-demo 1\n3 \x1b[31m\xff 1 1\n",
                "2: unknown event kind '\\x1b[31m\\xff', expected key, button or move"},
        BadDemo{"ControlByteFrame", "rinkvane-demo 1\n\x8e\x01 key 66 1\n",
                "2: bad frame number '\\x8e\\x01', expected a whole number from 0 to 4000000000"},
        BadDemo{"LongTokenCut", "rinkvane-demo 1\n3 key " + std::string(60, '9') + " 1\n",
                "2: '" + std::string(40, '9') +
                    "...' after 'key' is not a whole number from -2147483648 to 2147483647"}),
    [](const ::testing::TestParamInfo<BadDemo>& info) { return info.param.name; });

// The text mixes a first line that ends in a carriage return and a newline, a comment, an empty
// line and a line of two spaces. None of these may fail the parse or add an event.
TEST(Demo, ReadsEventsInFileOrderSkippingBlanksAndComments) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Parse("rinkvane-demo 1\r\n# recorded\n\n0 key 66 1\n  \n7 button 2 0\n7 move -4 799\n"
                           "9 key 300 1\n",
                           "d", error))
        << error;
    const auto& events = demo.Events();
    // The events are at frames 0, 7, 7 and 9. Two at the same frame are in order, as only a step
    // back to an earlier frame is refused, and they keep the order of their lines: the button
    // before the move.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].frame, 0u);
    EXPECT_EQ(events[0].event.kind, InputEvent::Kind::Key);
    EXPECT_EQ(events[0].event.a, 66);
    EXPECT_EQ(events[0].event.b, 1);
    EXPECT_EQ(events[1].event.kind, InputEvent::Kind::Button);
    EXPECT_EQ(events[2].event.kind, InputEvent::Kind::Move);
    // A move's values may be negative, here -4, so the reader has to take a sign in this place.
    EXPECT_EQ(events[2].event.a, -4);
    // A code outside the key set is a valid demo line; the game ignores it.
    EXPECT_EQ(events[3].event.a, 300);
    // The frame of the last event, not the number of events, which is 4 here.
    EXPECT_EQ(demo.LastFrame(), 9u);
}

// A focus line holds a single value, which lands in the event's `a`: 1 when the window gains the
// focus and 0 when it loses it.
TEST(Demo, ReadsFocusChangesFromVersionSix) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Parse("rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match "
                           "focus-pause=on\n2 focus 1\n8 focus 0\n",
                           "d", error))
        << error;
    const auto& events = demo.Events();
    // The two event lines follow a version 6 first line. The same kind of line under version 5 is
    // refused, as the row FocusBeforeVersionSix shows.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event.kind, InputEvent::Kind::Focus);
    EXPECT_EQ(events[0].event.a, 1);
    EXPECT_EQ(events[1].frame, 8u);
    EXPECT_EQ(events[1].event.a, 0);
}

// A menu line holds words rather than numbers. The command's word becomes `a`, and for a pick the
// item's word becomes `b`.
TEST(Demo, ReadsTheMenusInputFromVersionSeven) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Parse(VersionSevenLine + "2 menu down\n2 menu enter\n8 menu pick volume\n", "d", error))
        << error;
    // The version comes from the first line as a plain number, so a caller can tell which rules
    // the demo was read by.
    EXPECT_EQ(demo.VersionRead(), 7);
    const auto& events = demo.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event.kind, InputEvent::Kind::Menu);
    EXPECT_EQ(events[0].event.a, static_cast<int>(MenuCommand::Down));
    EXPECT_EQ(events[1].event.a, static_cast<int>(MenuCommand::Enter));
    EXPECT_EQ(events[2].frame, 8u);
    EXPECT_EQ(events[2].event.a, static_cast<int>(MenuCommand::Pick));
    // Only pick takes an item. Without one it is refused as ending early, and any item after up is
    // one field too many, as the rows MenuPickNothing and MenuUpWithAnItem show.
    EXPECT_EQ(events[2].event.b, static_cast<int>(MenuItem::Volume));
}

// Each case is checked both ways: the event must give exactly this text, and the text must give
// the event back. A change to the wording on one side alone fails here. The lines go through
// ParseEvent on their own, with no first line, so kinds from different versions can share one
// table.
TEST(Demo, TheRecordersEventLinesReadBackAsTheirEvents) {
    using K = InputEvent::Kind;
    const int pick = static_cast<int>(MenuCommand::Pick);
    // Pad rows fill three values, the slot, the button and the down flag. A focus row writes only
    // its first value, so the second has to come back as 0 although the line does not show it.
    const struct {
        InputEvent event;
        const char* line;
    } cases[] = {
        {{K::Key, 66, 1}, "7 key 66 1"},
        {{K::Button, 2, 0}, "7 button 2 0"},
        {{K::Move, -4, 799}, "7 move -4 799"},
        {{K::Focus, 1, 0}, "7 focus 1"},
        {{K::Menu, static_cast<int>(MenuCommand::Left), 0}, "7 menu left"},
        {{K::Menu, pick, static_cast<int>(MenuItem::Computer)}, "7 menu pick computer"},
        {{K::Pad, 0, static_cast<int>(PadButton::LeftTrigger), 1}, "7 pad 0 lefttrigger 1"},
        {{K::Pad, 1, static_cast<int>(PadButton::DpadRight), 0}, "7 pad 1 dpright 0"},
        {{K::Pad, 1, static_cast<int>(PadButton::Connected), 1}, "7 pad 1 connected 1"},
    };
    for (const auto& c : cases) {
        // The frame passed in is 7, which is why each expected line starts with that number.
        EXPECT_EQ(Demo::EventLine(7, c.event), c.line);
        DemoEvent read;
        std::string error;
        // An assertion rather than an expectation, since the fields compared below mean nothing
        // when the line was not read. The first line that fails ends the test.
        ASSERT_TRUE(Demo::ParseEvent(c.line, read, error)) << error;
        EXPECT_EQ(read.event.kind, c.event.kind) << c.line;
        EXPECT_EQ(read.event.a, c.event.a) << c.line;
        EXPECT_EQ(read.event.b, c.event.b) << c.line;
        // Compared for all kinds, so a kind that has no third value must leave it as the written
        // event had it.
        EXPECT_EQ(read.event.c, c.event.c) << c.line;
    }
}

// In a match between two machines the input of either end is recorded with the end it came from.
// The line puts `match` and the end, 0 or 1, between the frame and the event's usual text, so the
// event itself is written and read just as it is alone.
TEST(Demo, AnEndsMatchInputReadsBackWithItsEnd) {
    using K = InputEvent::Kind;
    // A side of -1 means the event belongs to no end. The last row shows it: the same key event as
    // in the first row comes out as a plain key line without the match words.
    const struct {
        InputEvent event;
        int side;
        const char* line;
    } cases[] = {
        {{K::Key, 81, 1}, 0, "7 match 0 key 81 1"},
        {{K::Button, 2, 0}, 1, "7 match 1 button 2 0"},
        {{K::Menu, static_cast<int>(MenuCommand::Enter), 0}, 0, "7 match 0 menu enter"},
        {{K::Pad, 0, static_cast<int>(PadButton::RightShoulder), 1}, 1, "7 match 1 pad 0 rightshoulder 1"},
        {{K::Key, 81, 1}, -1, "7 key 81 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Demo::EventLine(7, c.event, c.side), c.line);
        DemoEvent read;
        std::string error;
        ASSERT_TRUE(Demo::ParseEvent(c.line, read, error)) << error;
        // Covers both directions of the mark: a match line must give its end, and a plain line
        // must give -1 rather than end 0.
        EXPECT_EQ(read.side, c.side) << c.line;
        EXPECT_EQ(read.event.kind, c.event.kind) << c.line;
        EXPECT_EQ(read.event.a, c.event.a) << c.line;
        EXPECT_EQ(read.event.b, c.event.b) << c.line;
        EXPECT_EQ(read.event.c, c.event.c) << c.line;
    }
}

// Builds one line for each button from the shared word table, so a button added there is tested
// without a change here. The whole text is then parsed as one demo and each event is written out
// again.
TEST(Demo, ReadsAndWritesEveryControllerButtonFromVersionEight) {
    // Every button by its word, in both slots, down and up, among an older kind's line.
    std::vector<std::string> lines;
    // The button's number is also its frame, which keeps the lines in frame order. The slot
    // alternates, and the flag is 0 for each third button and 1 for the others. Button 3, for
    // example, gives frame 3, slot 1, its word and the flag 0.
    for (int button = 0; button < PadButtonCount; ++button)
        lines.push_back(std::to_string(button) + " pad " + std::to_string(button % PadSlots) + " " +
                        PadButtonWords[button] + " " + (button % 3 == 0 ? "0" : "1"));
    // The key event shares frame 0 with the first button's line, which the order of frames allows.
    std::string text = VersionEightLine + "0 key 66 1\n";
    for (const std::string& line : lines)
        text += line + "\n";
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Parse(text, "d", error)) << error;
    EXPECT_EQ(demo.VersionRead(), 8);
    const auto& events = demo.Events();
    // One key event and then one event for each button.
    ASSERT_EQ(events.size(), 1u + PadButtonCount);
    for (int button = 0; button < PadButtonCount; ++button) {
        // Skips the key event, so that event 1 is button 0's.
        const DemoEvent& read = events[1 + button];
        EXPECT_EQ(read.event.kind, InputEvent::Kind::Pad) << lines[button];
        EXPECT_EQ(read.event.a, button % PadSlots) << lines[button];
        EXPECT_EQ(read.event.b, button) << lines[button];
        EXPECT_EQ(read.event.c, button % 3 == 0 ? 0 : 1) << lines[button];
        // Writes the event again from what was read, which must give the very line that went in.
        EXPECT_EQ(Demo::EventLine(read.frame, read.event), lines[button]);
    }
}

// A file that cannot be opened has no line to blame, so the error holds the path and the reason
// but no line number.
TEST(Demo, MissingFileIsNamed) {
    Demo demo;
    std::string error;
    EXPECT_FALSE(demo.Load("/nonexistent/demo.txt", error));
    // The last part is the system's own text for a missing file, so this comparison relies on the
    // usual English wording.
    EXPECT_EQ(error, "/nonexistent/demo.txt: cannot open demo file: No such file or directory");
}

/// A first line, and the choices it keeps; refused when `good` is false.
struct FirstLine {
    // Ends the test's name, under the same googletest rules as the names in the refusal table.
    const char* name;
    // A std::string so that the rows with a NUL byte keep what follows it. It has no line end,
    // which the test adds.
    std::string line;
    bool good;
    // Compared only when the line is accepted, so the refused rows leave it as an empty pair of
    // braces.
    DemoChoices choices;
};

// Ties the table of first lines to the one test body below, which handles both accepted and
// refused rows.
class DemoFirstLine : public ::testing::TestWithParam<FirstLine> {};

// The same Demo reads two texts in a row, first a good one and then the row's. That shows that a
// second Parse starts afresh instead of adding to the first.
TEST_P(DemoFirstLine, KeepsItsChoicesOrIsRefused) {
    const FirstLine& c = GetParam();
    Demo demo;
    std::string error;
    // A demo read before, with other choices, leaves nothing behind.
    ASSERT_TRUE(demo.Parse("rinkvane-demo 3 players=2 computer=easy sound=off volume=0\n", "d", error));
    // The row's line is followed by one good event. An accepted line must then give exactly one
    // event, and a refused one can only fail on its own account.
    const bool read = demo.Parse(c.line + "\n3 key 71 1\n", "demo.txt", error);
    if (!c.good) {
        EXPECT_FALSE(read);
        // Any fault in the first line brings the same message with the full rule, whichever part
        // of the line was wrong. Only an empty file has its own wording, tested in the refusal
        // table.
        EXPECT_EQ(error, "demo.txt:1: not a demo file: " + FirstLineRule);
        return;
    }
    ASSERT_TRUE(read) << error;
    // The demo read first had two players, the easy level and the sound off. A choice the new line
    // does not name must come back as its default and not as one of those.
    EXPECT_TRUE(demo.Choices() == c.choices);
    EXPECT_EQ(demo.Events().size(), 1u);
}

// What a version 1 demo stands for, since its first line names no choices at all. The members are
// also the values that the shorter lists below fall back to.
const DemoChoices Defaults;
// The values follow the order of the first line: two players, level, sound and volume, then rules,
// focus pause, full screen and network. A list may stop early, and the rest then keep their
// defaults.
const DemoChoices TwoHard{true, ComputerLevel::Hard, true, LoudestVolume};
// Stops after the volume. The header test below shows what the others then are: open rules, and
// focus pause, full screen and network all off.
const DemoChoices QuietOff{false, ComputerLevel::Easy, false, 3};
const DemoChoices TwoHardMatch{true, ComputerLevel::Hard, true, LoudestVolume, RuleSet::Match};
// A level that demos before version 5 cannot name. It is used in the header test, where the writer
// has to choose a version that can.
const DemoChoices ExpertMatch{false, ComputerLevel::Expert, true, LoudestVolume, RuleSet::Match};
const DemoChoices TwoHardMatchPlaysOn{true, ComputerLevel::Hard, true, LoudestVolume, RuleSet::Match, false};
const DemoChoices TwoHardMatchFullScreen{
    true, ComputerLevel::Hard, true, LoudestVolume, RuleSet::Match, false, true};
// The last value is the end this machine played, and 0 is the guest, as the row VersionNineGuest
// requires.
const DemoChoices TwoHardMatchFullScreenGuest{
    true, ComputerLevel::Hard, true, LoudestVolume, RuleSet::Match, false, true, 0};

// A first line has to match its version exactly: all of that version's choices, in their order,
// and nothing more. So version 2 is refused with a sound choice and version 3 without one. Numbers
// are strict as well: volumes 11, -1 and 03 are refused, as is version 03, while volume 0 with the
// sound on is accepted. Comments are skipped only after the first line, so CommentFirst fails. The
// literals with an `s` suffix keep their NUL bytes, and a reader that stopped there would take a
// bad line for a good one.
INSTANTIATE_TEST_SUITE_P(
    Versions, DemoFirstLine,
    ::testing::Values(
        // Versions 1 and 2 play with the sound on at full volume, as they did, and
        // versions before 4 by open rules.
        FirstLine{"VersionOne", "rinkvane-demo 1", true, Defaults},
        FirstLine{"VersionTwo", "rinkvane-demo 2 players=2 computer=hard", true, TwoHard},
        FirstLine{"VersionTwoCarriageReturn", "rinkvane-demo 2 players=2 computer=hard\r", true, TwoHard},
        FirstLine{"VersionThree", "rinkvane-demo 3 players=1 computer=easy sound=off volume=3", true,
                  QuietOff},
        FirstLine{"VersionThreeLoudest", "rinkvane-demo 3 players=2 computer=hard sound=on volume=10", true,
                  TwoHard},
        FirstLine{"VersionThreeSilentButOn", "rinkvane-demo 3 players=1 computer=normal sound=on volume=0",
                  true, DemoChoices{false, ComputerLevel::Normal, true, 0}},
        FirstLine{"VersionOneWithChoices", "rinkvane-demo 1 players=1 computer=normal", false, {}},
        FirstLine{"VersionTwoWithoutChoices", "rinkvane-demo 2", false, {}},
        FirstLine{"VersionTwoWithTheSound",
                  "rinkvane-demo 2 players=1 computer=normal sound=on volume=10",
                  false,
                  {}},
        FirstLine{"VersionThreeWithoutTheSound", "rinkvane-demo 3 players=1 computer=normal", false, {}},
        FirstLine{
            "VersionThreeWithoutTheVolume", "rinkvane-demo 3 players=1 computer=normal sound=on", false, {}},
        FirstLine{"VersionFourMatch",
                  "rinkvane-demo 4 players=2 computer=hard sound=on volume=10 rules=match", true,
                  TwoHardMatch},
        FirstLine{"VersionFourOpen", "rinkvane-demo 4 players=1 computer=easy sound=off volume=3 rules=open",
                  true, QuietOff},
        FirstLine{"VersionFourWithoutTheRules",
                  "rinkvane-demo 4 players=1 computer=normal sound=on volume=10",
                  false,
                  {}},
        FirstLine{"VersionThreeWithTheRules",
                  "rinkvane-demo 3 players=1 computer=normal sound=on volume=10 rules=open",
                  false,
                  {}},
        FirstLine{"UnknownRules",
                  "rinkvane-demo 4 players=1 computer=normal sound=on volume=10 rules=Match",
                  false,
                  {}},
        // Version 5 keeps what 4 does; its `computer=` may name levels the game gains.
        FirstLine{"VersionFive", "rinkvane-demo 5 players=2 computer=hard sound=on volume=10 rules=match",
                  true, TwoHardMatch},
        FirstLine{"VersionFiveWithoutTheRules",
                  "rinkvane-demo 5 players=1 computer=normal sound=on volume=10",
                  false,
                  {}},
        // Version 6 keeps whether the window losing the focus pauses.
        FirstLine{"VersionSix",
                  "rinkvane-demo 6 players=2 computer=hard sound=on volume=10 rules=match focus-pause=off",
                  true, TwoHardMatchPlaysOn},
        FirstLine{"VersionSixWithoutTheFocusChoice",
                  "rinkvane-demo 6 players=1 computer=normal sound=on volume=10 rules=match",
                  false,
                  {}},
        // Version 7 keeps whether the run started full screen.
        FirstLine{"VersionSeven",
                  "rinkvane-demo 7 players=2 computer=hard sound=on volume=10 rules=match focus-pause=off "
                  "fullscreen=on",
                  true, TwoHardMatchFullScreen},
        FirstLine{"VersionSevenWithoutFullScreen",
                  "rinkvane-demo 7 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on",
                  false,
                  {}},
        // Version 8 keeps what 7 does; its events may be a controller's.
        FirstLine{"VersionEight",
                  "rinkvane-demo 8 players=2 computer=hard sound=on volume=10 rules=match focus-pause=off "
                  "fullscreen=on",
                  true, TwoHardMatchFullScreen},
        FirstLine{"VersionEightWithoutFullScreen",
                  "rinkvane-demo 8 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on",
                  false,
                  {}},
        // Version 9 keeps what 8 does, and whether it was a match between two machines.
        FirstLine{"VersionNineGuest",
                  "rinkvane-demo 9 players=2 computer=hard sound=on volume=10 rules=match focus-pause=off "
                  "fullscreen=on network=guest",
                  true, TwoHardMatchFullScreenGuest},
        FirstLine{"VersionNineWithoutTheNetwork",
                  "rinkvane-demo 9 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on "
                  "fullscreen=off",
                  false,
                  {}},
        FirstLine{"VersionNineOfAnotherEnd",
                  "rinkvane-demo 9 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on "
                  "fullscreen=off network=left",
                  false,
                  {}},
        FirstLine{"VersionTen",
                  "rinkvane-demo 10 players=1 computer=normal sound=on volume=10 rules=match focus-pause=on "
                  "fullscreen=off network=off",
                  false,
                  {}},
        FirstLine{"VersionWithALeadingZero",
                  "rinkvane-demo 03 players=1 computer=normal sound=on volume=10",
                  false,
                  {}},
        FirstLine{"AnotherFormat", "rinkvane-demos 1", false, {}},
        FirstLine{"ThreePlayers", "rinkvane-demo 2 players=3 computer=normal", false, {}},
        FirstLine{"UnknownLevel", "rinkvane-demo 2 players=1 computer=medium", false, {}},
        FirstLine{"LevelOutOfOrder", "rinkvane-demo 2 computer=hard players=1", false, {}},
        FirstLine{
            "VolumeBeforeSound", "rinkvane-demo 3 players=1 computer=hard volume=3 sound=on", false, {}},
        FirstLine{"SoundYes", "rinkvane-demo 3 players=1 computer=hard sound=yes volume=3", false, {}},
        FirstLine{"VolumeEleven", "rinkvane-demo 3 players=1 computer=hard sound=on volume=11", false, {}},
        FirstLine{"VolumeBelowZero", "rinkvane-demo 3 players=1 computer=hard sound=on volume=-1", false, {}},
        FirstLine{"VolumeWithALeadingZero",
                  "rinkvane-demo 3 players=1 computer=hard sound=on volume=03",
                  false,
                  {}},
        FirstLine{"VolumeEmpty", "rinkvane-demo 3 players=1 computer=hard sound=on volume=", false, {}},
        FirstLine{"KeyWithoutItsValue", "rinkvane-demo 2 players 1 computer=hard", false, {}},
        FirstLine{"ChoicesRunOn", "rinkvane-demo 3 players=1 computer=hard sound=on volume=3 x", false, {}},
        FirstLine{"CommentFirst", "# comment first\nrinkvane-demo 1", false, {}},
        // A NUL byte anywhere in the first line, where a C string would end.
        FirstLine{"NulAfterTheLevel", "rinkvane-demo 2 players=1 computer=hard\0junk"s, false, {}},
        FirstLine{
            "NulAfterTheVolume", "rinkvane-demo 3 players=1 computer=hard sound=on volume=3\0"s, false, {}},
        FirstLine{"NulAfterVersionOne", "rinkvane-demo 1\0"s, false, {}},
        FirstLine{"NulInTheFirstWord", "rinkvane-demo\0 1"s, false, {}}),
    [](const ::testing::TestParamInfo<FirstLine>& info) { return info.param.name; });

// Tries each level the game has with versions 2, 4 and 5, on either side of the change. The three
// old levels must be read in all of them, and any other level only from version 5.
TEST(Demo, AnOlderVersionNamesOnlyTheLevelsItsGameHad) {
    // A demo before version 5 was played against one of these three; a level the game
    // gained later would replay it against rules it never met.
    const std::string olderLevels[] = {"easy", "normal", "hard"};
    // Goes by the game's own count of levels, so one added later is covered here. It must not be
    // added to the list of older levels.
    for (int i = 0; i < ComputerLevelCount; ++i) {
        const std::string name = ComputerLevelName(static_cast<ComputerLevel>(i));
        // Looks the name up in the fixed list instead of comparing the level's number, so the
        // order of the levels does not matter.
        const bool older =
            std::find(std::begin(olderLevels), std::end(olderLevels), name) != std::end(olderLevels);
        for (int version : {2, 4, 5}) {
            std::string line = "rinkvane-demo " + std::to_string(version) + " players=1 computer=" + name;
            // Each version gets just the choices it requires. Version 2 stops after the computer's
            // level, while 4 and 5 also take the sound, the volume and the rules. Otherwise the
            // line would be refused for its form and the level would not be tested.
            if (version >= 3)
                line += " sound=on volume=10";
            if (version >= 4)
                line += " rules=match";
            Demo demo;
            std::string error;
            // For a level outside the three this expects false, false and true for versions 2, 4
            // and 5. For an older level it expects true each time.
            EXPECT_EQ(demo.Parse(line + "\n", "demo.txt", error), older || version >= 5) << line;
        }
    }
}

// The fixed text is checked first, since a round trip alone would also pass if writer and reader
// shared the same mistake. The header is version 9 although these choices also fit an older one.
TEST(Demo, TheRecordersFirstLineReadsBackAsItsChoices) {
    EXPECT_EQ(Demo::HeaderOf(QuietOff), "rinkvane-demo 9 players=1 computer=easy sound=off volume=3 "
                                        "rules=open focus-pause=off fullscreen=off network=off");
    // Includes choices with members left at their defaults. The header writes out all of them, so
    // the defaults have to survive the trip as well.
    for (const DemoChoices& choices :
         {Defaults, TwoHard, QuietOff, TwoHardMatch, ExpertMatch, TwoHardMatchPlaysOn, TwoHardMatchFullScreen,
          TwoHardMatchFullScreenGuest}) {
        Demo demo;
        std::string error;
        // HeaderOf gives the line without its end, so the newline is added here. No events follow,
        // and a demo of only a first line is still a good one.
        ASSERT_TRUE(demo.Parse(Demo::HeaderOf(choices) + "\n", "demo.txt", error)) << error;
        EXPECT_TRUE(demo.Choices() == choices) << Demo::HeaderOf(choices);
    }
}

} // namespace
