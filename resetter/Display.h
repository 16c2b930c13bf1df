// SPDX-License-Identifier: GPL-3.0-or-later
// The display that cistomat's window goes to (DisplayX11.cpp,
// DisplayWindows.cpp).
#pragma once

// Opens the display for FLTK, which would otherwise end the program itself
// when there is none (or no face to draw with); on failure says why on
// stderr, `program` first, and returns false. Windows always has one, and
// its face.
bool OpenDisplay(const char* program);
