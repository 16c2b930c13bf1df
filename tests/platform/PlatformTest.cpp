// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer under SDL's dummy drivers: drawing with colour keys and
// clipping, text, list indexes, the error box, the timers and the pacing, and
// the sound voices.
#include "common/Exception.h"
#include "common/FolderLock.h"
#include "platform/DXDraw.h"
#include "platform/DXImageList.h"
#include "platform/DXSound.h"
#include "platform/Forms.h"
#include "platform/PictureLoader.h"
#include "platform/SdlInternal.h"
#include "platform/Text.h"
#include "platform/Timers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A 24-bit bitmap file in memory, every pixel `fill`, with `pixels` set apart.
struct Pixel {
    int x, y;
    uint8_t r, g, b;
};
Bytes MakeBmp(int w, int h, SDL_Color fill, std::vector<Pixel> pixels = {})
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, fill.r, fill.g, fill.b));
    for (const Pixel& p : pixels) {
        SDL_Rect r{p.x, p.y, 1, 1};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, p.r, p.g, p.b));
    }
    Bytes out(size_t(w * h * 4 + 1024));
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A mono 16-bit WAVE file of `samples` samples at `rate`.
Bytes MakeWav(int rate, int samples)
{
    Bytes b(44 + size_t(samples) * 2, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    std::memcpy(&b[0], "RIFF", 4);
    put32(4, uint32_t(b.size() - 8));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, uint32_t(rate));
    put32(28, uint32_t(rate * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(40, uint32_t(samples * 2));
    for (int i = 0; i < samples; ++i) put16(44 + size_t(i) * 2, uint16_t((i % 50) * 300));
    return b;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.Initialize();
        app.ErrorBox = [this](const std::string& caption, const std::string& text) {
            boxes.push_back(caption + "|" + text);
        };
        form.Caption = "test";
        form.Show();
        ASSERT_TRUE(draw.CanDraw());
        draw.Fill(clBlack);
    }

    TPictureCollectionItem& AddPicture(const Bytes& bmp, bool transparent, TColor key)
    {
        TPictureCollectionItem& item = list.Add();
        item.Picture.LoadFromMemory(bmp.data(), bmp.size());
        item.Transparent = transparent;
        item.TransparentColor = key;
        item.Restore();
        return item;
    }

    TFakeClock clock;
    TApplication app{clock};
    TForm form{app};
    TDXDraw draw{form};
    TDXImageList list{draw};
    std::vector<std::string> boxes;
    std::vector<Bytes> keep; // picture bytes outlive their items
};

TEST_F(PlatformTest, KeyColourMatchesIn16Bits)
{
    // (4, 2, 4) is not black, but it is 0x0000 in RGB565, like the key.
    Bytes bmp = MakeBmp(4, 1, {0, 0, 0, 255}, {{1, 0, 4, 2, 4}, {2, 0, 8, 0, 0}, {3, 0, 200, 100, 50}});
    TPictureCollectionItem& item = AddPicture(bmp, true, clBlack);
    draw.Fill(RGB(0, 0, 255));
    item.Draw(draw, 10, 10);
    const uint16_t blue = Rgb565(RGB(0, 0, 255));
    EXPECT_EQ(draw.Pixel(10, 10), blue);
    EXPECT_EQ(draw.Pixel(11, 10), blue);
    EXPECT_EQ(draw.Pixel(12, 10), Rgb565(RGB(8, 0, 0)));
    EXPECT_EQ(draw.Pixel(13, 10), Rgb565(RGB(200, 100, 50)));

    // An opaque item draws its black too.
    TPictureCollectionItem& opaque = AddPicture(bmp, false, clBlack);
    opaque.Draw(draw, 10, 20);
    EXPECT_EQ(draw.Pixel(10, 20), 0);
}

TEST_F(PlatformTest, PicturesAreClippedAtTheEdges)
{
    Bytes bmp = MakeBmp(10, 10, {255, 255, 255, 255});
    TPictureCollectionItem& item = AddPicture(bmp, false, clBlack);
    const uint16_t white = Rgb565(clWhite);
    item.Draw(draw, -5, -5);    // top left, partly off
    item.Draw(draw, 635, 475);  // bottom right, partly off
    item.Draw(draw, 700, -300); // wholly off
    item.Draw(draw, -11, 0);    // wholly off to the left
    EXPECT_EQ(draw.Pixel(0, 0), white);
    EXPECT_EQ(draw.Pixel(4, 4), white);
    EXPECT_EQ(draw.Pixel(5, 5), 0);
    EXPECT_EQ(draw.Pixel(639, 479), white);
    EXPECT_EQ(draw.Pixel(634, 474), 0);
    EXPECT_EQ(item.Width(), 10);
    EXPECT_EQ(item.Height(), 10);
}

TEST_F(PlatformTest, DrawableCopiesFollowTheSurface)
{
    Bytes bmp = MakeBmp(2, 2, {255, 0, 0, 255});
    TPictureCollectionItem& item = AddPicture(bmp, false, clBlack);
    EXPECT_TRUE(item.HasCopy());
    draw.Finalize();
    EXPECT_FALSE(item.HasCopy());
    EXPECT_FALSE(draw.CanDraw());
    item.Draw(draw, 0, 0); // nothing to draw on, and no error
    draw.Initialize();
    EXPECT_TRUE(item.HasCopy());
    item.Draw(draw, 0, 0);
    EXPECT_EQ(draw.Pixel(1, 1), Rgb565(RGB(255, 0, 0)));
}

// The window switches itself between windowed and full screen, at once when
// it is shown, else when it is made; the surface, made again, draws in it
// as it finds it, and the window comes back at the size it had.
TEST_F(PlatformTest, TheWindowSwitchesToTheFullScreenAndBackToItsSize)
{
    SDL_Window* window = form.Internal().window;
    auto fullScreen = [](SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    SDL_SetWindowSize(window, 700, 500);
    ASSERT_FALSE(fullScreen(window));
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted ? "full screen" : "windowed");
        draw.Finalize();
        form.SetFullScreenWindow(wanted);
        EXPECT_EQ(form.FullScreenWindow(), wanted);
        EXPECT_EQ(fullScreen(window), wanted);
        draw.Initialize();
        EXPECT_TRUE(draw.CanDraw());
        EXPECT_EQ(draw.SurfaceWidth(), 640);
        EXPECT_EQ(draw.SurfaceHeight(), 480);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);

    TForm another(app);
    another.SetFullScreenWindow(true);
    EXPECT_EQ(another.Internal().window, nullptr);
    another.Show();
    ASSERT_NE(another.Internal().window, nullptr);
    EXPECT_TRUE(fullScreen(another.Internal().window));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlatformTest, TextLandsInItsCellInItsColour)
{
    TCanvas& canvas = draw.Canvas();
    canvas.Brush.Style = bsClear;
    canvas.Font.Size = 12;
    canvas.Font.Color = clYellow;
    canvas.TextOut(100, 200, "Průměr");
    canvas.Release();

    // 12 points at 96 dots per inch: the cell is about 16 pixels high.
    int inked = 0, yellow = 0, minX = 640, minY = 480, maxY = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint16_t p = draw.Pixel(x, y);
            if (p == 0) continue;
            ++inked;
            if (p == Rgb565(clYellow)) ++yellow;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    EXPECT_GT(yellow, 20);
    EXPECT_GE(minX, 100);
    EXPECT_LE(minX, 103);
    EXPECT_GE(minY, 200);
    EXPECT_LE(maxY, 200 + 20);
    EXPECT_GE(maxY - minY, 10);
    EXPECT_GT(inked, yellow); // anti-aliased edges blend into the black

    // A clear brush leaves the background around the glyphs.
    draw.Fill(RGB(0, 255, 0));
    canvas.TextOut(0, 0, "i");
    EXPECT_EQ(draw.Pixel(30, 8), Rgb565(RGB(0, 255, 0)));
}

