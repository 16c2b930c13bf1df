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
        {"Mix_OpenAudio", reinterpret_cast<void*>(&Mix_OpenAudio)},
        {"Mix_CloseAudio", reinterpret_cast<void*>(&Mix_CloseAudio)},
        {"Mix_AllocateChannels", reinterpret_cast<void*>(&Mix_AllocateChannels)},
        {"Mix_PlayChannelTimed", reinterpret_cast<void*>(&Mix_PlayChannelTimed)},
        {"Mix_Playing", reinterpret_cast<void*>(&Mix_Playing)},
        {"Mix_HaltChannel", reinterpret_cast<void*>(&Mix_HaltChannel)},
        {"Mix_LoadWAV_RW", reinterpret_cast<void*>(&Mix_LoadWAV_RW)},
        {"Mix_FreeChunk", reinterpret_cast<void*>(&Mix_FreeChunk)},
        {"Mix_SetPostMix", reinterpret_cast<void*>(&Mix_SetPostMix)},
    };
    for (const auto& f : functions)
        if (std::strcmp(f.name, name) == 0) return f.function;
    SDL_SetError("%s is not linked into the program", name);
    return nullptr;
}
