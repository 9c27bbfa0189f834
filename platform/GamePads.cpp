#include "GamePads.h"

#include <unistd.h>

#include <SDL.h>

#include <cstdio>

#include "InputQueue.h"
#include "Report.h"

namespace {

void Push(InputQueue& queue, int slot, PadButton button, bool down) {
    InputEvent event;
    event.kind = InputEvent::Kind::Pad;
    event.a = slot;
    event.b = static_cast<int>(button);
    event.c = down ? 1 : 0;
    queue.Push(event);
}

/// The pad's button of SDL's; false for one we have no use for (the guide button,
/// the sticks' clicks, the extra paddles).
bool ButtonOf(int sdlButton, PadButton& button) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
        button = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        button = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        button = PadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        button = PadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        button = PadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        button = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        button = PadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        button = PadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        button = PadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        button = PadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        button = PadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        button = PadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

} // namespace

GamePads::~GamePads() {
    if (m_opener.joinable())
        m_opener.join();
    if (!m_open)
        return;
    for (Slot& slot : m_slots)
        Close(slot);
    SDL_Quit();
}

bool GamePads::Open() {
    if (!OpenQuietly()) {
        ReportError("%s", m_error);
        return false;
    }
    return true;
}

bool GamePads::InputDevicesPresent() {
    // Evdev's folder, or a raw HID device SDL could read a controller from.
    return access("/dev/input", F_OK) == 0 || access("/dev/hidraw0", F_OK) == 0;
}

void GamePads::OpenInBackground() {
    if (m_open || m_opener.joinable())
        return;
    m_opener = std::thread([this] {
        OpenQuietly();
        m_openerDone.store(true, std::memory_order_release);
    });
}

bool GamePads::OpenQuietly() {
    if (m_open)
        return true;
    // SDL would take SIGINT and SIGTERM for a quit event no one reads. It has no window
    // of ours to tell it the focus, so it must not hold the controllers back for one:
    // the game's own focus rule decides what a lost focus does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        std::snprintf(m_error, sizeof m_error, "game controllers are not available: %s", SDL_GetError());
        return false;
    }
    m_open = true;
    return true;
}

int GamePads::SlotOf(std::int32_t id) const {
    for (int i = 0; i < PadSlots; ++i)
        if (m_slots[i].id != NoController && m_slots[i].id == id)
            return i;
    return -1;
}

void GamePads::Plug(int deviceIndex, InputQueue& queue) {
    // SDL may tell of one controller twice: as it starts, and as it first sees the device.
    if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0)
        return;
    for (int i = 0; i < PadSlots; ++i) {
        if (m_slots[i].id != NoController)
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (controller == nullptr) {
            ReportError("a game controller could not be opened: %s", SDL_GetError());
            return;
        }
        Assign(m_slots[i], SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)));
        Push(queue, i, PadButton::Connected, true);
        return;
    }
    // Every slot is taken: the controller is left unopened and plays no part.
}

void GamePads::Unplug(std::int32_t id, InputQueue& queue) {
    const int slot = SlotOf(id);
    if (slot < 0)
        return;
    Close(m_slots[slot]);
    Push(queue, slot, PadButton::Connected, false);
}

void GamePads::Close(Slot& slot) {
    if (slot.id == NoController)
        return;
    if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(slot.id))
        SDL_GameControllerClose(controller);
    Assign(slot, NoController);
}

void GamePads::Assign(Slot& slot, std::int32_t id) {
    // Field by field: GCC's sanitized build misreads a whole new Slot as overflowing `id`.
    slot.id = id;
    slot.triggerDown[0] = false;
    slot.triggerDown[1] = false;
}

void GamePads::Trigger(int slot, int trigger, int value, InputQueue& queue) {
    bool& down = m_slots[slot].triggerDown[trigger];
    const bool now = down ? value > ReleaseAt : value >= PressAt;
    if (now == down)
        return;
    down = now;
    Push(queue, slot, trigger == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger, now);
}

void GamePads::Poll(InputQueue& queue) {
    if (m_opener.joinable()) {
        if (!m_openerDone.load(std::memory_order_acquire))
            return;
        m_opener.join();
        if (!m_open)
            ReportError("%s", m_error);
    }
    if (!m_open)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Plug(event.cdevice.which, queue);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Unplug(event.cdevice.which, queue);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int slot = SlotOf(event.cbutton.which);
            PadButton button;
            if (slot >= 0 && ButtonOf(event.cbutton.button, button))
                Push(queue, slot, button, event.cbutton.state == SDL_PRESSED);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int slot = SlotOf(event.caxis.which);
            if (slot < 0)
                break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                Trigger(slot, 0, event.caxis.value, queue);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                Trigger(slot, 1, event.caxis.value, queue);
            break;
        }
        default:
            break;
        }
    }
}