// The rendered strings are kept for the next frames, but never more than a
// megabyte of them, however many different strings a long session shows.
TEST_F(PlatformTest, TheTextCacheStaysWithinAMegabyte)
{
    TCanvas& canvas = draw.Canvas();
    canvas.Brush.Style = bsClear;
    canvas.Font.Size = 24;
    size_t most = 0, drawnBytes = 0;
    for (int i = 0; i < 200; ++i) {
        const size_t before = CanvasTextCacheSize().Bytes;
        canvas.TextOut(0, 0, "Score of the game number " + std::to_string(i));
        const TextCacheSize now = CanvasTextCacheSize();
        if (now.Bytes > before) drawnBytes += now.Bytes - before;
        most = std::max(most, now.Bytes);
        EXPECT_LE(now.Bytes, size_t(1) << 20) << "after " << i + 1 << " texts";
        EXPECT_GE(now.Texts, 1u);
    }
    canvas.Release();
    EXPECT_GT(drawnBytes, size_t(2) << 20); // the strings drawn would fill two megabytes and more
    EXPECT_GT(most, size_t(1) << 19);        // and the cache did keep them, up to its limit
}

TEST_F(PlatformTest, FrameRectDrawsOnlyTheEdgesInTheBrushColour)
{
    TCanvas& canvas = draw.Canvas();
    canvas.Brush.Color = clYellow;
    canvas.FrameRect(10, 20, 15, 24); // 5 x 4, right and bottom edges excluded
    canvas.Release();
    const char* rows[] = {
        ".......", //
        ".#####.", // y 20
        ".#...#.", //
        ".#...#.", //
        ".#####.", // y 23
        ".......", //
    };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(draw.Pixel(9 + c, 19 + r), rows[r][c] == '#' ? Rgb565(clYellow) : 0)
                << "at (" << 9 + c << ", " << 19 + r << ")";
}

