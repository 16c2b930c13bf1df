// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the web build reads (platform/SdlInternal.h): Windows bitmaps
// as on the desktop (a player's own images/), and PNG, the lossless form in
// which the site's menu pictures travel at a ninth of the bitmaps' bytes,
// decoded by SDL2_image (dist/web/deps.sh). A PNG's size is checked in its
// header before anything is decoded, as a bitmap's is.
#include "platform/BitmapCheck.h"
#include "platform/SdlInternal.h"

#include <SDL_image.h>

#include <cstring>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the IHDR chunk's length, type, width and height.
constexpr size_t kPngSizeEnd = 24;

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool IsPng(const uint8_t* header, size_t headerSize)
{
    return headerSize >= sizeof kPngSignature && std::memcmp(header, kPngSignature, sizeof kPngSignature) == 0;
}

} // namespace

bool PictureHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize)
{
    if (!IsPng(header, headerSize)) return BitmapHeaderFits(header, headerSize, fileSize);
    if (headerSize < kPngSizeEnd || BigEndian32(header + 8) != 13 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t width = BigEndian32(header + 16), height = BigEndian32(header + 20);
    return width >= 1 && width <= uint32_t(MaxBitmapWidth) && height >= 1 && height <= uint32_t(MaxBitmapHeight);
}

SDL_Surface* DecodePicture(SDL_RWops* rw)
{
    uint8_t signature[sizeof kPngSignature] = {};
    const size_t got = SDL_RWread(rw, signature, 1, sizeof signature);
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(rw);
        return nullptr;
    }
    if (!IsPng(signature, got)) return SDL_LoadBMP_RW(rw, 1);
    SDL_Surface* png = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    return png;
}
