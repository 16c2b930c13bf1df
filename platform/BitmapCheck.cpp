// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BitmapCheck.h"
#include "platform/SdlInternal.h"

#include "common/Exception.h"
#include "common/Files.h"

namespace {

constexpr size_t FileHeaderSize = 14;

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
int64_t I32(const uint8_t* p) { return int64_t(int32_t(U32(p))); }

} // namespace

bool BitmapHeaderFits(const uint8_t* header, size_t headerSize, uint64_t fileSize, int32_t* widthOut,
                      int32_t* heightOut)
{
    if (headerSize > fileSize) headerSize = size_t(fileSize);
    if (headerSize < FileHeaderSize + 4 || header[0] != 'B' || header[1] != 'M') return false;
    const uint64_t pixelsAt = U32(header + 10);
    const uint32_t infoSize = U32(header + 14);
    const uint8_t* info = header + FileHeaderSize;

    int64_t width, height;
    uint32_t bitCount, compression = 0, colorsUsed = 0;
    uint64_t paletteEntry = 4;
    if (infoSize == 12) { // the old OS/2 header: 16-bit sizes, three-byte palette entries
        if (headerSize < FileHeaderSize + 12) return false;
        width = U16(info + 4);
        height = U16(info + 6);
        bitCount = U16(info + 10);
        paletteEntry = 3;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
               infoSize == 124) {
        if (headerSize < FileHeaderSize + 40) return false;
        width = I32(info + 4);
        height = I32(info + 8);
        bitCount = U16(info + 14);
        compression = U32(info + 16);
        colorsUsed = U32(info + 32);
    } else {
        return false;
    }

    // Negative heights are stored top row first.
    if (height < 0) height = -height;
    if (width < 1 || width > MaxBitmapWidth || height < 1 || height > MaxBitmapHeight) return false;

    bool compressed = false;
    switch (compression) {
    case 0: // plain rows
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
            return false;
        break;
    case 1: // run lengths of bytes
        if (bitCount != 8) return false;
        compressed = true;
        break;
    case 2: // run lengths of nibbles
        if (bitCount != 4) return false;
        compressed = true;
        break;
    case 3: // bit fields
    case 6:
        if (bitCount != 16 && bitCount != 32) return false;
        break;
    default:
        return false;
    }

    // The palette: at most one entry per colour the depth can show, between
    // the headers and the pixels.
    if (bitCount <= 8) {
        const uint64_t colors = colorsUsed != 0 ? colorsUsed : uint64_t(1) << bitCount;
        if (colors > (uint64_t(1) << bitCount)) return false;
        if (FileHeaderSize + infoSize + colors * paletteEntry > pixelsAt) return false;
    } else if (colorsUsed > 256) {
        return false;
    }
    if (pixelsAt < FileHeaderSize + infoSize || pixelsAt > fileSize) return false;

    // Rows are padded to four bytes; compressed pixels need at least one byte.
    const uint64_t rowSize = (uint64_t(width) * bitCount + 31) / 32 * 4;
    const uint64_t pixelSize = compressed ? 1 : rowSize * uint64_t(height);
    if (pixelSize > fileSize - pixelsAt) return false;
    if (widthOut) *widthOut = int32_t(width);
    if (heightOut) *heightOut = int32_t(height);
    return true;
}

int OpenBitmapFile(const std::string& path)
{
    // A folder, FIFO or device is not a picture; it is not even opened when
    // it can be told beforehand.
    int fd;
    try {
        fd = OpenRegularFile(path, false);
    } catch (const EInOutError& e) {
        if (e.ErrorCode == ErrorAccessDenied && KindOf(path) != FileKind::Missing && !IsRegularFile(path))
            throw Exception("Bitmap image is not valid");
        throw Exception("Cannot open file " + path);
    }
    bool fits = false;
    try {
        const uint64_t size = FileSize(fd);
        if (size <= MaxBitmapFileSize) {
            // The headers first: nothing more is read or allocated for a file whose headers lie.
            uint8_t header[FileHeaderSize + 124];
            const size_t got = ReadFully(fd, header, sizeof header);
            Rewind(fd);
            fits = PictureHeaderFits(header, got, size);
        }
    } catch (const EInOutError&) {
    }
    if (!fits) {
        CloseFileQuietly(fd);
        throw Exception("Bitmap image is not valid");
    }
    return fd;
}
