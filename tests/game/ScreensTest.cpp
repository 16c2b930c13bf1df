// SPDX-License-Identifier: GPL-3.0-or-later
// The painters: the three menus, the author screen and the playfield with its
// panel. Each painted frame is compared with the frame that its layout
// describes, built here picture by picture and text by text on the same back
// buffer.
#include "GameFixture.h"

#include "game/NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

class ScreensTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Create();
        ASSERT_TRUE(errors.empty());
    }

    // Paints with `painter` (through the application's error handling) and
    // tells where the frame differs from `expected`; empty when it does not.
    std::string DiffersFrom(const Frame& expected, const std::function<void()>& painter)
    {
        form->DXDraw1.Fill(RGB(255, 0, 255)); // a painter must fill the whole frame itself
        app->Guard(painter);
        return Differences(Grab(), expected);
    }

    // Whether the rectangle holds a pixel of exactly this value.
    bool Holds(int x, int y, int w, int h, uint16_t value)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                if (Pixel(xx, yy) == value) return true;
        return false;
    }
};

const std::string Hint = "Pro TOP 5 stiskni mezerník";

TEST_F(ScreensTest, MainMenuShowsTheCursorBarAtCursorY)
{
    for (int cursorY : {68, 164, 260}) {
        SCOPED_TRACE("CursorY " + std::to_string(cursorY));
        form->View.CursorY = cursorY;
        Frame expected = Compose({{&TForm1::MenuList, 0, 0, 0}, {&TForm1::MenuList, 1, 120, cursorY}},
                                 {{40, 300, 10, clBlack, Hint}});
        EXPECT_EQ(DiffersFrom(expected, [&] { form->scr1(); }), "");
    }
}

TEST_F(ScreensTest, StudentChoiceShowsTheBarAndTheCarousel)
{
    struct Case {
        int cursorY;
        int8_t carousel[5];
    } cases[] = {
        {332, {0, 1, 2, 3, 4}},
        {364, {18, 19, 0, 1, 2}},
        {332, {4, 11, 19, 7, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CursorY " + std::to_string(c.cursorY) + ", middle student " + std::to_string(c.carousel[2]));
        form->View.CursorY = c.cursorY;
        std::copy(std::begin(c.carousel), std::end(c.carousel), form->View.Carousel);
        Frame expected = Compose({{&TForm1::MenuList, 2, 0, 0},
                                  {&TForm1::MenuList, 1, 120, c.cursorY},
                                  {&TForm1::LidiList, c.carousel[0], 40, 250},
                                  {&TForm1::LidiList, c.carousel[1], 170, 200},
                                  {&TForm1::LidiList, c.carousel[2], 285, 190},
                                  {&TForm1::LidiList, c.carousel[3], 400, 200},
                                  {&TForm1::LidiList, c.carousel[4], 550, 250}});
        EXPECT_EQ(DiffersFrom(expected, [&] { form->scr2(); }), "");
    }
}

TEST_F(ScreensTest, OptionsTickOnlyTheSettingsThatAreSetAndShowTheSpeedAlone)
{
    // The tick must show on the options picture, or the cases below prove nothing.
    ASSERT_NE(Compose({{&TForm1::MenuList, 3, 0, 0}, {&TForm1::MenuList, 4, 550, 145}}),
              Compose({{&TForm1::MenuList, 3, 0, 0}}));

    struct Case {
        int cursorY;
        uint8_t sound;      // the byte as read from presetb.sav
        uint8_t fullScreen; // the display: full screen unless 0 (the stored byte says the other)
        uint16_t speed;
        const char* speedText;
    } cases[] = {
        {145, 0, 0, 3, "3"}, {181, 1, 1, 15, "15"}, {217, 1, 0, 16, "16"},
        {253, 0, 1, 0, "0"}, {145, 7, 0, 1, "1"},   {181, 0, 255, 65535, "65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", full screen " + std::to_string(c.fullScreen) + ", speed " +
                     c.speedText);
        form->View.CursorY = c.cursorY;
        form->Settings.SoundOn = ByteBool::FromByte(c.sound);
        // The tick shows the display as it is, which Alt+Enter may have
        // switched without the setting.
        form->SetFullScreen(c.fullScreen != 0);
        form->Settings.FullScreenOn = ByteBool(c.fullScreen == 0);
        form->Game.Speed = c.speed;
        std::vector<Pic> pics = {{&TForm1::MenuList, 3, 0, 0}, {&TForm1::MenuList, 1, 120, c.cursorY}};
        if (c.sound) pics.push_back({&TForm1::MenuList, 4, 550, 145});
        if (c.fullScreen) pics.push_back({&TForm1::MenuList, 4, 550, 181});
        Frame expected = Compose(pics, {{550, 220, 18, clBlack, c.speedText}, kOptionsPageHint});
        EXPECT_EQ(DiffersFrom(expected, [&] { form->scr3(); }), "");
    }
}

TEST_F(ScreensTest, AuthorScreenSetsScreenFiveAndShowsItsPictureAlone)
{
    ASSERT_EQ(form->View.Screen, 1);
    Frame expected = Compose({{&TForm1::MenuList, 5, 0, 0}});
    EXPECT_EQ(DiffersFrom(expected, [&] { form->scr5(); }), "");
    EXPECT_EQ(form->View.Screen, 5);
}

// The playfield: a scene whose pictures keep clear of the panel's texts.
class ScreensPlayfieldTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        form->Game = PanelScene();
    }

    std::vector<Pic> ScenePictures()
    {
        return {{&TForm1::LidiList, 4, 300, form->Game.PlayerY},
                {&TForm1::ProfesorList, 7, 560, 0},
                {&TForm1::ZnamkaList, 2, 560, 80}};
    }

    // The panel of the scene; the frame rate has not been updated yet.
    std::vector<Txt> Panel()
    {
        const std::string& sep = LocaleDecimalSeparator();
        return {
            {0, 0, 12, clWhite, "FPS: 0"},
            {220, 160, 12, clWhite, "Počet známek: 12"},
            {220, 180, 12, clWhite, "Pocčet koulí: 3"},
            {220, 200, 12, clWhite, "Pocčet sestřelených známek: 4"},
            {220, 220, 12, clWhite, "Průměr: 2" + sep + "5"},
            {220, 240, 12, clWhite, "Nechytil jsi: 5 znamek"},
            {220, 280, 12, clYellow, "Rychlost: 15"},
            {220, 300, 12, clYellow, "Tvoje score: -150"},
        };
    }

    Frame Expected(std::vector<Pic> extra = {})
    {
        std::vector<Pic> pics = ScenePictures();
        pics.insert(pics.end(), extra.begin(), extra.end());
        return Compose(pics, Panel());
    }
};

