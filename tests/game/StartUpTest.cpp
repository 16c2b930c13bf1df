// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the state after the window is made, and what a bad start file does.
#include "GameFixture.h"

#include "common/GameData.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

TEST_F(GameTest, StartsOnTheMainMenu)
{
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->View.Screen, 1);
    EXPECT_EQ(form->View.MenuItem, 1);
    EXPECT_EQ(form->View.CursorY, 68);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form->View.Carousel[n], n);
    EXPECT_EQ(form->Game.Speed, 3);
    EXPECT_FALSE(form->StartTimer.Enabled());
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_FALSE(form->FullScreenWindow());
    // The main menu is on the back buffer: its picture and the hint's black text.
    EXPECT_NE(Pixel(5, 5), 0);
    EXPECT_TRUE(Painted(40, 300, 180, 14, Pixel(39, 299)));
}

// A settings file that cannot be read: one box with the message and the
// file's full path, then the main menu painted and the game on the defaults
// of that file (window, sound on; speed 3) and the other file's values (the
// start files' sound off); the file stays as it was through a game.
struct DamagedSettings {
    const char* name;
    const char* file;            // the file damaged
    std::function<void()> damage;
    const char* message;         // the box's first line
    uint8_t sound;               // the sound byte played with
};

void PrintTo(const DamagedSettings& c, std::ostream* os) { *os << c.name; }

class DamagedSettingsTest : public GameTest, public testing::WithParamInterface<DamagedSettings> {
protected:
    // The damaged file as it stands: its bytes, or "folder", or "missing".
    std::string Damage(const char* file)
    {
        if (fs::is_directory(file)) return "folder";
        if (!fs::exists(file)) return "missing";
        std::string bytes;
        for (uint8_t b : ReadBytes(file)) bytes += std::to_string(b) + " ";
        return bytes;
    }
};

TEST_P(DamagedSettingsTest, BoxNamesTheFileAndTheGameGoesOnWithTheDefaults)
{
    const DamagedSettings& c = GetParam();
    c.damage();
    const std::string damage = Damage(c.file);
    Create();
    EXPECT_EQ(errors,
              std::vector<std::string>{std::string(c.message) + "\n" + fs::current_path().string() + "/" + c.file});
    EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    EXPECT_EQ(form->View.MenuItem, 1);
    EXPECT_EQ(form->View.CursorY, 68);
    EXPECT_EQ(form->Game.Speed, 3);
    EXPECT_EQ(form->Settings.SoundOn.Byte, c.sound);
    EXPECT_EQ(form->Settings.FullScreenOn.Byte, 0);
    EXPECT_FALSE(form->FullScreenWindow());
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_NE(Pixel(5, 5), 0) << "the main menu's picture";
    EXPECT_TRUE(Painted(40, 300, 180, 14, Pixel(39, 299))) << "the main menu's hint";

    // A game on the default speed, and the options looked at without a change.
    StartGame();
    EXPECT_EQ(form->View.Screen, ScreenPlaying);
    EXPECT_EQ(form->Game.Speed, 3);
    Tick(5);
    form->Game.Speed = 9; // the game got faster
    Key(VK_ESCAPE);
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_DOWN, VK_ESCAPE});
    EXPECT_EQ(form->View.Screen, ScreenMainMenu);
    EXPECT_EQ(form->Game.Speed, 3) << "the options show the setting, not the last game's speed";
    StartGame();
    EXPECT_EQ(form->Game.Speed, 3) << "a new game starts at the setting";
    Key(VK_ESCAPE);
    EXPECT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_EQ(Damage(c.file), damage) << "the damaged file is left as it was";
}

const DamagedSettings DamagedSettingsCases[] = {
    {"FlagsMissing", "presetb.sav", [] { std::remove("presetb.sav"); }, "File not found.", 1},
    {"FlagsEmpty", "presetb.sav", [] { WriteBytes("presetb.sav", {}); }, "Read beyond end of file.", 1},
    {"FlagsOneByte", "presetb.sav", [] { WriteBytes("presetb.sav", {1}); }, "Read beyond end of file.", 1},
    {"FlagsFolder", "presetb.sav",
     [] {
         std::remove("presetb.sav");
         fs::create_directory("presetb.sav");
     },
     "File access denied.", 1},
    {"SpeedOneByte", "presetr.sav", [] { WriteBytes("presetr.sav", {9}); }, "Read beyond end of file.", 0},
    {"SpeedFolder", "presetr.sav",
     [] {
         std::remove("presetr.sav");
         fs::create_directory("presetr.sav");
     },
     "File access denied.", 0},
};
INSTANTIATE_TEST_SUITE_P(StartUp, DamagedSettingsTest, testing::ValuesIn(DamagedSettingsCases),
                         [](const testing::TestParamInfo<DamagedSettings>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameTest, ChangingASettingAfterADamagedFileWritesBothFilesWhole)
{
    WriteBytes("presetb.sav", {1});
    Create();
    ASSERT_EQ(errors.size(), 1u);
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); // the options, the cursor on the sound
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{1})) << "nothing changed yet";
    Key(VK_RETURN); // the sound off
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0, 0}));
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{3, 0}));
    // From now on the files are read again as ever.
    Key(VK_ESCAPE);
    WriteBytes("presetr.sav", {7, 0});
    StartGame();
    EXPECT_EQ(form->Game.Speed, 7);
    EXPECT_EQ(errors.size(), 1u) << errors.back();
}

