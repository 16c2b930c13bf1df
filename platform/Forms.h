// SPDX-License-Identifier: GPL-3.0-or-later
// The application object and the window that the game's form derives from.
#pragma once

#include "common/Exception.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Picture.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TDXDraw;
class TDXTimer;
class TTimer;

enum TBorderStyle { bsNone, bsDialog };

// No display to show a window on: none named, or the one named refuses.
class EDisplayMissing : public Exception {
public:
    using Exception::Exception;
};

// For a program that plays the game without showing it: no window will be
// made and no sound device opened. Call before anything else of the platform.
void ChooseHeadlessDrivers();

class TApplication {
public:
    explicit TApplication(TClock& clock);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Starts video and events, and finds the text face. Raises when either is
    // missing, EDisplayMissing for the display. Unless the user names a video
    // driver in the environment, only the drivers that show a window (X11, Wayland) are tried.
    void Initialize();
    // Called by Initialize once the display is open, before the rest: work
    // that can go on beside the start.
    std::function<void()> OnDisplayOpen;

    // The name of the program's desktop entry (its file name without
    // ".desktop"), set before Initialize: the windows' WM_CLASS on X11 and
    // their app id on Wayland, so that docks and task bars match a running
    // window to its entry. Empty: the program file's name, as SDL has it.
    // A class that the user sets in SDL's environment variables wins.
    std::string AppId;

    // The error boxes' caption: the program file's name up to its first full
    // stop, the first letter upper case and the rest lower case.
    std::string Title;

    TClock& Clock() { return clock_; }

    // Shows a modal error box, captioned with the title, for the message (with
    // the full stop the message box rule adds). Tests replace it with a recorder.
    std::function<void(const std::string& caption, const std::string& text)> ErrorBox;
    void ShowException(const std::exception& e);

    // Runs a handler the way the loop runs every event and tick: an exception
    // is shown in the error box, and the program goes on.
    template <class Handler>
    void Guard(Handler&& handler)
    {
        try {
            handler();
        } catch (const std::exception& e) {
            ShowException(e);
        }
    }

    // Makes the form: its creation handler (guarded), then the first showing.
    void CreateForm(TForm& form);
    // The message loop, until the form is closed: Step after Step, each free
    // to wait for the next event or frame. In the browser, which draws the
    // page between two passes, the passes run one a display frame and never
    // wait (platform/LoopWeb.cpp); Run returns to the browser at once, and
    // the page is told when the form has closed.
    void Run(TForm& form);
    // One pass of the message loop: the events that are waiting (with
    // `mayWait` and the game loop off, first a wait for one, at most until the
    // next timer is due), the gamepads' repeated presses and the timers that
    // are due, and, while the game loop runs, its tick. Without `mayWait` the
    // pass never waits, and ticks only when the next frame's turn has come
    // (or is a quarter of a frame away): a loop driven by the display's
    // frames, whatever their rate, then ticks 60 times a second at most, one
    // tick a frame. Returns whether the form is still open.
    bool Step(TForm& form, bool mayWait);
    // Holds the loop until `over` answers true: no event is handled and no
    // timer fires or tick runs meanwhile, so what comes in the meantime is
    // handled after, in its order. In a loop that may wait (Run's) the wait
    // is here and now, looking again every 10 ms; in one that may not, the
    // passes that follow do nothing until it is over. Outside a loop the wait
    // is here and now too.
    // The wait here and now sleeps on the clock of the application made last,
    // HoldClock(), which a test's clock makes a wait that takes no time.
    static void Hold(const std::function<bool()>& over);
    static TClock& HoldClock();
    // Handles the events that are waiting and the gamepads' repeated presses
    // that are due, without waiting for more (tests).
    void ProcessMessages();
    // Opens the gamepads, once: Run does it when the first frame is up, as
    // gamepads are welcome, not needed, and need not hold up the start. Those
    // plugged in already come as if plugged in then.
    void StartGamepads();

    // The gamepads and the event queue, for the platform's own sources.
    struct Sdl;
    Sdl& Internal() const { return *sdl_; }

private:
    // The system's own error box (platform/Loop.cpp, LoopWeb.cpp).
    void SystemErrorBox(const std::string& caption, const std::string& text);

    std::unique_ptr<Sdl> sdl_;
    TClock& clock_;
    TForm* mainForm_ = nullptr;
    bool sdlStarted_ = false;
    bool gamepadsStarted_ = false;
    bool mayWait_ = true;
    std::function<bool()> hold_;
    static TApplication* running_;
    static TApplication* made_; // the application made last, for the clock of a hold
};

class TForm {
public:
    explicit TForm(TApplication& app);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    TApplication& App() const { return app_; }
    // The drawing surface on the window, or null.
    TDXDraw* DXDraw() const { return dxdraw_; }

    std::string Caption;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 640;
    int ClientHeight = 480;
    TPicture Icon;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

    // Whether the window fills the screen. Set before the window is made, it
    // is shown so; set on a shown window, it is switched at once, its place
    // and size as a window kept for the way back. Raises "Display mode cannot
    // be changed (640x480 16bit)" when the window cannot be switched; the
    // wish stays then. The drawing surface is best down meanwhile and made
    // again after (TDXDraw::Finalize, Initialize): it takes the window as it finds it.
    bool FullScreenWindow() const { return fullScreen_; }
    void SetFullScreenWindow(bool fullScreen);

    std::function<void()> OnCreate;
    std::function<void(uint16_t& key, TShiftState shift)> OnKeyDown;
    // The window has lost the keyboard focus to another window.
    std::function<void()> OnDeactivate;
    // The system has taken the full-screen window out of the full screen
    // (FullScreenWindow is still set while this runs, and cleared after).
    std::function<void()> OnFullScreenLeft;

    // Makes the window on its first showing; the drawing surface then comes up.
    void Show();
    // Closes the window: the message loop ends.
    void Close();
    bool Closed() const { return closed_; }
    // Whether the window has the keyboard focus.
    bool Active() const;

    // Components register here to be driven by the loop.
    void AttachDXDraw(TDXDraw* draw) { dxdraw_ = draw; }
    void AttachTimer(TDXTimer* timer);
    void DetachTimer(TDXTimer* timer);
    void AttachTimer(TTimer* timer);
    void DetachTimer(TTimer* timer);
    // The mouse cursor over the window: the drawing surface's, applied by
    // the form as the surface sets it and as the window is made.
    void ApplyCursor(TCursor cursor);
    // The drawing surface has made its renderer, which may have made the
    // window anew without the form's size hints: the form sets them again.
    void RendererMade();

    // A key press as the keyboard makes it, through the error handling of the loop.
    void PressKey(uint16_t key, TShiftState shift = 0);

    // Used by the application loop.
    bool WantsIdleTicks() const;
    // Whether the drawing surface's next frame has its turn at `nowNs`, or a
    // quarter of a frame from then.
    bool FrameDue(uint64_t nowNs) const;
    int MsUntilNextTimer(uint64_t nowMs) const;
    void PollTimers(uint64_t nowMs);
    void TickDXTimers(uint64_t nowMs);

    // The window, for the platform's own sources.
    struct Sdl;
    Sdl& Internal() const { return *sdl_; }

private:
    TApplication& app_;
    std::unique_ptr<Sdl> sdl_;
    TBorderStyle borderStyle_ = bsNone;
    bool fullScreen_ = false;
    bool closed_ = false;
    TDXDraw* dxdraw_ = nullptr;
    std::vector<TDXTimer*> dxTimers_;
    std::vector<TTimer*> timers_;
};
