// SPDX-License-Identifier: GPL-3.0-or-later
// The window's full screen on the desktop: SDL's desktop-sized full-screen
// window, switched at once.
#include "platform/SdlInternal.h"

bool WindowFullScreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool SwitchWindowFullScreen(SDL_Window* window, bool fullScreen)
{
    return SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}
