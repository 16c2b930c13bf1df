// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Forms.h"

#include "common/Exception.h"
#include "common/Files.h"
#include "common/StartUpTimes.h"
#include "common/Texts.h"
#include "platform/DXDraw.h"
#include "platform/EndSignals.h"
#include "platform/SdlInternal.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/Timers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

template <class T>
void Remove(std::vector<T*>& v, T* item)
{
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

} // namespace

void ChooseHeadlessDrivers()
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A driver that does not exist: the sound device stays closed.
    SDL_setenv("SDL_AUDIODRIVER", "brelovka-silent", 1);
}

TApplication::TApplication(TClock& clock)
    : Title(TitleFromProgramPath(ProgramPath().empty() ? "program" : ProgramPath())),
      sdl_(std::make_unique<Sdl>()),
      clock_(clock)
{
    made_ = this;
    ErrorBox = [this](const std::string& caption, const std::string& text) { SystemErrorBox(caption, text); };
}

TApplication::~TApplication()
{
    if (running_ == this) running_ = nullptr;
    if (made_ == this) made_ = nullptr;
    sdl_->pads.CloseAll();
    if (sdlStarted_) SDL_Quit();
}

void TApplication::Initialize()
{
    if (!sdlStarted_) {
        const std::string display = ChooseVideoDriver(AppId);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw EDisplayMissing(Filled(R_("cannot open %s: %s"), {display, SDL_GetError()}));
        sdlStarted_ = true;
        InstallEndSignals();
        StartUpTimes::Ends("display");
        if (OnDisplayOpen) OnDisplayOpen();
    }
    // Found here, so that without a face the start stops before anything
    // else. On this thread: beside SDL's own start it cost more than it saved.
    CanvasFontFile();
    StartUpTimes::Ends("font");
}

void TApplication::ShowException(const std::exception& e)
{
    if (ErrorBox) ErrorBox(Title, ErrorBoxText(MessageWithFile(e)));
}

void TApplication::CreateForm(TForm& form)
{
    if (!mainForm_) mainForm_ = &form;
    Guard([&] {
        if (form.OnCreate) form.OnCreate();
    });
    Guard([&] { form.Show(); });
}

TApplication* TApplication::running_ = nullptr;
TApplication* TApplication::made_ = nullptr;

TClock& TApplication::HoldClock()
{
    static TSystemClock system;
    return made_ ? made_->clock_ : system;
}

bool TApplication::Step(TForm& form, bool mayWait)
{
    mainForm_ = &form;
    running_ = this;
    mayWait_ = mayWait;
    if (hold_) {
        if (!hold_()) return true;
        hold_ = nullptr;
    }
    SDL_Event event;
    auto handle = [&] { sdl_->HandleEvent(form, event, clock_.NowMs()); };
    if (mayWait && !form.WantsIdleTicks()) {
        uint64_t nowMs = clock_.NowMs();
        int timeout = form.MsUntilNextTimer(nowMs);
        int repeat = sdl_->pads.MsUntilRepeat(nowMs);
        if (repeat >= 0 && (timeout < 0 || repeat < timeout)) timeout = repeat;
        bool got = timeout < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, timeout) != 0;
        if (got) handle();
    }
    // A handler that holds the loop holds the events after it too.
    while (!form.Closed() && !hold_ && SDL_PollEvent(&event)) handle();
    if (form.Closed()) return false;
    if (hold_) return true;
    uint64_t now = clock_.NowMs();
    sdl_->pads.Repeat(now, [&](uint16_t key) { form.PressKey(key); });
    form.PollTimers(now);
    StartGamepads();
    if (form.WantsIdleTicks() && !hold_ && (mayWait || form.FrameDue(clock_.Now()))) {
        RefreshKeyStateFromSdl(sdl_->pads);
        form.TickDXTimers(now);
    }
    return !form.Closed();
}

