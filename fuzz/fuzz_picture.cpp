// SPDX-License-Identifier: GPL-3.0-or-later
// A menu picture as any bytes: its headers are checked, and only a file that
// passes is decoded. Run with -malloc_limit_mb to catch a large allocation.
#include "HeadlessGame.h"

#include "common/Exception.h"
#include "platform/BitmapCheck.h"
#include "platform/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = EnterScratchFolder();
    WriteFileBytes("menu.bmp", data, size);
    const bool fits = BitmapHeaderFits(data, size, size);
    TPicture picture;
    try {
        picture.LoadFromFile("menu.bmp");
    } catch (const Exception&) {
        return 0;
    }
    // Whatever decodes has passed the check and is no bigger than the screen.
    if (!fits || picture.Width() > MaxBitmapWidth || picture.Height() > MaxBitmapHeight) __builtin_trap();
    return 0;
}
