// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's pictures: the site's menu pictures travel as PNG and are
// drawn with exactly the pixels of the BMPs they were made from; a PNG's
// size is checked in its header, as a bitmap's is, before it is decoded.
#include "platform/BitmapCheck.h"
#include "platform/Picture.h"
#include "platform/SdlInternal.h"

#include "common/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The RGB565 pixels of a picture file, row by row.
std::vector<uint16_t> Pixels(const std::string& path)
{
    TPicture picture;
    picture.LoadFromFile(path);
    const std::shared_ptr<TSurface> surface = picture.Rgb565();
    EXPECT_TRUE(surface);
    std::vector<uint16_t> pixels;
    if (!surface) return pixels;
    for (int y = 0; y < surface->s->h; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(surface->s->pixels) +
                                                            y * surface->s->pitch);
        pixels.insert(pixels.end(), row, row + surface->s->w);
    }
    return pixels;
}

// The first bytes of a PNG of `width` x `height`: the signature and IHDR.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height, const char* type = "IHDR")
{
    std::vector<uint8_t> h = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    h.insert(h.end(), type, type + 4);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) h.push_back(uint8_t(v >> shift));
    h.insert(h.end(), {8, 2, 0, 0, 0});
    return h;
}

} // namespace

TEST(WebPictures, EveryMenuPictureAsPngHasTheBitmapsPixels)
{
    for (const char* name : {"menu", "new", "options", "autor", "line", "ok", "en/menu", "en/new", "en/options", "en/autor"}) {
        SCOPED_TRACE(name);
        const std::vector<uint16_t> bmp = Pixels(std::string(BRELOVKA_ASSETS_DIR) + "/images/" + name + ".bmp");
        const std::vector<uint16_t> png = Pixels(std::string(BRELOVKA_SITE_PICTURES) + "/" + name + ".png");
        ASSERT_FALSE(bmp.empty());
        EXPECT_TRUE(png == bmp);
    }
}

TEST(WebPictures, APngHeaderIsCheckedForItsSize)
{
    std::vector<uint8_t> cut = PngHeader(30, 30);
    cut.resize(20); // the height missing
    struct Case {
        std::vector<uint8_t> header;
        bool fits;
    } cases[] = {
        {PngHeader(640, 480), true},
        {PngHeader(1, 1), true},
        {PngHeader(641, 480), false},
        {PngHeader(640, 481), false},
        {PngHeader(0, 480), false},
        {PngHeader(0x80000000u, 1), false},
        {PngHeader(30, 30, "IDAT"), false},
        {cut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.header));
        EXPECT_EQ(PictureHeaderFits(c.header.data(), c.header.size(), 100000), c.fits);
    }
}
