// Start-up: the window's creation handler and the poll that paints the first frame.
#include "common/Random.h"
#include "game/Form1.h"

void TForm1::FormCreate()
{
    CtiNastaveni();

    SetDisplayMode(FullScreenOn);

    Randomize();
    CursorY = 68;
    MenuItem = 1;
    Screen = ScreenStartUp;
    for (int n = 1; n <= 5; ++n) Carousel[n - 1] = int8_t(n - 1);

    static const char* const files[6] = {"images/menu.bmp",    "images/line.bmp", "images/new.bmp",
                                         "images/options.bmp", "images/ok.bmp",   "images/autor.bmp"};
    for (int i = 0; i < 6; ++i) {
        TPictureCollectionItem& item = MenuList.Items(i);
        item.Picture.LoadFromFile(files[i]);
        item.Restore();
    }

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
