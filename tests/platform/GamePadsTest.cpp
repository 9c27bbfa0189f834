// The controller layer driven through SDL's virtual controllers: what a pad does
// reaches the queue as the game's Pad events, and nothing else does.

#include "GamePads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "InputQueue.h"

namespace {

/// A virtual controller, plugged in while it lives unless pulled out first.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        // Zeroing leaves the descriptor's optional callbacks unset; SDL then checks the version
        // field before it accepts the descriptor.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Covering every controller axis and button lets Button and Trigger pass the controller
        // enums straight through as joystick indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // A device index can shift as joysticks come and go, so it is used at once to open the
        // joystick, and the handle serves from then on.
        m_joystick = SDL_JoystickOpen(index);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
        // A virtual axis starts at its middle, a trigger pulled halfway: let go.
        Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        // A pull of 0 becomes the axis value -32768, and a full pull of 32767 becomes 32766, which
        // still fits 16 bits.
        Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    ~VirtualPad() { Unplug(); }
    // A copy would close and detach the same joystick a second time.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Sets the virtual device's state; the change is seen at the next joystick update, so tests
    // look for it through Taken.
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    /// The trigger at `pull` of the controller's 0 to 32767.
    void Trigger(SDL_GameControllerAxis axis, int pull) {
        // The virtual axis spans -32768 to 32767; a trigger reads its whole span as 0 to 32767.
        SDL_JoystickSetVirtualAxis(m_joystick, axis, static_cast<Sint16>(pull * 2 - 32768));
    }
    void Unplug() {
        if (m_joystick == nullptr)
            return;
        // The id has to be read before closing, as the handle is invalid afterwards.
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        // Marks the pad as pulled out, so the destructor's call after an explicit Unplug does
        // nothing.
        m_joystick = nullptr;
        // Detaching takes a device index, which may have changed since attaching, so the device is
        // found again by its instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick* m_joystick = nullptr;
};

using Events = std::vector<std::string>;

/// The queued events as "slot button down", PadButtonWords naming the button.
std::vector<std::string> Taken(GamePads& pads) {
    // A new queue for each call, so the result holds just what this poll delivered, and a second
    // call shows only later changes.
    InputQueue queue;
    pads.Poll(queue);
    std::vector<std::string> taken;
    InputEvent event;
    while (queue.Pop(event)) {
        EXPECT_EQ(event.kind, InputEvent::Kind::Pad);
        taken.push_back(std::to_string(event.a) + " " + PadButtonWords[event.b] + " " +
                        std::to_string(event.c));
    }
    return taken;
}

/// No real controller of the machine's may take part.
void LeaveTheMachinesControllersOut() {
    // SDL reads both settings as its joystick subsystem starts, so this has to run before Open or
    // OpenInBackground.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
}

class GamePadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LeaveTheMachinesControllersOut();
        // A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(pads.Open());
        // Throws away whatever opening queued, so each test starts with nothing pending.
        Taken(pads);
    }
    GamePads pads;
};