TEST_F(PlatformTest, LosingTheFocusTellsTheForm)
{
    app.CreateForm(form); // the form whose events the loop hands on
    int told = 0;
    form.OnDeactivate = [&] { ++told; };
    struct Case {
        Uint8 event;
        int told;
    } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, 1}, {SDL_WINDOWEVENT_FOCUS_GAINED, 0}, {SDL_WINDOWEVENT_EXPOSED, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.event));
        told = 0;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        app.ProcessMessages();
        EXPECT_EQ(told, c.told);
    }
    // A failure in the handler is reported like any other.
    form.OnDeactivate = [] { throw Exception("Disk full"); };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    app.ProcessMessages();
    EXPECT_EQ(boxes.size(), 1u);
}

// The system takes the full-screen window out of the full screen (a window
// manager's key, the browser's Esc): the form tells its handler once, at
// the window event that comes with it, and is windowed after; a window
// still full screen, or one the form switched itself, tells nothing.
TEST_F(PlatformTest, TheSystemLeavingTheFullScreenTellsTheForm)
{
    app.CreateForm(form);
    SDL_Window* window = form.Internal().window;
    int told = 0;
    bool fullScreenWhileTold = false;
    form.OnFullScreenLeft = [&] {
        ++told;
        fullScreenWhileTold = form.FullScreenWindow();
    };
    auto windowEvent = [&](Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        app.ProcessMessages();
    };
    form.SetFullScreenWindow(true);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(told, 0) << "still full screen";
    ASSERT_EQ(SDL_SetWindowFullscreen(window, 0), 0); // the system's doing
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(fullScreenWhileTold);
    EXPECT_FALSE(form.FullScreenWindow());
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(told, 1) << "told again";

    form.SetFullScreenWindow(true);
    form.SetFullScreenWindow(false);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(told, 1) << "the form's own switch told";

    // A failure in the handler is reported like any other, and told once.
    form.OnFullScreenLeft = [&] {
        ++told;
        throw Exception("Disk full");
    };
    form.SetFullScreenWindow(true);
    ASSERT_EQ(SDL_SetWindowFullscreen(window, 0), 0);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(form.FullScreenWindow());
}