void TApplication::Hold(const std::function<bool()>& over)
{
    if (over()) return;
    if (running_ && !running_->mayWait_) {
        running_->hold_ = over;
        return;
    }
    const OutsideTheLoop wait;
    TClock& clock = HoldClock();
    while (!over()) clock.SleepUntil(clock.Now() + 10'000'000);
}

void TApplication::StartGamepads()
{
    if (gamepadsStarted_ || !sdlStarted_) return;
    gamepadsStarted_ = true;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void TApplication::ProcessMessages()
{
    if (!mainForm_) return;
    TForm& form = *mainForm_;
    SDL_Event event;
    while (!form.Closed() && SDL_PollEvent(&event)) sdl_->HandleEvent(form, event, clock_.NowMs());
    if (!form.Closed()) sdl_->pads.Repeat(clock_.NowMs(), [&](uint16_t key) { form.PressKey(key); });
}

void TApplication::Sdl::HandleEvent(TForm& form, const SDL_Event& event, uint64_t nowMs)
{
    if (!pads.HandleEvent(event, nowMs, [&](uint16_t key) { form.PressKey(key); })) form.Internal().HandleEvent(event);
}

TForm::TForm(TApplication& app)
    : app_(app),
      sdl_(std::make_unique<Sdl>(*this))
{
}

TForm::~TForm()
{
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    borderStyle_ = style;
    // A window manager gives a full-screen window no frame, and SDL does not
    // change the border of one: while the surface is down for a change of mode,
    // or the window is full screen, the border waits until it is a window again.
    SDL_Window* window = sdl_->window;
    if (window && (!dxdraw_ || dxdraw_->Initialized()) && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
        SDL_SetWindowBordered(window, style == bsNone ? SDL_FALSE : SDL_TRUE);
}

int WindowScale(int clientWidth, int clientHeight, const TFrame& frame, int usableWidth, int usableHeight)
{
    int scale = 1;
    while ((scale + 1) * clientWidth + frame.left + frame.right <= usableWidth &&
           (scale + 1) * clientHeight + frame.top + frame.bottom <= usableHeight)
        ++scale;
    return scale;
}

Uint32 WindowFlagsForRenderer(const char* renderer)
{
    return SDL_strncasecmp(renderer, "opengl", 6) == 0 ? SDL_WINDOW_OPENGL : 0;
}

std::string RendererToCome()
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return asked;
    SDL_RendererInfo first;
    return SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &first) == 0 ? first.name : "";
}

void TForm::Show()
{
    if (sdl_->window) {
        SDL_ShowWindow(sdl_->window);
        return;
    }
    // The first window: the largest whole multiple of the client size whose
    // framed window fits the desktop's usable area, where the form put it if
    // it fits there, else in the middle of that area. The frame is not known
    // before the window manager has framed the window: a usual one is assumed,
    // and the window sized again once the real one is known, if it asks.
    sdl_->windowedWidth = ClientWidth;
    sdl_->windowedHeight = ClientHeight;
    int x = Left, y = Top;
    sdl_->FirstPlace(kFrameGuess, x, y);
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (borderStyle_ == bsNone) flags |= SDL_WINDOW_BORDERLESS;
    // The window is made for the renderer that will draw on it: SDL remakes a
    // window that its OpenGL renderer was not made for (for the window manager
    // a second window to take in, about 15 ms of the start), and Direct3D on a
    // window made for OpenGL has the window's size hints set again at every
    // frame (under Wine, a window manager busy all the time and a third of
    // the frames).
    const Uint32 rendererFlags = WindowFlagsForRenderer(RendererToCome().c_str());
    sdl_->window =
        SDL_CreateWindow(Caption.c_str(), x, y, sdl_->windowedWidth, sdl_->windowedHeight, flags | rendererFlags);
    if (!sdl_->window && rendererFlags)
        sdl_->window = SDL_CreateWindow(Caption.c_str(), x, y, sdl_->windowedWidth, sdl_->windowedHeight, flags);
    if (!sdl_->window) throw Exception(std::string("The window cannot be made: ") + SDL_GetError());
    sdl_->fitting = borderStyle_ != bsNone;
    sdl_->FitToFrame();
    if (!Icon.Empty()) SDL_SetWindowIcon(sdl_->window, Icon.Surface()->s);
    SDL_RaiseWindow(sdl_->window);
    StartUpTimes::Ends("window");
    if (dxdraw_) ApplyCursor(dxdraw_->Cursor());
    sdl_->ApplyFullScreen();
    if (dxdraw_ && dxdraw_->AutoInitialize) dxdraw_->Initialize();
}

