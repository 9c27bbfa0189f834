#include <gtest/gtest.h>

#include <string>

#include "Demo.h"

namespace {

struct BadDemo {
    const char* name;
    std::string text;
    std::string message; // the part of the error after "demo.txt:"
};

class DemoRefusal : public ::testing::TestWithParam<BadDemo> {};

TEST_P(DemoRefusal, NamesTheFileLineAndFault) {
    Demo demo;
    std::string error;
    EXPECT_FALSE(demo.Parse(GetParam().text, "demo.txt", error));
    EXPECT_EQ(error, std::string("demo.txt:") + GetParam().message);
    EXPECT_TRUE(demo.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, DemoRefusal,
    ::testing::Values(
        BadDemo{"Empty", "", "1: empty file, expected the first line 'rinkvane-demo 1'"},
        BadDemo{"VersionTwoWithoutChoices", "rinkvane-demo 2\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or "
                "'rinkvane-demo 2 players=1|2 computer=easy|normal|hard'"},
        BadDemo{"VersionThree", "rinkvane-demo 3 players=1 computer=normal\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or 'rinkvane-demo 2 "
                "players=1|2 computer=easy|normal|hard'"},
        BadDemo{"ThreePlayers", "rinkvane-demo 2 players=3 computer=normal\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or 'rinkvane-demo 2 "
                "players=1|2 computer=easy|normal|hard'"},
        BadDemo{"UnknownLevel", "rinkvane-demo 2 players=1 computer=medium\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or 'rinkvane-demo 2 "
                "players=1|2 computer=easy|normal|hard'"},
        BadDemo{"ChoicesOutOfOrder", "rinkvane-demo 2 computer=hard players=1\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or 'rinkvane-demo 2 "
                "players=1|2 computer=easy|normal|hard'"},
        BadDemo{"ChoicesRunOn", "rinkvane-demo 2 players=1 computer=hard x\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or 'rinkvane-demo 2 "
                "players=1|2 computer=easy|normal|hard'"},
        BadDemo{"CommentFirst", "# comment first\nrinkvane-demo 1\n",
                "1: not a demo file: the first line must be 'rinkvane-demo 1' or 'rinkvane-demo 2 "
                "players=1|2 computer=easy|normal|hard'"},
        BadDemo{"UnknownEventKind", "rinkvane-demo 1\n3 jump 1 1\n",
                "2: unknown event kind 'jump', expected key, button or move"},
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

TEST(Demo, ReadsEventsInFileOrderSkippingBlanksAndComments) {
    Demo demo;
    std::string error;
    ASSERT_TRUE(demo.Parse("rinkvane-demo 1\r\n# recorded\n\n0 key 66 1\n  \n7 button 2 0\n7 move -4 799\n"
                           "9 key 300 1\n",
                           "d", error))
        << error;
    const auto& events = demo.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].frame, 0u);
    EXPECT_EQ(events[0].event.kind, InputEvent::Kind::Key);
    EXPECT_EQ(events[0].event.a, 66);
    EXPECT_EQ(events[0].event.b, 1);
    EXPECT_EQ(events[1].event.kind, InputEvent::Kind::Button);
    EXPECT_EQ(events[2].event.kind, InputEvent::Kind::Move);
    EXPECT_EQ(events[2].event.a, -4);
    // A code outside the key set is a valid demo line; the game ignores it.
    EXPECT_EQ(events[3].event.a, 300);
    EXPECT_EQ(demo.LastFrame(), 9u);
}

TEST(Demo, MissingFileIsNamed) {
    Demo demo;
    std::string error;
    EXPECT_FALSE(demo.Load("/nonexistent/demo.txt", error));
    EXPECT_EQ(error, "/nonexistent/demo.txt: cannot open demo file: No such file or directory");
}

TEST(Demo, KeepsTheChoicesOfItsFirstLineAndVersionOneHasTheDefaults) {
    struct Case {
        const char* header;
        bool twoPlayers;
        ComputerLevel level;
    };
    for (const Case& c : {Case{"rinkvane-demo 1", false, ComputerLevel::Normal},
                          Case{"rinkvane-demo 2 players=2 computer=hard", true, ComputerLevel::Hard},
                          Case{"rinkvane-demo 2 players=1 computer=easy\r", false, ComputerLevel::Easy}}) {
        Demo demo;
        std::string error;
        ASSERT_TRUE(demo.Parse(std::string(c.header) + "\n3 key 71 1\n", "demo.txt", error)) << error;
        EXPECT_EQ(demo.Choices().twoPlayers, c.twoPlayers) << c.header;
        EXPECT_EQ(demo.Choices().computerLevel, c.level) << c.header;
        EXPECT_EQ(demo.Events().size(), 1u);
    }
    const DemoChoices written{true, ComputerLevel::Easy};
    EXPECT_EQ(Demo::HeaderOf(written), "rinkvane-demo 2 players=2 computer=easy");
    Demo again;
    std::string error;
    ASSERT_TRUE(again.Parse(Demo::HeaderOf(written) + "\n", "demo.txt", error)) << error;
    EXPECT_TRUE(again.Choices().twoPlayers);
    EXPECT_EQ(again.Choices().computerLevel, ComputerLevel::Easy);
    // A later parse of a version 1 demo forgets the earlier choices.
    ASSERT_TRUE(again.Parse("rinkvane-demo 1\n", "demo.txt", error));
    EXPECT_FALSE(again.Choices().twoPlayers);
}

} // namespace
