// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keyboard.h"

#include "platform/SdlInternal.h"

// Translates SDL key codes into virtual-key numbers and keeps two tables of held keys, one for the
// keyboard and one for the gamepads. A refresh rebuilds both, and the queries read only these
// tables, so their answers are as old as the last refresh.
std::array<bool, 256> KeyState{};
std::array<bool, 256> PadKeyState{};

// The range test comes before the index, so a negative number or one past 255 reads as not held.
bool KeyboardKeyDown(int vk) { return vk >= 0 && vk < int(KeyState.size()) && KeyState[size_t(vk)]; }

bool PadKeyDown(int vk) { return vk >= 0 && vk < int(PadKeyState.size()) && PadKeyState[size_t(vk)]; }

// -32768 sets the sign bit alone (0x8000); the low bit stays 0.
int16_t GetAsyncKeyState(int vk) { return KeyboardKeyDown(vk) || PadKeyDown(vk) ? int16_t(-32768) : int16_t(0); }

namespace {

// The keypad: with NumLock on its digits and full stop (which the game
// ignores), with it off the keys printed under them.
uint16_t KeypadKey(SDL_Keycode key, bool numLock)
{
    struct Row {
        SDL_Keycode key;
        uint16_t digit, other;
    };
    static const Row rows[] = {
        {SDLK_KP_0, 96, 45},       {SDLK_KP_1, 97, 35},  {SDLK_KP_2, 98, VK_DOWN},   {SDLK_KP_3, 99, 34},
        {SDLK_KP_4, 100, VK_LEFT}, {SDLK_KP_5, 101, 12}, {SDLK_KP_6, 102, VK_RIGHT}, {SDLK_KP_7, 103, 36},
        {SDLK_KP_8, 104, VK_UP},   {SDLK_KP_9, 105, 33}, {SDLK_KP_PERIOD, 110, 46},
    };
    for (const Row& row : rows)
        if (row.key == key) return numLock ? row.digit : row.other;
    return 0;
}

} // namespace

uint16_t VirtualKeyFromSdl(SDL_Keycode key, uint16_t mod)
{
    // Zero means the key is not in the keypad's table, as with keypad Enter, which the switch
    // below handles.
    if (uint16_t vk = KeypadKey(key, (mod & KMOD_NUM) != 0)) return vk;
    // SDL's letter codes are lower case, virtual keys upper case: SDLK_c (99) gives 'C' (67).
    if (key >= SDLK_a && key <= SDLK_z) return uint16_t('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return uint16_t('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return uint16_t(112 + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return 33;
    case SDLK_PAGEDOWN:
        return 34;
    case SDLK_END:
        return 35;
    case SDLK_HOME:
        return 36;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return 45;
    case SDLK_DELETE:
        return 46;
    default:
        return 0;
    }
}

void RefreshKeyStateFromSdl(const TGamepads& pads)
{
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const uint16_t mod = uint16_t(SDL_GetModState());
    KeyState.fill(false);
    // Entries are only ever set here, since two scancodes can share a number: with either Enter
    // held, 13 stays down.
    for (int sc = 0; sc < count; ++sc) {
        if (!state[sc]) continue;
        uint16_t vk = VirtualKeyFromSdl(SDL_GetKeyFromScancode(SDL_Scancode(sc)), mod);
        if (vk != 0 && vk < KeyState.size()) KeyState[vk] = true;
    }
    PadKeyState.fill(false);
    // AddHeld only sets entries, so without the clearing before it a released button would stay
    // down.
    pads.AddHeld(PadKeyState);
}
