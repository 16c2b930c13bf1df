// SPDX-License-Identifier: GPL-3.0-or-later
// The message loop and the error box in the page (dist/web/site/page.js).
// The browser calls a pass of the loop at each display frame and draws the
// page after it: a pass never waits, and what would wait (an error box, a
// greeting said to its end) holds the loop for the passes after it instead.
// The error box is a dialog of the page, never alert(), which would stop the
// page and its sound. A page that the browser hides (another tab, a
// minimised window) has lost the player as a window that loses the focus
// does: a running game stops with its notice. The page leaving the full
// screen by itself is the window's leaving it. Once the form has closed, the
// loop stops and the page says that the game has ended.
#include "platform/DXDraw.h"
#include "platform/Forms.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

TApplication* runningApp = nullptr;
TForm* runningForm = nullptr;
int toldFrames = 0;

EM_JS(void, PageErrorBox, (const char* caption, const char* text), {
    if (typeof BrelovkaPage == "object") BrelovkaPage.errorBox(UTF8ToString(caption), UTF8ToString(text));
    else err(UTF8ToString(caption) + ": " + UTF8ToString(text));
});

EM_JS(int, PageErrorBoxOpen, (), { return typeof BrelovkaPage == "object" && BrelovkaPage.errorBoxOpen() ? 1 : 0; });

EM_JS(void, PagePresented, (int frames), {
    if (typeof BrelovkaPage == "object") BrelovkaPage.presented(frames);
});

EM_JS(int, PageLeftFullScreen, (), { return typeof BrelovkaPage == "object" && BrelovkaPage.takeLeftFullScreen() ? 1 : 0; });

EM_JS(void, PageEnded, (), {
    if (typeof BrelovkaPage == "object") BrelovkaPage.ended();
});

// The browser passes no frames to a hidden page: the focus loss is handled
// by the first pass once it is shown again, before any tick.
EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* change, void*)
{
    if (change->hidden) {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&lost);
    }
    return EM_FALSE;
}

void Pass()
{
    // The browser's Esc, or a full screen refused: a window event, as a
    // window manager's change comes, on which the form finds the full screen gone.
    if (PageLeftFullScreen()) {
        SDL_Event changed{};
        changed.type = SDL_WINDOWEVENT;
        changed.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        SDL_PushEvent(&changed);
    }
    const bool open = runningApp->Step(*runningForm, false);
    if (const TDXDraw* draw = runningForm->DXDraw(); draw && draw->Presented() != toldFrames) {
        toldFrames = draw->Presented();
        PagePresented(toldFrames);
    }
    if (!open) {
        emscripten_cancel_main_loop();
        PageEnded();
    }
}

} // namespace

void TApplication::Run(TForm& form)
{
    runningApp = this;
    runningForm = &form;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    // At the display's rate; main's objects live on, as the loop returns to
    // the browser without unwinding them.
    emscripten_set_main_loop(Pass, 0, true);
}

void TApplication::SystemErrorBox(const std::string& caption, const std::string& text)
{
    PageErrorBox(caption.c_str(), text.c_str());
    // Until OK: the passes after this one, or the first ones when the box
    // came before the loop (a failed start of the form).
    std::function<bool()> box = [] { return PageErrorBoxOpen() == 0; };
    if (hold_) box = [before = std::move(hold_), box] { return before() && box(); };
    hold_ = std::move(box);
}
