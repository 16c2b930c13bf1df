// What the platform's own sources share about SDL. Never included outside platform/.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

uint16_t VirtualKeyFromSdl(SDL_Keycode key);
void RefreshKeyStateFromSdl();
