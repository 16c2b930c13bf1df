// The game's drawing surface: a 16-bit RGB565 back buffer that the screens are
// painted into, presented in the form's window, windowed or full screen.
#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

class TForm;
class TDXDraw;
class TDXImageList;

enum TDXDrawOption : unsigned {
    doFullScreen = 1u << 0,
    doAllowReboot = 1u << 1,
    doWaitVBlank = 1u << 2,
    doCenter = 1u << 3,
    doDirectX7Mode = 1u << 4,
    doHardware = 1u << 5,
    doSelectDriver = 1u << 6,
    doFlip = 1u << 7,
    doStretch = 1u << 8,
};
using TDXDrawOptions = unsigned;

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

    // What the game asks for; a change of doFullScreen takes effect at the next Initialize.
    TDXDrawOptions Options = doAllowReboot | doWaitVBlank | doCenter | doDirectX7Mode | doHardware | doSelectDriver;
    bool AutoInitialize = true;

    // Brings the surface up in the mode that Options asks for. Raises
    // "Display mode cannot be changed (640x480 16bit)" or "... cannot be made".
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
    // Presents the current back buffer again without waiting (the window was uncovered).
    void Repaint();

    // The back buffer, for the image lists and for tests. Null while not initialised.
    SDL_Surface* BackBuffer() const { return backBuffer_; }
    // One pixel of the back buffer as RGB565.
    uint16_t Pixel(int x, int y) const;
    // Writes the back buffer to a BMP file (screenshots, golden images).
    void SaveBackBuffer(const std::string& path) const;

    // Image lists that keep drawable copies on this surface.
    void Attach(TDXImageList* list);
    void Detach(TDXImageList* list);

    // Called by the window when the renderer lost its textures.
    void MarkLost() { lost_ = true; }

private:
    void Present();
    void RestoreLost();

    TForm& owner_;
    bool initialized_ = false;
    bool lost_ = false;
    int width_ = 640;
    int height_ = 480;
    TCursor cursor_ = crDefault;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    uint32_t textureFormat_ = 0;
    SDL_Surface* backBuffer_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
    std::vector<TDXImageList*> lists_;
    uint64_t nextFrame_ = 0;
};
