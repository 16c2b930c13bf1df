#include "platform/Picture.h"

#include "common/Exception.h"
#include "platform/BitmapCheck.h"
#include "platform/SdlInternal.h"

#include <cstdio>

namespace {
// The picture that SDL loaded; raises when it loaded none.
std::shared_ptr<TSurface> Loaded(SDL_Surface* loaded)
{
    if (!loaded) throw Exception("Bitmap image is not valid");
    return std::make_shared<TSurface>(loaded);
}
} // namespace

void TPicture::LoadFromFile(const std::string& path)
{
    std::vector<uint8_t> buffer;
    LoadFromFile(path, buffer);
}

void TPicture::LoadFromFile(const std::string& path, std::vector<uint8_t>& buffer)
{
    ReadBitmapFile(path, buffer); // checked by its headers before it is read whole
    LoadFromMemory(buffer.data(), buffer.size());
}

void TPicture::LoadFromMemory(const void* data, size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) throw Exception("Bitmap image is not valid");
    surface_ = Loaded(SDL_LoadBMP_RW(rw, 1));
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
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface_->s, SDL_PIXELFORMAT_RGB565, 0);
    return copy ? std::make_shared<TSurface>(copy) : nullptr;
}

int TPicture::Width() const { return surface_ ? surface_->s->w : 0; }
int TPicture::Height() const { return surface_ ? surface_->s->h : 0; }