// One damaged settings file costs only its own settings: the other file's
// values are played with, and written back as they were once a setting
// changes; nothing is written before.
struct OneDamagedFile {
    const char* name;
    Bytes flags, speed;         // the files at the start (flags empty: missing)
    uint8_t fullScreen, sound;  // the bytes played with
    uint16_t speedLevel;
    std::vector<uint16_t> keys; // on the options screen, the cursor on the sound
    Bytes flagsAfter, speedAfter;
};

void PrintTo(const OneDamagedFile& c, std::ostream* os) { *os << c.name; }

class OneDamagedFileTest : public GameTest, public testing::WithParamInterface<OneDamagedFile> {};

TEST_P(OneDamagedFileTest, TheOtherFilesValuesStayAndAreWrittenBackAsTheyWere)
{
    const OneDamagedFile& c = GetParam();
    WriteBytes("presetb.sav", c.flags);
    if (c.flags.empty()) std::remove("presetb.sav");
    WriteBytes("presetr.sav", c.speed);
    Create();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(form->Settings.FullScreenOn.Byte, c.fullScreen);
    EXPECT_EQ(form->Settings.SoundOn.Byte, c.sound);
    EXPECT_EQ(form->Game.Speed, c.speedLevel);
    StartGame();
    EXPECT_EQ(form->Game.Speed, c.speedLevel) << "a new game starts at the setting";
    Key(VK_ESCAPE);
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_UP}); // the options looked at
    EXPECT_EQ(ReadBytes("presetr.sav"), c.speed) << "nothing changed yet";
    for (uint16_t key : c.keys) Key(key);
    EXPECT_EQ(ReadBytes("presetb.sav"), c.flagsAfter);
    EXPECT_EQ(ReadBytes("presetr.sav"), c.speedAfter);
    EXPECT_EQ(errors.size(), 1u) << errors.back();
}

const OneDamagedFile OneDamagedFileCases[] = {
    {"SpeedCutSoundOff", {0, 0}, {9}, 0, 0, 3, {VK_DOWN, VK_DOWN, VK_RIGHT}, {0, 0}, {4, 0}},
    {"SpeedCutOddSoundByte", {0, 5}, {9}, 0, 5, 3, {VK_DOWN, VK_DOWN, VK_LEFT}, {0, 5}, {2, 0}},
    {"FlagsCutSpeed9", {1}, {9, 0}, 0, 1, 9, {VK_RETURN}, {0, 0}, {9, 0}},
    {"FlagsMissingSpeed12", {}, {12, 0}, 0, 1, 12, {VK_DOWN, VK_DOWN, VK_RETURN}, {0, 1}, {13, 0}},
};
INSTANTIATE_TEST_SUITE_P(StartUp, OneDamagedFileTest, testing::ValuesIn(OneDamagedFileCases),
                         [](const testing::TestParamInfo<OneDamagedFile>& info) {
                             return std::string(info.param.name);
                         });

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
    EXPECT_EQ(form->View.Screen, 0) << "the start stopped before the main menu";
    EXPECT_EQ(form->View.CursorY, 68);
    EXPECT_EQ(form->View.MenuItem, 1);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(form->View.Carousel[n], n);
    EXPECT_EQ(form->Game.Speed, 3);

    clock.AdvanceMs(10);
    form->PollTimers(clock.NowMs());
    EXPECT_EQ(form->View.Screen, 1);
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
    EXPECT_EQ(form->View.Screen, 1);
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
    TForm1::StartReadingMenuPictures(menuPictures, fs::current_path().string());
    ASSERT_FALSE(menuPictures.Paths().empty()) << "the installed pictures, begun";
    form = std::make_unique<TForm1>(*app, &menuPictures);
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(LoadedMenuPictures(*form), "111111");
    EXPECT_EQ(form->MenuList.Items(5).Width(), 640);
    EXPECT_NE(Pixel(5, 5), 0);
}

TEST_F(GameTest, MenuPicturesBegunBeforeThePlayersOwnCameAreReadAgain)
{
    TForm1::StartReadingMenuPictures(menuPictures, fs::current_path().string());
    fs::create_directories("images");
    fs::copy_file(BRELOVKA_ASSETS_DIR "/images/ok.bmp", "images/autor.bmp");
    form = std::make_unique<TForm1>(*app, &menuPictures);
    Create();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->MenuList.Items(5).Width(), 30) << "the player's own";
    EXPECT_EQ(form->MenuList.Items(0).Width(), 640);
    ASSERT_EQ(menuPictures.Paths().size(), 6u);
    EXPECT_NE(menuPictures.Paths()[5].front(), '/') << "the given reader started again in the folder";
}

TEST_F(GameTest, FullScreenSettingStartsFullScreenWithoutCursorOrBorder)
{
    WriteBytes("presetb.sav", {0x07, 0x00});
    Create();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(form->FullScreenWindow());
    EXPECT_EQ(form->DXDraw1.Cursor(), crNone);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_EQ(form->View.Screen, 1);
    EXPECT_NE(Pixel(5, 5), 0) << "the main menu is painted";
}

} // namespace
