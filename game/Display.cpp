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

void TForm1::FullScreen()
{
    DXDraw1.Finalize();
    SetDisplayMode(!(DXDraw1.Options & doFullScreen));
    PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(StudentIndex).Height();
    DXDraw1.Initialize();
}
