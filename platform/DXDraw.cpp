// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DXDraw.h"

#include "common/Exception.h"
#include "common/StartUpTimes.h"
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
            // Both depths pass because a format may keep 24 significant bits in four bytes; the
            // byte count below then turns away packed three-byte formats. In a FOURCC code these
            // bits are no depth at all.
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
    SDL_Surface* target = owner_.Internal().backBuffer;
    if (!target) throw Exception("Canvas does not allow drawing");
    // Held even when the text yields nothing to draw; Flip releases it.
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

void TCanvas::FrameRect(int left, int top, int right, int bottom)
{
    SDL_Surface* target = owner_.Internal().backBuffer;
    if (!target) throw Exception("Canvas does not allow drawing");
    held_ = true;
    if (right <= left || bottom <= top) return;
    const Uint32 colour =
        SDL_MapRGB(target->format, GetRValue(Brush.Color), GetGValue(Brush.Color), GetBValue(Brush.Color));
    // The far edges are excluded, so (10, 20)-(14, 23) gives rows at y 20 and 22, four pixels
    // wide, and columns at x 10 and 13, three pixels high. The corners are painted twice in the
    // same colour.
    const SDL_Rect edges[4] = {{left, top, right - left, 1},
                               {left, bottom - 1, right - left, 1},
                               {left, top, 1, bottom - top},
                               {right - 1, top, 1, bottom - top}};
    for (const SDL_Rect& edge : edges) SDL_FillRect(target, &edge, colour);
}

void TCanvas::FillRect(int left, int top, int right, int bottom)
{
    SDL_Surface* target = owner_.Internal().backBuffer;
    if (!target) throw Exception("Canvas does not allow drawing");
    held_ = true;
    if (right <= left || bottom <= top) return;
    const SDL_Rect area{left, top, right - left, bottom - top};
    SDL_FillRect(target, &area,
                 SDL_MapRGB(target->format, GetRValue(Brush.Color), GetGValue(Brush.Color), GetBValue(Brush.Color)));
}

TDXDraw::TDXDraw(TForm& owner)
    : owner_(owner),
      sdl_(std::make_unique<Sdl>())
{
    owner_.AttachDXDraw(this);
}

TDXDraw::~TDXDraw()
{
    Finalize();
    owner_.AttachDXDraw(nullptr);
}

// The list is not owned: it has to be detached before it dies, since Initialize, Finalize and
// CanDraw call through these pointers. Attaching makes no drawable copies by itself.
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
    // SDL allows a window one renderer, so the old one has to go before another is made.
    if (initialized_) Finalize();
    SDL_Window* window = owner_.Internal().window;
    if (!window) return; // comes up when the window is first shown

    // Whole multiples of the picture keep its pixels square and sharp.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    sdl_->renderer = SDL_CreateRenderer(window, -1, 0);
    if (!sdl_->renderer) throw Exception("Primary Surface cannot be made");
    owner_.RendererMade();
    // The back buffer keeps the size of the form's client area whatever the
    // window's size: the picture is scaled to fill the window or the screen
    // with its aspect kept, letterboxed in black.
    width_ = owner_.ClientWidth;
    height_ = owner_.ClientHeight;
    SDL_RenderSetLogicalSize(sdl_->renderer, width_, height_);
    sdl_->textureFormat = NativeTextureFormat(sdl_->renderer);
    sdl_->texture =
        SDL_CreateTexture(sdl_->renderer, sdl_->textureFormat, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    sdl_->backBuffer = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 16, SDL_PIXELFORMAT_RGB565);
    if (!sdl_->texture || !sdl_->backBuffer) {
        // Cleans up although initialized_ is still false, because Finalize also looks at the
        // renderer and the back buffer.
        Finalize();
        throw Exception("Surface cannot be made");
    }
    SDL_FillRect(sdl_->backBuffer, nullptr, 0);
    canvas_.reset();
    // Set before the lists are restored, as an item's Restore does nothing while the surface is
    // not initialised.
    initialized_ = true;
    lost_ = false;
    StartUpTimes::Ends("renderer");
    for (TDXImageList* list : lists_) list->Restore();
    StartUpTimes::Ends("drawable copies");
}

void TDXDraw::Finalize()
{
    // A second call, or one before Initialize, ends here. The frame grid, flipped_ and the count
    // of presented frames are kept for the next Initialize.
    if (!initialized_ && !sdl_->renderer && !sdl_->backBuffer) return;
    initialized_ = false;
    for (TDXImageList* list : lists_) list->ReleaseCopies();
    canvas_.reset();
    // The texture goes before its renderer: destroying the renderer frees its textures too, which
    // would leave this pointer dangling.
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    sdl_->texture = nullptr;
    if (sdl_->renderer) SDL_DestroyRenderer(sdl_->renderer);
    sdl_->renderer = nullptr;
    if (sdl_->backBuffer) SDL_FreeSurface(sdl_->backBuffer);
    sdl_->backBuffer = nullptr;
}

