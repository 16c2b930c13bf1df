// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the state after the window is made, and what a bad start file does.
#include "GameFixture.h"

#include "common/GameData.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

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

// Which of the six menu pictures hold a picture, as "110000".
std::string LoadedMenuPictures(TForm1& form)
{
    std::string loaded;
    for (int i = 0; i < 6; ++i) loaded += form.MenuList.Items(i).Picture.Empty() ? '0' : '1';
    return loaded;
}

TEST_F(GameTest, MissingMenuPictureStopsTheStartThereAndThePollStillShowsTheMenu)
{
    // The main menu's picture is the player's own, the cursor bar installed,
    // the student choice's nowhere.
    fs::create_directories("images");
    fs::create_directories("inst/images");
    fs::copy_file(BRELOVKA_ASSETS_DIR "/images/menu.bmp", "images/menu.bmp");
    fs::copy_file(BRELOVKA_ASSETS_DIR "/images/line.bmp", "inst/images/line.bmp");
    fs::copy_file(BRELOVKA_ASSETS_DIR "/images/options.bmp", "inst/images/options.bmp");
    SetInstalledDataFolder(fs::current_path().string() + "/inst");
    app->CreateForm(*form);
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot open file images/new.bmp."});
    EXPECT_EQ(LoadedMenuPictures(*form), "110000");
    EXPECT_EQ(form->Screen, 0) << "the start stopped before the main menu";
    EXPECT_EQ(form->CursorY, 68);
    EXPECT_EQ(form->MenuItem, 1);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form->Carousel[n], n);
    EXPECT_EQ(form->Speed, 3);

    clock.AdvanceMs(10);
    form->PollTimers(clock.NowMs());
    EXPECT_EQ(form->Screen, 1);
    EXPECT_FALSE(form->StartTimer.Enabled());
    EXPECT_NE(Pixel(5, 5), 0) << "the main menu's picture was loaded before the failure";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GameTest, MenuPictureThatIsNoBitmapStopsTheStartThere)
{
    fs::create_directories("images");
    WriteBytes("images/options.bmp", {'B', 'M', 'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p'});
    Create();
    EXPECT_EQ(errors, std::vector<std::string>{"Bitmap image is not valid."});
    EXPECT_EQ(LoadedMenuPictures(*form), "111000");
    EXPECT_EQ(form->Screen, 1);
}

TEST_F(GameTest, APictureInThePlayersFolderIsShownInsteadOfTheInstalledOne)
{
    // The check mark (30 x 30 in its BMP header) as the player's author screen.
    fs::create_directories("images");
    fs::copy_file(BRELOVKA_ASSETS_DIR "/images/ok.bmp", "images/autor.bmp");
    const Bytes header = ReadBytes("images/autor.bmp");
    ASSERT_EQ(header.at(18), 30);
    ASSERT_EQ(header.at(22), 30);
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->MenuList.Items(5).Width(), 30);
    EXPECT_EQ(form->MenuList.Items(5).Height(), 30);
    EXPECT_EQ(form->MenuList.Items(0).Width(), 640) << "the installed main menu";
    EXPECT_EQ(FolderEntries("images"), std::vector<std::string>{"autor.bmp"});
}

// The program begins reading the installed menu pictures before it enters
// the data folder; the window takes them when they are still the ones to
// read, and reads the player's own when they came meanwhile.
TEST_F(GameTest, MenuPicturesBegunBeforeTheStartAreTaken)
{
    TForm1::StartReadingMenuPictures(fs::current_path().string());
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(LoadedMenuPictures(*form), "111111");
    EXPECT_EQ(form->MenuList.Items(5).Width(), 640);
    EXPECT_NE(Pixel(5, 5), 0);
}

TEST_F(GameTest, MenuPicturesBegunBeforeThePlayersOwnCameAreReadAgain)
{
    TForm1::StartReadingMenuPictures(fs::current_path().string());
    fs::create_directories("images");
    fs::copy_file(BRELOVKA_ASSETS_DIR "/images/ok.bmp", "images/autor.bmp");
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->MenuList.Items(5).Width(), 30) << "the player's own";
    EXPECT_EQ(form->MenuList.Items(0).Width(), 640);
}

TEST_F(GameTest, FullScreenSettingStartsFullScreenWithoutCursorOrBorder)
{
    WriteBytes("presetb.sav", {0x07, 0x00});
    Create();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(form->DXDraw1.Options & doFullScreen, 0u);
    EXPECT_EQ(form->DXDraw1.Cursor(), crNone);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_EQ(form->Screen, 1);
    EXPECT_NE(Pixel(5, 5), 0) << "the main menu is painted";
}

} // namespace
