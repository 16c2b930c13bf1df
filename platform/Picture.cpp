#include "platform/Picture.h"

#include "common/Exception.h"
#include "platform/BitmapCheck.h"
#include "platform/SdlInternal.h"

#include <cstdio>

void TPicture::Take(SDL_Surface* loaded)
{
    if (!loaded) throw Exception("Bitmap image is not valid");
    bitCount_ = loaded->format->BitsPerPixel;
    surface_.reset(loaded, SDL_FreeSurface);
}

void TPicture::LoadFromFile(const std::string& path)
{
    CheckBitmapFile(path); // the headers first: nothing is allocated for a hostile file
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) throw Exception("Cannot open file " + path);
    Take(SDL_LoadBMP_RW(rw, 1));
}

void TPicture::LoadFromMemory(const void* data, size_t size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) throw Exception("Bitmap image is not valid");
    Take(SDL_LoadBMP_RW(rw, 1));
}

int TPicture::Width() const { return surface_ ? surface_->w : 0; }
int TPicture::Height() const { return surface_ ? surface_->h : 0; }
