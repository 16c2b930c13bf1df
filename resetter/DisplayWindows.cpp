// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat's display on Windows (resetter/Display.h): the desktop, which FLTK
// takes when it makes the window.
#include "resetter/Display.h"

bool OpenDisplay(const char*) { return true; }
