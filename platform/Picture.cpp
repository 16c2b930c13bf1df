// SPDX-License-Identifier: GPL-3.0-or-later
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
    CheckBitmapFile(path); // the headers first: nothing is allocated for a hostile file
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) throw Exception("Cannot open file " + path);
    surface_ = Loaded(SDL_LoadBMP_RW(rw, 1));
    bitCount_ = surface_->s->format->BitsPerPixel;
}

void TPicture::LoadFromMemory(const void* data, size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) throw Exception("Bitmap image is not valid");
    surface_ = Loaded(SDL_LoadBMP_RW(rw, 1));
    bitCount_ = surface_->s->format->BitsPerPixel;
}

int TPicture::Width() const { return surface_ ? surface_->s->w : 0; }
int TPicture::Height() const { return surface_ ? surface_->s->h : 0; }
