// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer's functions from the library loaded when the sound device opens
// (platform/MixerFunctions.h). SDL counts the loads: the library stays loaded.
#include "platform/MixerFunctions.h"

#include "platform/SdlInternal.h"

void* MixerFunction(const char* library, const char* name)
{
    void* loaded = SDL_LoadObject(library);
    return loaded ? SDL_LoadFunction(loaded, name) : nullptr;
}
