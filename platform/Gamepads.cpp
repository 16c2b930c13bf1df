// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keyboard.h"
#include "platform/SdlInternal.h"

#include <algorithm>

namespace {

// The left stick counts as a direction past half its travel, and lets go
// again below three eighths of it, so that a stick resting near the edge of
// the dead zone does not chatter.
constexpr int kStickOn = 16384;
constexpr int kStickOff = 12288;

constexpr uint16_t kDirectionKey[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
constexpr SDL_GameControllerButton kDirectionButton[4] = {
    SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

// The key pressed by a button that is not a direction, or 0. Start and the
// right shoulder have keys of their own: the game decides what Start means
// where it is pressed (Esc during a game, Enter on the menus), and the
// shoulder, the fire button, presses nothing on the menus.
uint16_t ButtonKey(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return VK_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
        return VK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_START:
        return VK_GAMEPAD_MENU;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return VK_GAMEPAD_RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_BACK:
        return VK_SPACE;
    case SDL_CONTROLLER_BUTTON_X: // the settings page, from the options
        return VK_TAB;
    case SDL_CONTROLLER_BUTTON_Y: // how to play, from the main menu
        return VK_F1;
    default:
        return 0;
    }
}

bool StickNext(bool held, int value) { return held ? value >= kStickOff : value >= kStickOn; }

} // namespace

void TGamepads::CloseAll()
{
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    repeatKey_ = 0;
}

bool TGamepads::DirectionHeld(int direction) const
{
    for (const Pad& pad : pads_)
        if (pad.button[kDirectionButton[direction]] || pad.stick[direction]) return true;
    return false;
}

void TGamepads::DirectionChanged(bool wasHeld[kDirections], uint64_t nowMs, const Press& press)
{
    for (int d = 0; d < kDirections; ++d) {
        if (!wasHeld[d] && DirectionHeld(d)) {
            // A newly held direction presses its key and takes over the repeat.
            repeatKey_ = kDirectionKey[d];
            repeatDirection_ = d;
            repeatDueMs_ = nowMs + kRepeatDelayMs;
            press(kDirectionKey[d]);
        }
    }
    if (repeatKey_ != 0 && !DirectionHeld(repeatDirection_)) repeatKey_ = 0;
}

bool TGamepads::HandleEvent(const SDL_Event& event, uint64_t nowMs, const Press& press)
{
    bool wasHeld[kDirections];
    for (int d = 0; d < kDirections; ++d) wasHeld[d] = DirectionHeld(d);
    auto find = [this](SDL_JoystickID id) {
        return std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    };

    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
        if (!controller) return true;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (find(id) != pads_.end()) {
            SDL_GameControllerClose(controller); // already open: SDL reports a pad once more at start
            return true;
        }
        Pad pad;
        pad.controller = controller;
        pad.id = id;
        pads_.push_back(pad);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = find(event.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->controller);
            pads_.erase(it); // what it held is let go
        }
        DirectionChanged(wasHeld, nowMs, press);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = find(event.cbutton.which);
        if (it == pads_.end() || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const bool was = it->button[event.cbutton.button];
        it->button[event.cbutton.button] = down;
        DirectionChanged(wasHeld, nowMs, press);
        if (down && !was)
            if (uint16_t key = ButtonKey(event.cbutton.button)) press(key);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = find(event.caxis.which);
        if (it == pads_.end()) return true;
        const int v = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            it->stick[kLeft] = StickNext(it->stick[kLeft], -v);
            it->stick[kRight] = StickNext(it->stick[kRight], v);
        } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            it->stick[kUp] = StickNext(it->stick[kUp], -v);
            it->stick[kDown] = StickNext(it->stick[kDown], v);
        }
        DirectionChanged(wasHeld, nowMs, press);
        return true;
    }
    default:
        return false;
    }
}

void TGamepads::Repeat(uint64_t nowMs, const Press& press)
{
    if (repeatKey_ == 0 || nowMs < repeatDueMs_) return;
    // A late loop does not make up for the repeats it missed.
    repeatDueMs_ = std::max(repeatDueMs_ + kRepeatIntervalMs, nowMs + 1);
    press(repeatKey_);
}

int TGamepads::MsUntilRepeat(uint64_t nowMs) const
{
    if (repeatKey_ == 0) return -1;
    return repeatDueMs_ > nowMs ? int(repeatDueMs_ - nowMs) : 0;
}

void TGamepads::AddHeld(std::array<bool, 256>& state) const
{
    for (int d = 0; d < kDirections; ++d)
        if (DirectionHeld(d)) state[kDirectionKey[d]] = true;
    for (const Pad& pad : pads_) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (pad.button[b])
                if (uint16_t key = ButtonKey(b)) state[key] = true;
        // With a thumb on the d-pad, the fire key is under the other hand.
        if (pad.button[SDL_CONTROLLER_BUTTON_A] || pad.button[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER]) state[VK_UP] = true;
    }
}