TEST_F(PlatformTest, ListIndexOutsideTheListRaises)
{
    AddPicture(MakeBmp(1, 1, {1, 1, 1, 255}), false, clBlack);
    for (int index : {1, 25, -1}) {
        try {
            list.Items(index);
            FAIL() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

TEST_F(PlatformTest, PictureFileErrors)
{
    TPicture picture;
    EXPECT_THROW(
        try { picture.LoadFromFile("no/such.bmp"); } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Cannot open file no/such.bmp");
            throw;
        },
        Exception);
    const char text[] = "this is not a bitmap at all";
    try {
        picture.LoadFromMemory(text, sizeof text);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
    EXPECT_TRUE(picture.Empty());
}

// A 24-bit picture's drawable copy is what SDL's own conversion makes of it,
// bit for bit: every value of each colour alone, and mixed ones.
TEST_F(PlatformTest, Rgb565CopyOf24BitPictureIsSdlsConversion)
{
    std::vector<Pixel> pixels;
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = uint8_t(i);
        pixels.push_back({i, 0, v, 0, 0});
        pixels.push_back({i, 1, 0, v, 0});
        pixels.push_back({i, 2, 0, 0, v});
        pixels.push_back({i, 3, v, uint8_t(255 - i), uint8_t(i * 37)});
    }
    const Bytes bmp = MakeBmp(256, 5, {1, 2, 3, 255}, pixels);
    TPicture picture;
    picture.LoadFromMemory(bmp.data(), bmp.size());
    ASSERT_EQ(picture.BitCount(), 24);
    const std::shared_ptr<TSurface> ours = picture.Rgb565();
    SDL_Surface* sdls = SDL_ConvertSurfaceFormat(picture.Surface()->s, SDL_PIXELFORMAT_RGB565, 0);
    ASSERT_TRUE(ours && sdls);
    ASSERT_EQ(ours->s->format->format, uint32_t(SDL_PIXELFORMAT_RGB565));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 256; ++x) {
            auto at = [&](SDL_Surface* s) {
                return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
            };
            ASSERT_EQ(at(ours->s), at(sdls)) << x << "," << y;
        }
    SDL_FreeSurface(sdls);
}

// Files read on the loader's thread come out in order as LoadFromFile gives
// them: the pictures, and the errors with their messages, a failed file
// leaving the picture as it was; a picture so loaded draws as any other.
TEST_F(PlatformTest, PictureLoaderGivesWhatLoadFromFileGives)
{
    char folder[] = "/tmp/brelovka-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                std::streamsize(bytes.size()));
    };
    write("a.bmp", MakeBmp(3, 2, {200, 100, 50, 255}, {{1, 1, 0, 0, 0}}));
    write("broken.bmp", {'B', 'M', 'n', 'o'});
    write("b.bmp", MakeBmp(5, 4, {0, 0, 255, 255}));
    write("padded.bmp", MakeBmp(1, 1, {0, 0, 255, 255}));
    ASSERT_EQ(truncate((dir + "/padded.bmp").c_str(), (16 << 20) + 1), 0); // one byte past the largest file taken
    ASSERT_EQ(mkdir((dir + "/folder.bmp").c_str(), 0700), 0);

    struct Case {
        const char* name;
        int width, height; // the previous picture's 7 x 7 after an error
        const char* error;
    } cases[] = {
        {"a.bmp", 3, 2, ""},
        {"missing.bmp", 7, 7, "Cannot open file "},
        {"broken.bmp", 7, 7, "Bitmap image is not valid"},
        {"folder.bmp", 7, 7, "Bitmap image is not valid"},
        {"padded.bmp", 7, 7, "Bitmap image is not valid"},
        {"b.bmp", 5, 4, ""},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(dir + "/" + c.name);
    TPictureLoader loader;
    loader.Start(paths);
    const Bytes previous = MakeBmp(7, 7, {9, 9, 9, 255});
    auto load = [&](auto how, TPicture& picture) {
        picture.LoadFromMemory(previous.data(), previous.size());
        try {
            how(picture);
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string error = c.error == std::string("Cannot open file ") ? c.error + paths[i] : c.error;
        TPicture direct, loaded;
        EXPECT_EQ(load([&](TPicture& p) { p.LoadFromFile(paths[i]); }, direct), error);
        EXPECT_EQ(load([&](TPicture& p) { loader.LoadInto(i, p); }, loaded), error);
        EXPECT_EQ(loaded.Width(), c.width);
        EXPECT_EQ(loaded.Height(), c.height);
    }

    TPictureCollectionItem& item = list.Add();
    loader.Start({dir + "/a.bmp"});
    loader.LoadInto(0, item.Picture);
    item.Restore();
    draw.Fill(clWhite);
    item.Draw(draw, 10, 10);
    EXPECT_EQ(draw.Pixel(10, 10), Rgb565(RGB(200, 100, 50)));
    EXPECT_EQ(draw.Pixel(11, 11), 0);
    EXPECT_EQ(draw.Pixel(13, 10), Rgb565(clWhite));
    std::filesystem::remove_all(dir);
}

TEST_F(PlatformTest, ErrorBoxAddsTheFullStopAndCarriesTheTitle)
{
    app.Title = "Brelovka";
    app.Guard([] { throw Exception("File not found"); });
    app.Guard([] { throw Exception("List index out of bounds (25)"); });
    bool ranAfter = false;
    app.Guard([&] { ranAfter = true; });
    EXPECT_EQ(boxes, (std::vector<std::string>{"Brelovka|File not found.", "Brelovka|List index out of bounds (25)"}));
    EXPECT_TRUE(ranAfter);
}

TEST_F(PlatformTest, FrameRateFollowsTheClock)
{
    TDXTimer timer(form);
    int ticks = 0;
    timer.OnTimer = [&](int) { ++ticks; };
    timer.SetEnabled(true);
    uint64_t t = clock.NowMs();
    // 59 ticks 17 ms apart: 1003 ms, the first tick at or past a second.
    for (int i = 1; i <= 58; ++i) {
        timer.DoTick(t + 17 * uint64_t(i));
        EXPECT_EQ(timer.FrameRate(), 0) << i;
    }
    timer.DoTick(t + 17 * 59);
    EXPECT_EQ(timer.FrameRate(), 59); // 59 * 1000 / 1003 = 58.8
    // The next window: 30 ticks over 1200 ms gives 25.
    uint64_t start = t + 17 * 59;
    for (int i = 1; i <= 30; ++i) timer.DoTick(start + 40 * uint64_t(i));
    EXPECT_EQ(timer.FrameRate(), 25);
    EXPECT_EQ(ticks, 89);
}

TEST_F(PlatformTest, LagCountIsTheElapsedMillisecondsAtLeastOne)
{
    TDXTimer timer(form);
    std::vector<int> lags;
    timer.OnTimer = [&](int lag) { lags.push_back(lag); };
    timer.SetEnabled(true);
    uint64_t t = clock.NowMs();
    timer.DoTick(t);
    timer.DoTick(t + 16);
    timer.DoTick(t + 16);
    EXPECT_EQ(lags, (std::vector<int>{1, 16, 1}));
}

TEST_F(PlatformTest, FlipsAreSixtyASecondWithoutBursts)
{
    uint64_t start = clock.Now();
    for (int i = 0; i < 61; ++i) draw.Flip(); // the first starts the grid
    EXPECT_NEAR(double(clock.Now() - start), 1e9, 1e6);

    // A frame three periods late is shown at once, and the grid starts again from it.
    clock.AdvanceMs(50);
    uint64_t late = clock.Now();
    draw.Flip();
    EXPECT_EQ(clock.Now(), late);
    draw.Flip();
    EXPECT_NEAR(double(clock.Now() - late), 1e9 / 60, 1e3);
}

// A loop driven by the display's frames ticks at most once a frame and at
// most 60 times a second of the clock, whatever the display's rate: a faster
// display does not play faster, a slower one plays slower, as a slow machine
// does. The frames come a little early or late, as a browser's do.
TEST_F(PlatformTest, FramesOfAnyRateTickSixtyTimesASecondAtMost)
{
    struct Case {
        double hz;
        double jitterMs; // every other frame this much early, the others as late
        int ticks;       // in 12 s
    } cases[] = {{60, 0, 720}, {60, 2, 720}, {75, 0, 720}, {120, 0, 720}, {144, 1, 720},
                 {240, 0, 720}, {50, 0, 600}, {30, 0, 360}, {30, 3, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        SCOPED_TRACE(c.jitterMs);
        TDXTimer timer(form);
        timer.ActiveOnly = false;
        int ticks = 0;
        timer.OnTimer = [&](int) {
            ++ticks;
            draw.Flip();
        };
        timer.SetEnabled(true);
        const uint64_t start = clock.Now();
        const int frames = int(c.hz * 12);
        for (int i = 0; i < frames; ++i) {
            double at = i * 1e9 / c.hz + (i % 2 ? 1 : -1) * c.jitterMs * 1e6 * (i > 0);
            clock.Set(std::max(clock.Now(), start + uint64_t(at)));
            ASSERT_TRUE(app.Step(form, false));
        }
        EXPECT_NEAR(ticks, c.ticks, 1);
    }
}

// A handler that holds the loop (a greeting said to its end) holds what comes
// after it: in a loop that may not wait, the next passes handle nothing, fire
// no timer and tick not, until the hold is over; then all of it, in order.
// A key's press and the keyboard's repeats of it while held, with the
// modifiers held: the repeats are marked, the first press is not.
TEST_F(PlatformTest, KeyboardRepeatsOfAPressAreMarked)
{
    std::vector<std::pair<uint16_t, TShiftState>> seen;
    form.OnKeyDown = [&](uint16_t& key, TShiftState shift) { seen.emplace_back(key, shift); };
    for (Uint8 repeat : {0, 1, 1}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        e.key.repeat = repeat;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    ASSERT_TRUE(app.Step(form, false));
    using Press = std::pair<uint16_t, TShiftState>;
    EXPECT_EQ(seen, (std::vector<Press>{{VK_RETURN, ssAlt}, {VK_RETURN, ssAlt | ssRepeat}, {VK_RETURN, ssAlt | ssRepeat}}));
}

TEST_F(PlatformTest, AHoldKeepsTheOrderOfEventsWithoutBlockingTheLoop)
{
    std::vector<int> seen;
    bool over = false;
    int looks = 0;
    form.OnKeyDown = [&](uint16_t& key, TShiftState) {
        seen.push_back(key);
        if (key == 'A') TApplication::Hold([&] {
            ++looks;
            return over;
        });
    };
    TDXTimer timer(form);
    timer.ActiveOnly = false;
    timer.OnTimer = [&](int) { seen.push_back(0); };
    TTimer poll(form);
    poll.Interval = 10;
    poll.OnTimer = [&] { seen.push_back(1); };
    auto press = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    press(SDLK_a);
    press(SDLK_b);
    ASSERT_TRUE(app.Step(form, false));
    EXPECT_EQ(seen, (std::vector<int>{'A'}));
    timer.SetEnabled(true);
    poll.SetEnabled(true);
    press(SDLK_c);
    for (int i = 0; i < 5; ++i) {
        clock.AdvanceMs(20);
        ASSERT_TRUE(app.Step(form, false));
    }
    EXPECT_EQ(seen, (std::vector<int>{'A'}));
    EXPECT_GE(looks, 5);
    over = true;
    // What came after the pass's look at the queue comes at the next pass (SDL's rule).
    ASSERT_TRUE(app.Step(form, false));
    ASSERT_TRUE(app.Step(form, false));
    std::vector<int> keys;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(keys), [](int k) { return k >= 'A'; });
    EXPECT_EQ(keys, (std::vector<int>{'A', 'B', 'C'}));
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1], 'B') << "a timer or tick before the held key";
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end()) << "no tick after the hold";
    EXPECT_NE(std::find(seen.begin(), seen.end(), 1), seen.end()) << "no timer after the hold";

    // A loop that may wait waits in the handler, and goes on in the same pass.
    seen.clear();
    over = false;
    looks = 0;
    timer.SetEnabled(false);
    poll.SetEnabled(false);
    form.OnKeyDown = [&](uint16_t& key, TShiftState) {
        seen.push_back(key);
        if (key == 'A') TApplication::Hold([&] { return ++looks == 3; });
    };
    press(SDLK_a);
    press(SDLK_b);
    ASSERT_TRUE(app.Step(form, true));
    EXPECT_EQ(seen, (std::vector<int>{'A', 'B'}));
    EXPECT_EQ(looks, 3);
}

