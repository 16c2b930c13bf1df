// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the window's creation handler and the poll that paints the first frame.
#include "assets/Catalogue.h"
#include "common/GameData.h"
#include "common/Language.h"
#include "common/Random.h"
#include "common/StartUpTimes.h"
#include "game/Form1.h"
#include "game/Menus.h"
#include "platform/PictureLoader.h"

#include <exception>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The menu pictures as the game reads them, in its language where that has
// its own, the player's data folder being `folder`.
std::vector<std::string> MenuPicturePaths(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const char* file : Catalogue::MenuPicturesFiles)
        paths.push_back(MenuPicturePath(file, CurrentLanguage(), folder));
    return paths;
}

} // namespace

void TForm1::StartReadingMenuPictures(TPictureLoader& loader, const std::string& dataFolder)
{
    // Only the installed pictures can be read before the data folder is the
    // working directory: with one of the player's own, FormCreate starts them.
    const std::vector<std::string> paths = MenuPicturePaths(dataFolder);
    for (const std::string& path : paths)
        if (path.empty() || path[0] != '/') return;
    loader.Start(paths);
}

void TForm1::FormCreate()
{
    // The menu pictures are read meanwhile, begun already as a rule (when the
    // files are still the same); the loop below takes them in order.
    const std::vector<std::string> paths = MenuPicturePaths(".");
    if (menuPictures_.Paths() != paths) menuPictures_.Start(paths);

    // Settings that cannot be read are reported once the main menu is up;
    // the game goes on with the defaults meanwhile.
    std::exception_ptr settingsFailure = ReadSettingsAtStart();
    if (const std::exception_ptr prefsFailure = ReadPreferencesAtStart(); !settingsFailure)
        settingsFailure = prefsFailure;
    StartUpTimes::Ends("settings");

    SetDisplayMode(Settings.FullScreenOn);

    Randomize();
    // The main menu's cursor on its first entry; the menu itself waits until
    // its pictures are in.
    OpenMenu(kMainMenu);
    View.Screen = ScreenStartUp;
    for (int n = 1; n <= 5; ++n) View.Carousel[n - 1] = int8_t(n - 1);

    for (int i = 0; i < int(std::size(Catalogue::MenuPicturesFiles)); ++i) {
        TPictureCollectionItem& item = MenuList.Items(i);
        menuPictures_.LoadInto(size_t(i), item.Picture);
        item.Restore();
    }
    StartUpTimes::Ends("menu pictures");

    View.Screen = ScreenMainMenu;
    if (DXDraw1.CanDraw()) scr1();
    if (settingsFailure) std::rethrow_exception(settingsFailure);
}

void TForm1::StartTimerTimer()
{
    if (!DXDraw1.CanDraw()) return;
    View.Screen = ScreenMainMenu;
    scr1();
    StartTimer.SetEnabled(false);
    StartUpTimes::Ends("first frame");
    // The sound device once the first menu is up (no sound comes before a
    // key), as loading the mixer takes a while.
    if (DXSound1.AutoInitialize) DXSound1.Initialize();
    StartUpTimes::Ends("sound device");
}