void TForm::SetFullScreenWindow(bool fullScreen)
{
    fullScreen_ = fullScreen;
    if (sdl_->window) sdl_->ApplyFullScreen();
}

void TForm::Sdl::ApplyFullScreen()
{
    // Change the window only where it differs: each change is a round trip to
    // the window manager.
    const bool fullScreen = form.fullScreen_;
    const bool isFullScreen = WindowFullScreen(window);
    if (fullScreen && !isFullScreen) RememberWindowedState();
    if (fullScreen != isFullScreen && !SwitchWindowFullScreen(window, fullScreen))
        throw Exception("Display mode cannot be changed (640x480 16bit)");
    if (!fullScreen) Windowed(isFullScreen);
}

bool TForm::Sdl::FirstPlace(const TFrame& f, int& x, int& y)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
    const int w = form.ClientWidth, h = form.ClientHeight;
    const int scale = WindowScale(w, h, f, usable.w, usable.h);
    if (x - f.left < usable.x || y - f.top < usable.y || x + scale * w + f.right > usable.x + usable.w ||
        y + scale * h + f.bottom > usable.y + usable.h) {
        x = usable.x + (usable.w - scale * w) / 2;
        y = usable.y + (usable.h - scale * h + f.top - f.bottom) / 2;
    }
    const bool changed = scale * w != windowedWidth;
    windowedWidth = scale * w;
    windowedHeight = scale * h;
    return changed;
}

void TForm::Sdl::FitToFrame()
{
    if (!fitting || !window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
    TFrame frame{0, 0, 0, 0};
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 || frame.top <= 0)
        return; // not framed yet
    fitting = false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != windowedWidth || h != windowedHeight) return; // the player has sized it already
    int x = form.Left, y = form.Top;
    if (FirstPlace(frame, x, y)) {
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        SDL_SetWindowPosition(window, x, y);
        SetMinimumSize();
    }
}

void TForm::Sdl::RememberWindowedState()
{
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & SDL_WINDOW_FULLSCREEN) return;
    windowedMaximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (!windowedMaximized) {
        SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
        SDL_GetWindowPosition(window, &windowedX, &windowedY);
        windowedPlaceKnown = true;
    }
}

void TForm::Sdl::Windowed(bool fromFullScreen)
{
    SDL_SetWindowBordered(window, form.borderStyle_ == bsNone ? SDL_FALSE : SDL_TRUE);
    // Back from the full screen as it was left: maximised, or at its place and size.
    if (windowedMaximized) {
        SDL_MaximizeWindow(window);
        return;
    }
    // Just out of the full screen, SDL already reports the windowed size,
    // while the window manager gives back a geometry of its own, which for a
    // window that went full screen as it was first shown may be the screen's
    // size: then the size is asked for whatever SDL says.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (windowedWidth > 0 && (fromFullScreen || w != windowedWidth || h != windowedHeight))
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    if (windowedPlaceKnown) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        if (x != windowedX || y != windowedY) SDL_SetWindowPosition(window, windowedX, windowedY);
    }
}

void TForm::Sdl::SetMinimumSize()
{
    // Nothing is readable below the game's own size, unless the desktop is smaller still.
    int w = form.ClientWidth, h = form.ClientHeight;
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop) == 0) {
        w = std::min(w, desktop.w);
        h = std::min(h, desktop.h);
    }
    SDL_SetWindowMinimumSize(window, w, h);
}