TEST_F(PlatformTest, IntervalTimerFiresWhenDue)
{
    TTimer timer(form);
    int fired = 0;
    timer.Interval = 10;
    timer.OnTimer = [&] { ++fired; };
    timer.SetEnabled(true);
    uint64_t t = clock.NowMs();
    EXPECT_FALSE(timer.Poll(t + 9));
    EXPECT_TRUE(timer.Poll(t + 10));
    EXPECT_FALSE(timer.Poll(t + 15));
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Poll(t + 100));
    EXPECT_EQ(fired, 1);
}

TEST(KeysTest, KeypadFollowsNumLock)
{
    struct Row {
        SDL_Keycode key;
        uint16_t numLockOff, numLockOn;
    };
    const Row rows[] = {
        {SDLK_KP_8, VK_UP, 104},
        {SDLK_KP_2, VK_DOWN, 98},
        {SDLK_KP_4, VK_LEFT, 100},
        {SDLK_KP_6, VK_RIGHT, 102},
        {SDLK_KP_5, 12, 101},
        {SDLK_KP_0, 45, 96},
        {SDLK_KP_ENTER, VK_RETURN, VK_RETURN},
        {SDLK_RETURN, VK_RETURN, VK_RETURN},
        {SDLK_UP, VK_UP, VK_UP},
        {SDLK_8, '8', '8'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(SDL_GetKeyName(row.key));
        EXPECT_EQ(VirtualKeyFromSdl(row.key, KMOD_NONE), row.numLockOff);
        EXPECT_EQ(VirtualKeyFromSdl(row.key, KMOD_NUM | KMOD_SHIFT), row.numLockOn);
    }
}

TEST(WindowTest, FirstWindowIsTheLargestWholeMultipleThatFitsFramed)
{
    const TFrame frame{30, 4, 4, 4}; // caption bar 30, edges 4
    struct Row {
        int usableWidth, usableHeight, scale;
    };
    const Row rows[] = {
        {1024, 768 - 40, 1},  // a small screen with a panel
        {1280, 1024, 1},      // twice would be 1288 wide framed
        {1288, 994, 2},       // twice, framed, just fits
        {1287, 994, 1},       // one pixel short in width
        {1288, 993, 1},       // one in height
        {1920, 1080 - 32, 2}, // a common screen
        {3840, 2160 - 48, 4}, // a 4K screen: 2560 x 1920 framed 1994 high
        {600, 400, 1},        // never less than once
    };
    for (const Row& row : rows)
        EXPECT_EQ(WindowScale(640, 480, frame, row.usableWidth, row.usableHeight), row.scale)
            << row.usableWidth << " x " << row.usableHeight;
}

TEST(WindowTest, WindowIsMadeForTheRendererThatDrawsOnIt)
{
    // SDL's own names of its renderers; a name asked for by the player's
    // SDL_RENDER_DRIVER may come in any case.
    struct Row {
        const char* renderer;
        Uint32 flags;
    };
    const Row rows[] = {
        {"opengl", SDL_WINDOW_OPENGL},    {"OpenGL", SDL_WINDOW_OPENGL}, {"opengles2", SDL_WINDOW_OPENGL},
        {"opengles", SDL_WINDOW_OPENGL},  {"direct3d", 0},               {"direct3d11", 0},
        {"direct3d12", 0},                {"software", 0},               {"", 0},
    };
    for (const Row& row : rows) EXPECT_EQ(WindowFlagsForRenderer(row.renderer), row.flags) << row.renderer;

    const std::string saved = SDL_GetHint(SDL_HINT_RENDER_DRIVER) ? SDL_GetHint(SDL_HINT_RENDER_DRIVER) : "";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "direct3d");
    EXPECT_EQ(RendererToCome(), "direct3d");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    // Unasked, the first of SDL's list: one of the renderers it has.
    const std::string first = RendererToCome();
    bool listed = false;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        listed = listed || (SDL_GetRenderDriverInfo(i, &info) == 0 && first == info.name);
    }
    EXPECT_TRUE(listed) << first;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, saved.c_str());
}

