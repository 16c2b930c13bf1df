// Start-up: the state after the window is made, and what a bad start file does.
#include "GameFixture.h"

#include <cstdio>

namespace {

TEST_F(GameTest, StartsOnTheMainMenu)
{
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->Screen, 1);
    EXPECT_EQ(form->MenuItem, 1);
    EXPECT_EQ(form->CursorY, 68);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form->Carousel[n], n);
    EXPECT_EQ(form->Speed, 3);
    EXPECT_FALSE(form->StartTimer.Enabled());
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->DXDraw1.Options & doFullScreen, 0u);
    // The main menu is on the back buffer: its picture and the hint's black text.
    EXPECT_NE(Pixel(5, 5), 0);
    EXPECT_TRUE(Painted(40, 300, 180, 14, Pixel(39, 299)));
}

TEST_F(GameTest, MissingFlagsFileGivesOneErrorAndABlackMenu)
{
    std::remove("presetb.sav");
    Create();
    EXPECT_EQ(errors, std::vector<std::string>{"File not found."});
    EXPECT_EQ(form->Screen, 1);
    EXPECT_EQ(form->MenuItem, 0);
    EXPECT_EQ(form->CursorY, 0);
    EXPECT_EQ(form->Speed, 0);
    EXPECT_FALSE(form->SoundOn);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form->Carousel[n], 0);
    EXPECT_FALSE(Painted(0, 0, 640, 290)); // no pictures, and the hint is black on black
}

} // namespace
