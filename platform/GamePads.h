#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "InputEvent.h"

class InputQueue;

/// Game controllers through SDL's game controller layer, whose database maps the
/// buttons of every known pad to one common layout. SDL is started for controllers
/// alone: the window, its keyboard and its mouse stay the window system's. Each
/// controller takes a slot (InputEvent.h); its buttons, triggers and plugging in or out
/// become Pad events, queued as the window's keys are.
class GamePads {
public:
    /// A trigger counts as pressed once pulled past PressAt and as released once let
    /// back under ReleaseAt, of SDL's 0 to 32767, so a trigger resting near one value
    /// does not chatter.
    static constexpr int PressAt = 16384;
    static constexpr int ReleaseAt = 8192;

    GamePads() = default;
    /// Closes the controllers and SDL.
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    /// Starts SDL's controller layer; the controllers already plugged in arrive as
    /// Connected events at the next Poll. false, told once on stderr, when SDL cannot
    /// start: the game goes on without controllers.
    bool Open();
    /// Open on a thread of its own, so that a start does not wait for SDL (a few
    /// milliseconds, tens in the sanitized build): Poll takes nothing until it is done,
    /// and tells then what failed.
    void OpenInBackground();
    /// Whether the machine has input devices at all, where a controller could be: on a
    /// desktop always, in a bare container or a test machine none, and there starting
    /// SDL would cost every windowed start for nothing. A stat or two.
    static bool InputDevicesPresent();
    /// Takes what the controllers did since the last call into `queue`.
    void Poll(InputQueue& queue);

private:
    /// SDL's instance id of each slot's controller; NoController for a free slot.
    static constexpr std::int32_t NoController = -1;
    struct Slot {
        std::int32_t id = NoController;
        bool triggerDown[2] = {};
    };

    /// The slot of a controller's instance id; -1 for none.
    int SlotOf(std::int32_t id) const;
    void Plug(int deviceIndex, InputQueue& queue);
    void Unplug(std::int32_t id, InputQueue& queue);
    void Trigger(int slot, int trigger, int value, InputQueue& queue);
    void Close(Slot& slot);
    /// `slot` given to the controller `id` (NoController: freed), its triggers let go.
    static void Assign(Slot& slot, std::int32_t id);

    /// Open, on its own thread; its failure, for the caller's thread to tell.
    bool OpenQuietly();

    Slot m_slots[PadSlots];
    bool m_open = false;
    std::thread m_opener;
    /// The opener has finished: m_open and m_error are its to write until then.
    std::atomic<bool> m_openerDone{false};
    char m_error[256] = "";
};