// A sound device (SDL's dummy one) and a list with one sound of `samples` at 11025 Hz.
class SoundTest : public ::testing::Test {
protected:
    TWaveCollectionItem& Load(int samples, bool openDevice = true)
    {
        if (openDevice) sound.Initialize();
        wav = MakeWav(11025, samples);
        TWaveCollectionItem& item = waves.Add();
        item.LoadFromMemory(wav.data(), wav.size());
        return item;
    }

    TFakeClock clock;
    TApplication app{clock};
    TForm form{app};
    TDXSound sound;
    TDXWaveList waves{sound};
    Bytes wav;
};

// The mixer is a library the program loads itself when the device opens:
// wherever SDL has an audio driver, the device opens.
TEST_F(SoundTest, TheDeviceOpensWhereverSdlHasADriver)
{
    Load(100);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no audio driver, not even the dummy one";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_TRUE(sound.Initialized()) << "SDL's driver works, so the mixer did not load";
}

TEST_F(SoundTest, BurstOfPlaysOnOneItemDropsNone)
{
    TWaveCollectionItem& item = Load(11025 * 2);
    if (!sound.Initialized()) GTEST_SKIP() << "no sound device, not even the dummy one";
    EXPECT_EQ(item.Format().SamplesPerSec, 11025);
    EXPECT_EQ(item.Format().Channels, 1);
    EXPECT_EQ(item.Format().BitsPerSample, 16);
    EXPECT_EQ(item.Format().Samples, size_t(22050));

    for (int i = 0; i < 40; ++i) item.Play(false);
    EXPECT_EQ(sound.PlayingCount(), 40);
}

