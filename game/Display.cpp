// SPDX-License-Identifier: GPL-3.0-or-later
// The display mode: the window or the full screen.
#include "game/Form1.h"

void TForm1::SetDisplayMode(bool fullScreen)
{
    if (fullScreen) {
        DXDraw1.SetCursor(crNone);
        SetBorderStyle(bsNone);
        DXDraw1.Options |= doFullScreen;
    } else {
        DXDraw1.SetCursor(crDefault);
        SetBorderStyle(bsDialog);
        DXDraw1.Options &= ~unsigned(doFullScreen);
    }
}

bool TForm1::DisplayFullScreen() const { return (DXDraw1.Options & doFullScreen) != 0; }

void TForm1::FullScreen() { SetFullScreen(!DisplayFullScreen()); }

void TForm1::SetFullScreen(bool fullScreen)
{
    if (fullScreen == DisplayFullScreen()) return;
    DXDraw1.Finalize();
    SetDisplayMode(fullScreen);
    Game.PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(Game.StudentIndex).Height();
    DXDraw1.Initialize();
}
