// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer's functions in the web build (platform/MixerFunctions.h): the
// page loads no libraries, so the mixer is linked into the program.
#include "platform/MixerFunctions.h"

#include "platform/SdlInternal.h"

#include <SDL_mixer.h>

#include <cstring>

void* MixerFunction(const char*, const char* name)
{
    static const struct {
        const char* name;
        void* function;
    } functions[] = {
#define BRELOVKA_MIXER_ENTRY(name) {"Mix_" #name, reinterpret_cast<void*>(&Mix_##name)},
        BRELOVKA_MIXER_FUNCTIONS(BRELOVKA_MIXER_ENTRY)
#undef BRELOVKA_MIXER_ENTRY
    };
    for (const auto& f : functions)
        if (std::strcmp(f.name, name) == 0) return f.function;
    SDL_SetError("%s is not linked into the program", name);
    return nullptr;
}