TEST_F(SoundTest, WaitingReturnsWhenTheSoundHasEnded)
{
    // On the real clock, as the programs wait.
    TSystemClock realClock;
    TApplication realTime{realClock};
    TWaveCollectionItem& item = Load(1100); // 0.1 s
    if (!sound.Initialized()) GTEST_SKIP() << "no sound device";
    Uint32 start = SDL_GetTicks();
    item.Play(true);
    EXPECT_GE(SDL_GetTicks() - start, 80u);
    EXPECT_EQ(sound.PlayingCount(), 0);
}

// On a clock that does not wait (the tests'), a waited sound holds for its
// length on that clock, and no longer than a little more.
TEST_F(SoundTest, AWaitOnATestsClockTakesTheSoundsLengthOfThatClock)
{
    TWaveCollectionItem& item = Load(11025); // 1 s
    if (!sound.Initialized()) GTEST_SKIP() << "no sound device";
    const uint64_t start = clock.NowMs();
    item.Play(true);
    EXPECT_GE(clock.NowMs() - start, 1000u);
    EXPECT_LE(clock.NowMs() - start, 1000u + 250u + 20u);
}

TEST_F(SoundTest, SilentWithoutADevice)
{
    TWaveCollectionItem& item = Load(11025, false);
    item.Play(true); // returns at once
    EXPECT_EQ(sound.PlayingCount(), 0);
    const char junk[] = "RIFF but not really a wave file at all....";
    EXPECT_THROW(waves.Add().LoadFromMemory(junk, sizeof junk), Exception);
}

