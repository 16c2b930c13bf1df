// SPDX-License-Identifier: GPL-3.0-or-later
// Keys by their virtual-key numbers, and the key state that the game tick reads.
#pragma once

#include <array>
#include <cstdint>

enum : uint16_t {
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_F1 = 112,
    // Gamepad buttons that the game tells apart from the keyboard's keys.
    VK_GAMEPAD_RIGHT_SHOULDER = 0xC7,
    VK_GAMEPAD_MENU = 0xCF, // Start
};

// Modifier keys held with a key press; ssRepeat marks a press that the
// keyboard repeats while the key is held.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssRepeat = 8 };
using TShiftState = unsigned;

// Which keys are down at this moment, by virtual-key number: the keyboard's,
// and apart from them the keys that the gamepads' held buttons stand for. The
// application loop refreshes both before each tick; tests set them directly.
extern std::array<bool, 256> KeyState;
extern std::array<bool, 256> PadKeyState;

// Negative when the key is down on the keyboard or a gamepad, as the game's
// key query expects.
int16_t GetAsyncKeyState(int vk);
// The same, for the keyboard alone and for the gamepads alone.
bool KeyboardKeyDown(int vk);
bool PadKeyDown(int vk);
