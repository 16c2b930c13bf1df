// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat's display on Linux (resetter/Display.h): the X server DISPLAY names.
#include "resetter/Display.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>

// Last: X11's headers define Button1 and Button2 as macros.
#include <FL/x.H>

bool OpenDisplay(const char* program)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        std::fprintf(stderr, "%s: no display: DISPLAY is not set\n", program);
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display %s\n", program, name);
        return false;
    }
    fl_open_display(display);
    return true;
}
