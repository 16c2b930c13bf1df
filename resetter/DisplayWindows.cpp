// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat's display on Windows (resetter/Display.h): the desktop.
#include "resetter/Display.h"

#include <FL/Fl.H>
#include <FL/x.H>

bool OpenDisplay(const char*)
{
    fl_open_display();
    return true;
}
