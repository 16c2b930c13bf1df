// SPDX-License-Identifier: GPL-3.0-or-later
// Text rendering for the canvas: the face, sizes at 96 dots per inch, and a cache
// of rendered strings (the panel and menu texts repeat from frame to frame).
#pragma once

#include "platform/Graphics.h"

#include <string>

// The file of the face that the canvas writes with (FontFileFontconfig.cpp,
// FontFileWindows.cpp). On Linux what fontconfig gives for
// "MS Sans Serif" with the Czech letters, else a sans-serif face with them; on
// Windows the DejaVuSans.ttf beside the program. Raises when there is none.
const std::string& CanvasFontFile();

// What the cache of rendered strings holds now: their count and the bytes of
// their pixels. For the soak's report.
struct TextCacheSize {
    size_t Texts = 0;
    size_t Bytes = 0;
};
TextCacheSize CanvasTextCacheSize();
