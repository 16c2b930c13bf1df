// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat's display on Linux (resetter/Display.h): the X server DISPLAY names,
// and a face to draw with, which fontconfig finds.
#include "resetter/Display.h"

#include "common/Texts.h"

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>

// Last: X11's headers define Button1 and Button2 as macros.
#include <FL/x.H>

namespace {

// Whether fontconfig knows any face at all. Without one the toolkit can draw
// neither the window's buttons nor an error box, and it ends the program with
// a line of its own.
bool AnyFace()
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* file = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* faces = pattern && file ? FcFontList(nullptr, pattern, file) : nullptr;
    const bool any = faces && faces->nfont > 0;
    if (faces) FcFontSetDestroy(faces);
    if (file) FcObjectSetDestroy(file);
    if (pattern) FcPatternDestroy(pattern);
    return any;
}

} // namespace

bool OpenDisplay(const char* program)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        std::fprintf(stderr, R_("%s: no display: DISPLAY is not set\n"), program);
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, R_("%s: cannot open display %s\n"), program, name);
        return false;
    }
    if (!AnyFace()) {
        XCloseDisplay(display);
        std::fprintf(stderr,
                     R_("%s: no font is installed, so the window cannot be drawn (Debian's fonts-dejavu-core has one)\n"),
                     program);
        return false;
    }
    fl_open_display(display);
    return true;
}
