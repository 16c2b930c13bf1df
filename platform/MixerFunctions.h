// SPDX-License-Identifier: GPL-3.0-or-later
// Where TDXSound (DXSound.cpp) finds the mixer's functions: in the library
// that a desktop program loads when it opens the sound device
// (MixerFunctions.cpp), or linked into the program, as in the web build
// (MixerFunctionsWeb.cpp, which takes no library name).
#pragma once

// The mixer's functions that TDXSound calls, each X(NAME) for the mixer's
// function of that name with the library's prefix: one list for the
// functions' table (DXSound.cpp) and the web build's links to them.
#define BRELOVKA_MIXER_FUNCTIONS(X)                                                                                    \
    X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(PlayChannelTimed) X(Playing) X(HaltChannel) X(LoadWAV_RW)          \
        X(FreeChunk) X(SetPostMix) X(QuerySpec)

// The function `name` of the mixer `library`; null when there is none, SDL's
// error saying why.
void* MixerFunction(const char* library, const char* name);
