// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat's display on Windows (resetter/Display.h): the desktop, which FLTK
// takes when it makes the window. Its windows carry the program's own icon
// (resource 1, platform/windows/resources.rc.in), in the sizes Windows asks
// for; FLTK would give them Windows' generic one.
#include "resetter/Display.h"

#include <windows.h>

#include <FL/Fl_Window.H>

bool OpenDisplay(const char*)
{
    HINSTANCE program = GetModuleHandleW(nullptr);
    auto icon = [program](int width, int height) {
        return static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, 0));
    };
    Fl_Window::default_icons(icon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)),
                             icon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
    return true;
}