TEST(GamePadsInTheBackground, TakeNothingUntilSDLIsUpThenThePadsPluggedIn) {
    LeaveTheMachinesControllersOut();
    GamePads pads;
    pads.OpenInBackground();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && std::chrono::steady_clock::now() < deadline) {
        // SDL may come up between the loop's check and this poll; the result is still empty, as no
        // pad is plugged in yet.
        EXPECT_EQ(Taken(pads), Events{});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "SDL never came up";
    // Created only now because attaching a virtual joystick needs SDL's joystick subsystem to be
    // running.
    VirtualPad pad;
    Events taken;
    // The pad may take more than one poll to appear. The deadline is shared with the first wait,
    // so both together get ten seconds.
    while (taken.empty() && std::chrono::steady_clock::now() < deadline) {
        taken = Taken(pads);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(taken, Events{"0 connected 1"});
}

TEST_F(GamePadsTest, ButtonsAndTriggersOfAPadInItsSlot) {
    VirtualPad pad;
    EXPECT_EQ(Taken(pads), Events{"0 connected 1"});
    // The rows are steps of one sequence, not independent cases: each starts from the state the
    // previous one left. The trigger rows walk through its two thresholds: it goes down past
    // PressAt and comes up only under ReleaseAt, so pulls in between change nothing in either
    // state.
    const struct {
        const char* what;
        SDL_GameControllerButton button; // SDL_CONTROLLER_BUTTON_INVALID: the left trigger
        int value;                       // down, or the trigger's pull
        Events expected;
    } cases[] = {
        {"A down", SDL_CONTROLLER_BUTTON_A, 1, {"0 a 1"}},
        {"A up", SDL_CONTROLLER_BUTTON_A, 0, {"0 a 0"}},
        {"start", SDL_CONTROLLER_BUTTON_START, 1, {"0 start 1"}},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, {"0 rightshoulder 1"}},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, {"0 dpleft 1"}},
        {"the guide button is no button of ours", SDL_CONTROLLER_BUTTON_GUIDE, 1, {}},
        {"the left stick's click neither", SDL_CONTROLLER_BUTTON_LEFTSTICK, 1, {}},
        {"trigger noise under the press", SDL_CONTROLLER_BUTTON_INVALID, GamePads::PressAt - 2000, {}},
        {"trigger past the press",
         SDL_CONTROLLER_BUTTON_INVALID,
         GamePads::PressAt + 2000,
         {"0 lefttrigger 1"}},
        {"trigger let back, above the release",
         SDL_CONTROLLER_BUTTON_INVALID,
         GamePads::ReleaseAt + 2000,
         {}},
        {"trigger pulled again, still down", SDL_CONTROLLER_BUTTON_INVALID, 32767, {}},
        {"trigger under the release",
         SDL_CONTROLLER_BUTTON_INVALID,
         GamePads::ReleaseAt - 2000,
         {"0 lefttrigger 0"}},
        {"trigger between the two, still up", SDL_CONTROLLER_BUTTON_INVALID, GamePads::PressAt - 2000, {}},
    };
    for (const auto& c : cases) {
        if (c.button == SDL_CONTROLLER_BUTTON_INVALID)
            pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, c.value);
        else
            pad.Button(c.button, c.value != 0);
        EXPECT_EQ(Taken(pads), c.expected) << c.what;
    }
}

TEST_F(GamePadsTest, PadsKeepTheirSlotsANewOneTakesTheLowestFreeAndAThirdIsIgnored) {
    VirtualPad first;
    VirtualPad second;
    EXPECT_EQ(Taken(pads), (Events{"0 connected 1", "1 connected 1"}));
    {
        // Lives in its own block, so its destructor unplugs it at the closing brace.
        VirtualPad third;
        EXPECT_EQ(Taken(pads), Events{}) << "a third pad";
        third.Button(SDL_CONTROLLER_BUTTON_A, true);
        EXPECT_EQ(Taken(pads), Events{}) << "a third pad's button";
    }
    EXPECT_EQ(Taken(pads), Events{}) << "the third pad pulled out";

    second.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_EQ(Taken(pads), Events{"1 leftshoulder 1"});
    second.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(Taken(pads), Events{"1 righttrigger 1"});

    // Frees slot 0 while slot 1 stays taken, the gap the replacement has to fill.
    first.Unplug();
    EXPECT_EQ(Taken(pads), Events{"0 connected 0"});
    second.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(Taken(pads), Events{"1 b 1"}) << "the second keeps its slot";

    VirtualPad replacement;
    EXPECT_EQ(Taken(pads), Events{"0 connected 1"}) << "a new pad takes the free first slot";
    replacement.Button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Taken(pads), Events{"0 x 1"});
    // SDL lets go of what a pad held as it goes: released here, the pull alone is left.
    second.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    second.Button(SDL_CONTROLLER_BUTTON_B, false);
    second.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    // Only the number is checked, two buttons and a trigger, so the order of releases within one
    // poll is left open.
    EXPECT_EQ(Taken(pads).size(), 3u);
    second.Unplug();
    EXPECT_EQ(Taken(pads), Events{"1 connected 0"});
}

} // namespace
