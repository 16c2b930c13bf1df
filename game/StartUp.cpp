// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the window's creation handler and the poll that paints the first frame.
#include "assets/Catalogue.h"
#include "common/GameData.h"
#include "common/Language.h"
#include "common/Random.h"
#include "common/StartUpTimes.h"
#include "game/Form1.h"
#include "game/Menus.h"

#include <iterator>
#include <string>
#include <vector>

void TForm1::FormCreate()
{
    // The menu pictures are read meanwhile; the loop below takes them in order.
    // In another language, its own pictures where it has them.
    std::vector<std::string> paths;
    for (const char* file : Catalogue::MenuPicturesFiles) paths.push_back(MenuPicturePath(file, CurrentLanguage()));
    MenuPictureFiles.Start(paths);

    CtiNastaveni();
    StartUpTimes::Ends("settings");

    SetDisplayMode(FullScreenOn);

    Randomize();
    // The main menu's cursor on its first entry; the menu itself waits until
    // its pictures are in.
    OpenMenu(kMainMenu);
    Screen = ScreenStartUp;
    for (int n = 1; n <= 5; ++n) Carousel[n - 1] = int8_t(n - 1);

    for (int i = 0; i < int(std::size(Catalogue::MenuPicturesFiles)); ++i) {
        TPictureCollectionItem& item = MenuList.Items(i);
        MenuPictureFiles.LoadInto(size_t(i), item.Picture);
        item.Restore();
    }
    StartUpTimes::Ends("menu pictures");

    Screen = ScreenMainMenu;
    if (DXDraw1.CanDraw()) scr1();
}

void TForm1::StartTimerTimer()
{
    if (!DXDraw1.CanDraw()) return;
    Screen = ScreenMainMenu;
    scr1();
    StartTimer.SetEnabled(false);
}