void TForm::Close()
{
    closed_ = true;
    if (sdl_->window) SDL_HideWindow(sdl_->window);
}

bool TForm::Active() const { return sdl_->window && SDL_GetKeyboardFocus() == sdl_->window; }

void TForm::AttachTimer(TDXTimer* timer) { dxTimers_.push_back(timer); }
void TForm::DetachTimer(TDXTimer* timer) { Remove(dxTimers_, timer); }
void TForm::AttachTimer(TTimer* timer) { timers_.push_back(timer); }
void TForm::DetachTimer(TTimer* timer) { Remove(timers_, timer); }

void TForm::RendererMade()
{
    if (sdl_->window) sdl_->SetMinimumSize();
}

void TForm::ApplyCursor(TCursor cursor)
{
    if (sdl_->window) SDL_ShowCursor(cursor == crNone ? SDL_DISABLE : SDL_ENABLE);
}

void TForm::PressKey(uint16_t key, TShiftState shift)
{
    if (key == 0 || !OnKeyDown) return;
    app_.Guard([&] { OnKeyDown(key, shift); });
}

void TForm::Sdl::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        form.Close();
        break;
    case SDL_WINDOWEVENT:
        FitToFrame();
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) form.Close();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && form.OnDeactivate)
            form.app_.Guard([&] { form.OnDeactivate(); });
        // The system has taken the window out of the full screen (the
        // browser's Esc, a window manager's key): the form follows.
        if (form.fullScreen_ && window && !WindowFullScreen(window)) {
            if (form.OnFullScreenLeft)
                form.app_.Guard([&] { form.OnFullScreenLeft(); });
            form.fullScreen_ = false;
        }
        // Uncovered or resized: the picture again, scaled to the new size.
        if ((event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            form.dxdraw_)
            form.dxdraw_->Repaint();
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        if (form.dxdraw_) form.dxdraw_->MarkLost();
        break;
    case SDL_KEYDOWN: {
        TShiftState shift = 0;
        if (event.key.keysym.mod & KMOD_SHIFT) shift |= ssShift;
        if (event.key.keysym.mod & KMOD_ALT) shift |= ssAlt;
        if (event.key.keysym.mod & KMOD_CTRL) shift |= ssCtrl;
        if (event.key.repeat) shift |= ssRepeat;
        form.PressKey(VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.mod), shift);
        break;
    }
    default:
        break;
    }
}

bool TForm::WantsIdleTicks() const
{
    for (const TDXTimer* t : dxTimers_)
        if (t->Enabled() && (!t->ActiveOnly || Active())) return true;
    return false;
}

bool TForm::FrameDue(uint64_t nowNs) const { return !dxdraw_ || dxdraw_->FrameDue(nowNs); }

int TForm::MsUntilNextTimer(uint64_t nowMs) const
{
    int wait = -1;
    for (const TTimer* t : timers_) {
        if (!t->Enabled()) continue;
        int ms = t->DueMs() > nowMs ? int(std::min<uint64_t>(t->DueMs() - nowMs, INT_MAX)) : 0;
        if (wait < 0 || ms < wait) wait = ms;
    }
    // While a game is paused in the background, look again now and then.
    bool paused = std::any_of(dxTimers_.begin(), dxTimers_.end(), [](const TDXTimer* t) { return t->Enabled(); });
    if (paused && (wait < 0 || wait > 100)) wait = 100;
    return wait;
}

void TForm::PollTimers(uint64_t nowMs)
{
    for (size_t i = 0; i < timers_.size(); ++i) {
        TTimer* t = timers_[i];
        app_.Guard([&] { t->Poll(nowMs); });
    }
}

void TForm::TickDXTimers(uint64_t nowMs)
{
    for (size_t i = 0; i < dxTimers_.size(); ++i) {
        TDXTimer* t = dxTimers_[i];
        if (t->Enabled() && (!t->ActiveOnly || Active())) app_.Guard([&] { t->DoTick(nowMs); });
    }
}
