// SPDX-License-Identifier: GPL-3.0-or-later
// Where TDXSound (DXSound.cpp) finds the mixer's functions: in the library
// that a desktop program loads when it opens the sound device
// (MixerFunctions.cpp), or linked into the program, as in the web build
// (MixerFunctionsWeb.cpp, which takes no library name).
#pragma once

// The function `name` of the mixer `library`; null when there is none, SDL's
// error saying why.
void* MixerFunction(const char* library, const char* name);
