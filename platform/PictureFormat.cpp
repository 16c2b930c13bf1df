// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the desktop programs read (platform/SdlInternal.h): Windows
// bitmaps, by SDL itself.
#include "platform/BitmapCheck.h"
#include "platform/SdlInternal.h"

bool PictureHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize)
{
    return BitmapHeaderFits(header, headerSize, fileSize);
}

SDL_Surface* DecodePicture(SDL_RWops* rw) { return SDL_LoadBMP_RW(rw, 1); }
