// SPDX-License-Identifier: GPL-3.0-or-later
// The window's full screen in the page: the browser's, asked of the page
// (BrelovkaPage.fullScreen in dist/web/site/page.js), which puts the whole
// page full screen and keeps fitting the picture into it. A browser grants it
// only in answer to a key press or a touch: the game asks while the press
// that switched it still counts, and a request without one waits for the
// player's next key or touch. The browser's own way out (Esc) reaches the
// form as a window event (platform/LoopWeb.cpp). Without a page (under
// node) the full screen is only the wish.
#include "platform/SdlInternal.h"

#include <emscripten.h>

namespace {

bool wished = false;

// 1 or 0 as the page is (or is about to be) full screen; -1 without a page.
EM_JS(int, PageFullScreen, (), {
    if (typeof BrelovkaPage != "object") return -1;
    return BrelovkaPage.fullScreenWanted() ? 1 : 0;
});

EM_JS(void, PageSwitchFullScreen, (int fullScreen), {
    if (typeof BrelovkaPage == "object") BrelovkaPage.fullScreen(fullScreen != 0);
});

} // namespace

bool WindowFullScreen(SDL_Window*)
{
    const int page = PageFullScreen();
    return page < 0 ? wished : page != 0;
}

bool SwitchWindowFullScreen(SDL_Window*, bool fullScreen)
{
    wished = fullScreen;
    PageSwitchFullScreen(fullScreen ? 1 : 0);
    return true;
}