TEST_F(ScreensPlayfieldTest, PanelRowsStandWhiteThenYellowWithNothingAt260)
{
    Frame expected = Expected();
    EXPECT_EQ(DiffersFrom(expected, [&] { form->zobraz(); }), "");
    EXPECT_TRUE(errors.empty());

    // The same, told without the layout above: white rows, a gap, yellow rows.
    const uint16_t white = Rgb(255, 255, 255), yellow = Rgb(255, 255, 0);
    EXPECT_TRUE(Holds(0, 0, 100, 18, white)) << "FPS";
    for (int y : {160, 180, 200, 220, 240}) {
        SCOPED_TRACE("row at y " + std::to_string(y));
        EXPECT_TRUE(Holds(220, y, 420, 18, white));
        EXPECT_FALSE(Holds(220, y, 420, 18, yellow));
    }
    EXPECT_FALSE(Painted(220, 260, 420, 20)) << "no line at y 260";
    for (int y : {280, 300}) {
        SCOPED_TRACE("row at y " + std::to_string(y));
        EXPECT_TRUE(Holds(220, y, 420, 18, yellow));
        EXPECT_FALSE(Holds(220, y, 420, 18, white));
    }
}

TEST_F(ScreensPlayfieldTest, BlastShowsItsSixFramesInOrderThenNoneAndPaintingMovesNothing)
{
    form->Game.BlastX = 40;
    form->Game.BlastY = 200;
    form->Game.BlastFrame = 5;
    std::vector<Frame> expected;
    for (int item = 0; item < 6; ++item) expected.push_back(Expected({{&TForm1::SestrelList, item, 40, 200}}));
    for (int item = 1; item < 6; ++item)
        ASSERT_NE(expected[size_t(item)], expected[size_t(item - 1)]) << "blast frames alike";

    // BlastFrame 5 is the first frame, 0 the last, -1 none; painting, even
    // twice, moves nothing on (the tick counts the frames down).
    for (int item = 0; item <= 6; ++item) {
        const int8_t blastFrame = int8_t(5 - item);
        SCOPED_TRACE("BlastFrame " + std::to_string(blastFrame));
        form->Game.BlastFrame = blastFrame;
        const Frame& shown = item < 6 ? expected[size_t(item)] : Expected();
        for (int call = 1; call <= 2; ++call) {
            EXPECT_EQ(DiffersFrom(shown, [&] { form->zobraz(); }), "") << "paint " << call;
            EXPECT_EQ(form->Game.BlastFrame, blastFrame) << "paint " << call;
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ScreensPlayfieldTest, RocketOnlyWhileFlyingAndClippedAtTheTop)
{
    struct Case {
        bool flying;
        int x;
        int y;
    } cases[] = {
        {false, 100, 100}, {false, 40, -10}, {false, 300, 400}, // nothing, wherever it stands
        {true, 100, 100},  {true, 40, -10},  {true, 120, -25},  // drawn, clipped above the top edge
        {true, 100, -26},                                       // wholly above: nothing to see, no error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flying ? "flying" : "not flying") + " at (" + std::to_string(c.x) + ", " +
                     std::to_string(c.y) + ")");
        form->Game.ShotFlying = c.flying;
        form->Game.ShotX = c.x;
        form->Game.ShotY = c.y;
        std::vector<Pic> rocket;
        if (c.flying) rocket.push_back({&TForm1::SestrelList, 6, c.x, c.y});
        EXPECT_EQ(DiffersFrom(Expected(rocket), [&] { form->zobraz(); }), "");
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(form->Game.BlastFrame, -1);
    }
}

TEST_F(ScreensPlayfieldTest, RocketAboveTheTopShowsItsLowerPart)
{
    // The rocket alone, whole, at y 100; then flying at y -10: its rows 10 to 25 at y 0 to 15.
    Compose({{&TForm1::SestrelList, 6, 100, 100}});
    std::vector<uint16_t> whole;
    for (int y = 110; y < 126; ++y)
        for (int x = 100; x < 112; ++x) whole.push_back(Pixel(x, y));
    ASSERT_TRUE(std::any_of(whole.begin(), whole.end(), [](uint16_t p) { return p != 0; }));

    form->Game.ShotFlying = true;
    form->Game.ShotX = 100;
    form->Game.ShotY = -10;
    app->Guard([&] { form->zobraz(); });
    EXPECT_TRUE(errors.empty());
    std::vector<uint16_t> clipped;
    for (int y = 0; y < 16; ++y)
        for (int x = 100; x < 112; ++x) clipped.push_back(Pixel(x, y));
    EXPECT_EQ(clipped, whole);
}

} // namespace
