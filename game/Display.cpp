// SPDX-License-Identifier: GPL-3.0-or-later
// The display mode: the window or the full screen.
#include "game/Form1.h"

void TForm1::SetDisplayMode(bool fullScreen)
{
    DXDraw1.SetCursor(fullScreen ? crNone : crDefault);
    SetBorderStyle(fullScreen ? bsNone : bsDialog);
    SetFullScreenWindow(fullScreen);
}

bool TForm1::DisplayFullScreen() const { return FullScreenWindow(); }

void TForm1::FullScreen() { SetFullScreen(!DisplayFullScreen()); }

void TForm1::SetFullScreen(bool fullScreen)
{
    if (fullScreen == DisplayFullScreen()) return;
    // The surface is made again for the switched window.
    DXDraw1.Finalize();
    Game.PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(Game.StudentIndex).Height();
    SetDisplayMode(fullScreen);
    DXDraw1.Initialize();
}
