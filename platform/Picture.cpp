// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Picture.h"

#include "common/Exception.h"
#include "common/Files.h"
#include "platform/BitmapCheck.h"
#include "platform/SdlInternal.h"

#include <cstdio>

namespace {
// The picture that `rw` reads (closed then); raises when it is none.
std::shared_ptr<TSurface> Decoded(SDL_RWops* rw)
{
    SDL_Surface* loaded = DecodePicture(rw);
    if (!loaded) throw Exception("Bitmap image is not valid");
    return std::make_shared<TSurface>(loaded);
}
} // namespace

void TPicture::LoadFromFile(const std::string& path)
{
    // Checked by its headers, then decoded as it is read: the file is opened once.
    const int fd = OpenBitmapFile(path);
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        CloseFileQuietly(fd);
        throw Exception("Bitmap image is not valid");
    }
    setvbuf(file, nullptr, _IOFBF, 64 << 10); // a few large reads, not one per row
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        fclose(file);
        throw Exception("Bitmap image is not valid");
    }
    Take(Decoded(rw));
}

void TPicture::LoadFromMemory(const void* data, size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) throw Exception("Bitmap image is not valid");
    Take(Decoded(rw));
}

void TPicture::Take(std::shared_ptr<TSurface> decoded)
{
    surface_ = std::move(decoded);
    bitCount_ = surface_->s->format->BitsPerPixel;
    rgb565Ahead_ = {};
}

std::shared_ptr<TSurface> TPicture::Rgb565()
{
    if (rgb565Ahead_.valid()) {
        std::shared_ptr<TSurface> made = rgb565Ahead_.get();
        rgb565Ahead_ = {}; // used once: the next surface gets a copy of its own
        if (made) return made;
    }
    if (!surface_) return nullptr;
    SDL_Surface* from = surface_->s;
    if (from->format->format != SDL_PIXELFORMAT_BGR24) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_RGB565, 0);
        return copy ? std::make_shared<TSurface>(copy) : nullptr;
    }
    // Every picture of the game's own is 24 bits a pixel; SDL takes its
    // slowest path for them. The same result: each colour's top bits.
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 16, SDL_PIXELFORMAT_RGB565);
    if (!copy) return nullptr;
    for (int y = 0; y < from->h; ++y) {
        const uint8_t* bgr = static_cast<const uint8_t*>(from->pixels) + y * from->pitch;
        uint16_t* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < from->w; ++x, bgr += 3)
            out[x] = uint16_t((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
    }
    return std::make_shared<TSurface>(copy);
}

int TPicture::Width() const { return surface_ ? surface_->s->w : 0; }
int TPicture::Height() const { return surface_ ? surface_->s->h : 0; }
