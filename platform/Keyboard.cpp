#include "platform/Keyboard.h"

#include "platform/SdlInternal.h"

std::array<bool, 256> KeyState{};

int16_t GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk >= int(KeyState.size())) return 0;
    return KeyState[size_t(vk)] ? int16_t(-32768) : int16_t(0);
}

uint16_t VirtualKeyFromSdl(SDL_Keycode key)
{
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

void RefreshKeyStateFromSdl()
{
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    KeyState.fill(false);
    for (int sc = 0; sc < count; ++sc) {
        if (!state[sc]) continue;
        uint16_t vk = VirtualKeyFromSdl(SDL_GetKeyFromScancode(SDL_Scancode(sc)));
        if (vk != 0 && vk < KeyState.size()) KeyState[vk] = true;
    }
}