void TDXDraw::RestoreLost()
{
    // Only the texture is made anew; the back buffer lies in main memory and keeps its picture.
    // When this fails lost_ stays set, so the next CanDraw tries again.
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    sdl_->texture =
        SDL_CreateTexture(sdl_->renderer, sdl_->textureFormat, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (sdl_->texture) lost_ = false;
}

bool TDXDraw::CanDraw()
{
    if (!initialized_) return false;
    if (lost_) {
        RestoreLost();
        for (TDXImageList* list : lists_) list->Restore();
    }
    return !lost_ && sdl_->backBuffer && sdl_->texture;
}

void TDXDraw::Fill(TColor color)
{
    if (!sdl_->backBuffer) return;
    SDL_FillRect(sdl_->backBuffer, nullptr,
                 SDL_MapRGB(sdl_->backBuffer->format, GetRValue(color), GetGValue(color), GetBValue(color)));
}

TCanvas& TDXDraw::Canvas()
{
    // Initialize and Finalize drop the canvas, so the returned reference must not be kept across
    // them.
    if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
    return *canvas_;
}

void TDXDraw::Present()
{
    void* pixels = nullptr;
    int pitch = 0;
    // A failed lock drops this frame uncounted and leaves the repair to the next CanDraw.
    if (SDL_LockTexture(sdl_->texture, nullptr, &pixels, &pitch) != 0) {
        lost_ = true;
        return;
    }
    // Converts the whole picture, as a locked texture's old contents cannot be relied on. Both
    // pitches are passed because rows may be padded.
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGB565, sdl_->backBuffer->pixels, sdl_->backBuffer->pitch,
                      sdl_->textureFormat, pixels, pitch);
    SDL_UnlockTexture(sdl_->texture);
    // Clears the letterbox bars as well, which the copy of the picture does not cover.
    SDL_RenderClear(sdl_->renderer);
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
    SDL_RenderPresent(sdl_->renderer);
    ++presented_;
}

void TDXDraw::Flip()
{
    if (!CanDraw()) return;
    if (canvas_) canvas_->Release();
    // Every flip waits for its turn on a 60 Hz grid. A frame that comes late
    // by more than a whole period starts a new grid instead of a burst.
    TClock& clock = owner_.App().Clock();
    uint64_t now = clock.Now();
    // With a turn at 100 ms, a flip at 110 ms goes ahead at once and the next turn stays at about
    // 116.7 ms; one at 120 ms is over a period late, so the grid restarts there and the next turn
    // is about 136.7 ms.
    if (nextFrame_ == 0 || now > nextFrame_ + kFramePeriodNs) {
        nextFrame_ = now;
    } else {
        clock.SleepUntil(nextFrame_);
    }
    // Counted from the turn, not from the time of waking, so small delays do not add up.
    nextFrame_ += kFramePeriodNs;
    Present();
    flipped_ = true;
}

// A quarter of the period is about 4.2 ms: a turn at 100 ms counts as due from about 95.8 ms.
bool TDXDraw::FrameDue(uint64_t nowNs) const { return nextFrame_ == 0 || nowNs + kFramePeriodNs / 4 >= nextFrame_; }

void TDXDraw::Repaint()
{
    // Leaves the frame grid alone, so an extra presentation does not delay the next flip.
    if (flipped_ && CanDraw()) Present();
}

uint16_t TDXDraw::Pixel(int x, int y) const
{
    if (!sdl_->backBuffer || x < 0 || y < 0 || x >= sdl_->backBuffer->w || y >= sdl_->backBuffer->h) return 0;
    // The pitch is in bytes and may exceed two bytes per pixel times the width, so the row is
    // found bytewise before x counts 16-bit pixels.
    auto* row = static_cast<const uint8_t*>(sdl_->backBuffer->pixels) + size_t(y) * size_t(sdl_->backBuffer->pitch);
    return reinterpret_cast<const uint16_t*>(row)[x];
}

void TDXDraw::SaveBackBuffer(const std::string& path) const
{
    if (!sdl_->backBuffer) throw Exception("Surface cannot be made");
    if (SDL_SaveBMP(sdl_->backBuffer, path.c_str()) != 0) throw Exception("Cannot create file " + path);
}
