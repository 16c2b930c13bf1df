// SPDX-License-Identifier: GPL-3.0-or-later
// What the platform's own sources share about SDL: the SDL side of the
// components. Never included by the game; tests of the platform may.
#pragma once

#include "platform/DXDraw.h"
#include "platform/Forms.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface that the platform owns: a picture's pixels or its drawable copy.
struct TSurface {
    explicit TSurface(SDL_Surface* surface)
        : s(surface)
    {
    }
    ~TSurface() { SDL_FreeSurface(s); }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;
    SDL_Surface* s;
};

// The gamepads, through SDL's game-controller API, opened as they are plugged
// in. The d-pad and the left stick are the arrow keys, A is Enter, B is Esc,
// Back is Space, Start and the right shoulder press keys of their own
// (VK_GAMEPAD_MENU, VK_GAMEPAD_RIGHT_SHOULDER): each makes a key press when it
// goes down, and the directions repeat while held, like a keyboard's keys.
// Held, they count in the key state too, and A and the right shoulder also
// count as the fire key (Up).
class TGamepads {
public:
    // A direction held repeats after this delay, then at this interval (a
    // desktop's usual keyboard repeat: 500 ms, 30 a second).
    static constexpr uint64_t kRepeatDelayMs = 500;
    static constexpr uint64_t kRepeatIntervalMs = 33;

    TGamepads() = default;
    ~TGamepads() { CloseAll(); }
    TGamepads(const TGamepads&) = delete;
    TGamepads& operator=(const TGamepads&) = delete;

    using Press = std::function<void(uint16_t key)>;
    // Takes a gamepad event (plugged in or out, a button, an axis) and makes
    // its key press; returns false for any other event.
    bool HandleEvent(const SDL_Event& event, uint64_t nowMs, const Press& press);
    // The repeated press of the direction held, when due at `nowMs`.
    void Repeat(uint64_t nowMs, const Press& press);
    // Milliseconds until the next repeated press, or -1 when none is coming.
    int MsUntilRepeat(uint64_t nowMs) const;
    // Marks the keys whose buttons are held.
    void AddHeld(std::array<bool, 256>& state) const;
    int Count() const { return int(pads_.size()); }
    void CloseAll();

private:
    enum { kUp, kDown, kLeft, kRight, kDirections };
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        bool button[SDL_CONTROLLER_BUTTON_MAX] = {};
        bool stick[kDirections] = {}; // the left stick past its dead zone
    };
    bool DirectionHeld(int direction) const;
    void DirectionChanged(bool wasHeld[kDirections], uint64_t nowMs, const Press& press);

    std::vector<Pad> pads_;
    uint16_t repeatKey_ = 0; // the direction that repeats, or 0
    int repeatDirection_ = 0;
    uint64_t repeatDueMs_ = 0;
};

// The frame's edges around the client area, in pixels.
struct TFrame {
    int top, left, bottom, right;
};
// The frame that the window manager is expected to put around a window, before
// one has been measured.
constexpr TFrame kFrameGuess{40, 8, 8, 8};

// The largest whole multiple of the client size whose framed window fits
// into `usable` (the desktop less its panels); at least 1.
int WindowScale(int clientWidth, int clientHeight, const TFrame& frame, int usableWidth, int usableHeight);

// The window flags that the renderer named `renderer` (SDL's driver name)
// needs on the window it draws on: a window made for OpenGL for SDL's OpenGL
// renderers, a plain one for the others (Direct3D, software).
Uint32 WindowFlagsForRenderer(const char* renderer);
// The name of the renderer SDL will pick for a new window: the one asked for
// by SDL_HINT_RENDER_DRIVER, else the first of its list ("" without any).
std::string RendererToCome();

// The window's full screen as the system has it (FullScreen.cpp: SDL's
// desktop-sized one; FullScreenWeb.cpp: the browser's), and the switch to it
// or back, false where the system refuses.
bool WindowFullScreen(SDL_Window* window);
bool SwitchWindowFullScreen(SDL_Window* window, bool fullScreen);

struct TApplication::Sdl {
    // One event for the application: the gamepads' own, or the form's.
    void HandleEvent(TForm& form, const SDL_Event& event, uint64_t nowMs);

    TGamepads pads;
};

struct TForm::Sdl {
    explicit Sdl(TForm& form)
        : form(form)
    {
    }
    // One event of the window's queue.
    void HandleEvent(const SDL_Event& event);
    // The window full screen or windowed as the form asks (TForm::FullScreenWindow);
    // raises "Display mode cannot be changed (640x480 16bit)" when it cannot be switched.
    void ApplyFullScreen();
    // The window is windowed again (or for the first time): its border as the
    // form asks, at the size it had as a window.
    void Windowed(bool fromFullScreen);
    // Whether the window is maximised now, else its place and size: what it
    // comes back to after the full screen.
    void RememberWindowedState();
    // The smallest client area the player can size the window to.
    void SetMinimumSize();
    // The first window's size (windowedWidth, windowedHeight) for a frame, and
    // its place (x, y: where the form puts it, if it fits there). Returns
    // whether the size changed; false without a desktop to measure.
    bool FirstPlace(const TFrame& frame, int& x, int& y);
    // Once the window manager has framed the first window: sizes it again if
    // its real frame asks for another multiple than the frame assumed.
    void FitToFrame();

    TForm& form;
    SDL_Window* window = nullptr;
    int windowedWidth = 0;
    int windowedHeight = 0;
    int windowedX = 0;
    int windowedY = 0;
    bool windowedPlaceKnown = false;
    bool windowedMaximized = false;
    bool fitting = false; // the first window waits for its frame
};

struct TDXDraw::Sdl {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t textureFormat = 0;
    SDL_Surface* backBuffer = nullptr;
};

// The virtual-key number of a key: the keypad's keys by the NumLock state in
// `mod`: arrows, Home, End, ... with it off, digits (96 to 105) with it on.
uint16_t VirtualKeyFromSdl(SDL_Keycode key, uint16_t mod);
// KeyState from the keyboard and the gamepads' held buttons.
void RefreshKeyStateFromSdl(const TGamepads& pads);

// The rendered text, owned by the text cache; null for an empty text.
SDL_Surface* RenderCanvasText(int pointSize, TColor color, const std::string& text);

// The picture formats the program reads (Picture.cpp, BitmapCheck.cpp):
// Windows bitmaps (PictureFormat.cpp), and in the web build PNG too, the form
// in which the site's menu pictures travel (PictureFormatWeb.cpp).
// Whether `header` (the first bytes of a file of `fileSize` bytes) describes
// a picture that can be decoded, at most MaxBitmapWidth x MaxBitmapHeight.
bool PictureHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize);
// The picture that `rw` reads, `rw` closed then; null when it is none.
SDL_Surface* DecodePicture(SDL_RWops* rw);