// Without the mixer library the game plays on silent, and stderr says why in
// one line for the whole process, however often a device is opened.
TEST_F(SoundTest, WithoutTheMixerLibraryOneLineSaysSoAndTheGamePlaysOnSilent)
{
    const std::string missing = "libbrelovka-missing-mixer.so";
    testing::internal::CaptureStderr();
    {
        TDXSound silent(missing);
        TDXWaveList sounds(silent);
        silent.Initialize();
        TWaveCollectionItem& item = sounds.Add();
        wav = MakeWav(11025, 1100);
        item.LoadFromMemory(wav.data(), wav.size());
        item.Play(true);     // returns at once
        silent.Initialize(); // as a replay watched later does
        item.Play(false);
        EXPECT_FALSE(silent.Initialized());
        EXPECT_EQ(silent.PlayingCount(), 0);
        EXPECT_EQ(item.PlayRequests(), 2);
        TDXSound another(missing);
        another.Initialize();
        EXPECT_FALSE(another.Initialized());
    }
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string start = "brelovka: no sound: ";
    EXPECT_EQ(said.substr(0, start.size()), start) << said;
    EXPECT_NE(said.find(missing), std::string::npos) << "SDL's reason names the library: " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.back(), '\n');
}

} // namespace

// SIGTERM and SIGINT once the display is open (the fixture opened it): the
// first closes the window through the loop, a second ends the program at
// once, and so does one while another process holds the data folder's lock.
namespace {

struct Ending {
    int status = 0;
    double seconds = 0; // from the signal (or the start, without one) to the end
};

// Runs `body` in a child; with `signal`, sends it after `delayMs`.
Ending EndOfChild(const std::function<void()>& body, int signal = 0, int delayMs = 0)
{
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    if (signal) {
        usleep(useconds_t(delayMs) * 1000);
        kill(child, signal);
    }
    const auto from = std::chrono::steady_clock::now();
    Ending end;
    waitpid(child, &end.status, 0);
    end.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    return end;
}

bool EndedBy(const Ending& end, int signal) { return WIFSIGNALED(end.status) && WTERMSIG(end.status) == signal; }

} // namespace

TEST_F(PlatformTest, ASecondEndSignalEndsAtOnce)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const Ending end = EndOfChild([signal] {
            raise(signal); // the loop would close the window: the program goes on for now
            SDL_Event event;
            bool quit = false;
            while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
            if (!quit) _exit(3);
            raise(signal);
            raise(signal);
        });
        EXPECT_TRUE(EndedBy(end, signal)) << "status " << end.status;
    }
}

TEST_F(PlatformTest, AnEndSignalEndsAWaitForAnotherProcesssLock)
{
    char folder[] = "/tmp/brelovka-lock-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string lockFile = std::string(folder) + "/" + FolderChangeLockName;
    // The other process's lock, taken as its FolderChangeLock takes it.
    const int other = open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const std::string dir = folder;
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // During the wait.
        Ending end = EndOfChild([&] { FolderChangeLock lock(dir, "test"); }, signal, 300);
        EXPECT_TRUE(EndedBy(end, signal)) << "status " << end.status;
        EXPECT_LT(end.seconds, 1.0);
        // Before it: the program was to close its window, and ends as the wait begins.
        end = EndOfChild([&] {
            raise(signal);
            FolderChangeLock lock(dir, "test");
        });
        EXPECT_TRUE(EndedBy(end, signal)) << "status " << end.status;
        EXPECT_LT(end.seconds, 1.0);
    }
    close(other);
    std::filesystem::remove_all(folder);
}
