// SPDX-License-Identifier: GPL-3.0-or-later
// A picture held in memory, loaded from a Windows bitmap file or from bitmap bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

// The platform's own copy of a picture's pixels (see platform/SdlInternal.h).
struct TSurface;

class TPicture {
public:
    // Raises "Cannot open file <path>" when the file cannot be opened and
    // "Bitmap image is not valid" when it is not a bitmap; the old picture stays then.
    void LoadFromFile(const std::string& path);
    // Raises "Bitmap image is not valid".
    void LoadFromMemory(const void* data, size_t size);

    bool Empty() const { return !surface_; }
    int Width() const;
    int Height() const;
    // Bits per pixel as stored: 24, 8 (with a palette), 4, ...
    int BitCount() const { return bitCount_; }

    // The pixels, for the platform's own sources; null while empty.
    const TSurface* Surface() const { return surface_.get(); }
    // The picture in the drawing surface's 16-bit format (RGB565), for the
    // platform's own sources: the one made ahead (MadeAhead), the first time,
    // else a new one. Null when empty or when it cannot be made.
    std::shared_ptr<TSurface> Rgb565();
    // Hands the picture its 16-bit form being made on another thread (as
    // TPictureLoader does): the next Rgb565 waits for it and gives it, or
    // makes its own when it comes null. Loading the picture again drops it.
    void MadeAhead(std::shared_future<std::shared_ptr<TSurface>> rgb565) { rgb565Ahead_ = std::move(rgb565); }

private:
    void Take(std::shared_ptr<TSurface> decoded);
    std::shared_ptr<TSurface> surface_;
    int bitCount_ = 0;
    std::shared_future<std::shared_ptr<TSurface>> rgb565Ahead_;
};
