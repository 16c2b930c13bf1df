// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows bitmap's headers checked before the picture is decoded, so that a
// damaged or hostile file is refused before anything is allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The largest picture the game takes: the size of its screen.
constexpr int32_t MaxBitmapWidth = 640;
constexpr int32_t MaxBitmapHeight = 480;
// The largest file read as a picture: many times what a picture of that size
// needs (about 1.2 MB at 32 bits per pixel).
constexpr uint64_t MaxBitmapFileSize = 16u << 20;

// Whether `header` (the first bytes of a file of `fileSize` bytes; the first
// 54 suffice, fewer when the file is shorter) describes a bitmap that can be
// decoded: "BM", a known header, at most 640 x 480 pixels, a known depth and
// compression, a palette and pixels that fit in the file. When it does, the
// picture's width and height go to `width` and `height` where they are given.
bool BitmapHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize, int32_t* width = nullptr,
                      int32_t* height = nullptr);

// The bitmap file at `path` opened for reading from its start, its headers
// checked first: raises "Cannot open file <path>" when it cannot be opened
// and "Bitmap image is not valid" when it is not a regular file, is larger
// than MaxBitmapFileSize, or its headers do not fit. Never blocks on a FIFO.
// The caller closes the descriptor.
int OpenBitmapFile(const std::string& path);
