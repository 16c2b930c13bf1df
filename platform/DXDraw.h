// SPDX-License-Identifier: GPL-3.0-or-later
// The game's drawing surface: a 16-bit RGB565 back buffer that the screens are
// painted into, presented in the form's window at whatever size the window has
// (the form switches it between windowed and full screen).
#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TDXDraw;
class TDXImageList;

struct TFont {
    int Size = 8; // points, at 96 dots per inch
    TColor Color = clBlack;
};

enum TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
};

// Text output on the back buffer. Made on first use, it lives until the back
// buffer is made anew; its font then starts again from the defaults.
class TCanvas {
public:
    explicit TCanvas(TDXDraw& owner)
        : owner_(owner)
    {
    }

    TFont Font;
    TBrush Brush;

    // Writes `text` (UTF-8) with the top-left corner of its cell at (x, y).
    void TextOut(int x, int y, const std::string& text);
    // A one-pixel frame in the brush's colour around the rectangle from
    // (left, top) to (right, bottom), the right and bottom edges excluded.
    void FrameRect(int left, int top, int right, int bottom);
    // The rectangle filled with the brush's colour, the same edges excluded.
    void FillRect(int left, int top, int right, int bottom);
    // Gives the back buffer back; comes before the flip.
    void Release() { held_ = false; }
    bool Held() const { return held_; }

private:
    TDXDraw& owner_;
    bool held_ = false;
};

class TDXDraw {
public:
    explicit TDXDraw(TForm& owner);
    ~TDXDraw();
    TDXDraw(const TDXDraw&) = delete;
    TDXDraw& operator=(const TDXDraw&) = delete;

    bool AutoInitialize = true;

    // Brings the surface up for the form's window as it is. Raises "Primary
    // Surface cannot be made" or "Surface cannot be made".
    void Initialize();
    void Finalize();
    bool Initialized() const { return initialized_; }
    // True when the surface can be drawn on; restores a lost surface first.
    bool CanDraw();

    int SurfaceWidth() const { return width_; }
    int SurfaceHeight() const { return height_; }

    // The mouse cursor over the surface.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // Fills the whole back buffer.
    void Fill(TColor color);
    // The text canvas of the back buffer.
    TCanvas& Canvas();
    // Waits for the next frame's turn (60 a second), then presents the back buffer.
    void Flip();
    // Whether the next flip's turn has come at `nowNs`, or comes within a
    // quarter of a frame (so that a display's frame a little early still
    // counts); true before the first flip.
    bool FrameDue(uint64_t nowNs) const;
    // Presents the current back buffer again without waiting (the window was
    // uncovered); nothing before the first flip, which presents the first frame.
    void Repaint();

    // How many frames have been presented.
    int Presented() const { return presented_; }

    // One pixel of the back buffer as RGB565.
    uint16_t Pixel(int x, int y) const;
    // Writes the back buffer to a BMP file (screenshots, golden images).
    void SaveBackBuffer(const std::string& path) const;

    // Image lists that keep drawable copies on this surface.
    void Attach(TDXImageList* list);
    void Detach(TDXImageList* list);

    // Called by the window when the renderer lost its textures.
    void MarkLost() { lost_ = true; }

    // The renderer, its texture and the back buffer, for the platform's own sources.
    struct Sdl;
    Sdl& Internal() const { return *sdl_; }

private:
    void Present();
    void RestoreLost();

    TForm& owner_;
    bool initialized_ = false;
    bool lost_ = false;
    int width_ = 640;
    int height_ = 480;
    TCursor cursor_ = crDefault;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<TCanvas> canvas_;
    std::vector<TDXImageList*> lists_;
    uint64_t nextFrame_ = 0;
    bool flipped_ = false;
    int presented_ = 0;
};
