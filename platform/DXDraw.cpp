#include "platform/DXDraw.h"

#include "common/Exception.h"
#include "platform/DXImageList.h"
#include "platform/Forms.h"
#include "platform/SdlInternal.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

// The game loop's pace: the 60 Hz of the 640 x 480 mode the game was made for.
constexpr uint64_t kFramePeriodNs = 1000000000ull / 60;

// A 32-bit texture format that the renderer takes as it is.
uint32_t NativeTextureFormat(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
            Uint32 f = info.texture_formats[i];
            if (SDL_BITSPERPIXEL(f) == 24 || SDL_BITSPERPIXEL(f) == 32) {
                if (!SDL_ISPIXELFORMAT_FOURCC(f) && SDL_BYTESPERPIXEL(f) == 4) return f;
            }
        }
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    SDL_Surface* target = owner_.BackBuffer();
    if (!target) throw Exception("Canvas does not allow drawing");
    held_ = true;
    SDL_Surface* rendered = RenderCanvasText(Font.Size, Font.Color, text);
    if (!rendered) return;
    SDL_Rect dst{x, y, rendered->w, rendered->h};
    if (Brush.Style == bsSolid) {
        SDL_Rect box = dst;
        SDL_FillRect(
            target, &box,
            SDL_MapRGB(target->format, GetRValue(Brush.Color), GetGValue(Brush.Color), GetBValue(Brush.Color)));
    }
    SDL_BlitSurface(rendered, nullptr, target, &dst);
}

TDXDraw::TDXDraw(TForm& owner)
    : owner_(owner)
{
    owner_.AttachDXDraw(this);
}

TDXDraw::~TDXDraw()
{
    Finalize();
    owner_.AttachDXDraw(nullptr);
}

void TDXDraw::Attach(TDXImageList* list) { lists_.push_back(list); }

void TDXDraw::Detach(TDXImageList* list)
{
    lists_.erase(std::remove(lists_.begin(), lists_.end(), list), lists_.end());
}

void TDXDraw::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    owner_.ApplyCursor(cursor_);
}

void TDXDraw::Initialize()
{
    if (initialized_) Finalize();
    SDL_Window* window = owner_.Handle();
    if (!window) return; // comes up when the window is first shown

    // Change the window only where it differs: each change is a round trip to
    // the window manager.
    const bool fullScreen = (Options & doFullScreen) != 0;
    const bool isFullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullScreen != isFullScreen &&
        SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        throw Exception("Display mode cannot be changed (640x480 16bit)");
    if (!fullScreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w != owner_.ClientWidth || h != owner_.ClientHeight)
            SDL_SetWindowSize(window, owner_.ClientWidth, owner_.ClientHeight);
    }
    owner_.ApplyCursor(cursor_);

    renderer_ = SDL_CreateRenderer(window, -1, 0);
    if (!renderer_) throw Exception("Primary Surface cannot be made");
    // The back buffer keeps the size of the window's client area; in full screen
    // it is scaled to cover the screen, letterboxed where the aspect differs.
    width_ = owner_.ClientWidth;
    height_ = owner_.ClientHeight;
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    textureFormat_ = NativeTextureFormat(renderer_);
    texture_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    backBuffer_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 16, SDL_PIXELFORMAT_RGB565);
    if (!texture_ || !backBuffer_) {
        Finalize();
        throw Exception("Surface cannot be made");
    }
    SDL_FillRect(backBuffer_, nullptr, 0);
    canvas_.reset();
    initialized_ = true;
    lost_ = false;
    for (TDXImageList* list : lists_) list->Restore();
}

void TDXDraw::Finalize()
{
    if (!initialized_ && !renderer_ && !backBuffer_) return;
    initialized_ = false;
    for (TDXImageList* list : lists_) list->ReleaseCopies();
    canvas_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (backBuffer_) SDL_FreeSurface(backBuffer_);
    backBuffer_ = nullptr;
}

void TDXDraw::RestoreLost()
{
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (texture_) lost_ = false;
}

bool TDXDraw::CanDraw()
{
    if (!initialized_) return false;
    if (lost_) {
        RestoreLost();
        for (TDXImageList* list : lists_) list->Restore();
    }
    return !lost_ && backBuffer_ && texture_;
}

void TDXDraw::Fill(TColor color)
{
    if (!backBuffer_) return;
    SDL_FillRect(backBuffer_, nullptr,
                 SDL_MapRGB(backBuffer_->format, GetRValue(color), GetGValue(color), GetBValue(color)));
}

TCanvas& TDXDraw::Canvas()
{
    if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

void TDXDraw::Present()
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        lost_ = true;
        return;
    }
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGB565, backBuffer_->pixels, backBuffer_->pitch, textureFormat_,
                      pixels, pitch);
    SDL_UnlockTexture(texture_);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void TDXDraw::Flip()
{
    if (!CanDraw()) return;
    if (canvas_) canvas_->Release();
    // Every flip waits for its turn on a 60 Hz grid. A frame that comes late
    // by more than a whole period starts a new grid instead of a burst.
    TClock& clock = owner_.App().Clock();
    uint64_t now = clock.Now();
    if (nextFrame_ == 0 || now > nextFrame_ + kFramePeriodNs) {
        nextFrame_ = now;
    } else {
        clock.SleepUntil(nextFrame_);
    }
    nextFrame_ += kFramePeriodNs;
    Present();
}

void TDXDraw::Repaint()
{
    if (CanDraw()) Present();
}

uint16_t TDXDraw::Pixel(int x, int y) const
{
    if (!backBuffer_ || x < 0 || y < 0 || x >= backBuffer_->w || y >= backBuffer_->h) return 0;
    auto* row = static_cast<const uint8_t*>(backBuffer_->pixels) + size_t(y) * size_t(backBuffer_->pitch);
    return reinterpret_cast<const uint16_t*>(row)[x];
}

void TDXDraw::SaveBackBuffer(const std::string& path) const
{
    if (!backBuffer_) throw Exception("Surface cannot be made");
    if (SDL_SaveBMP(backBuffer_, path.c_str()) != 0) throw Exception("Cannot create file " + path);
}
