// Switching between the window and the full screen.
#include "game/Form1.h"

void TForm1::FullScreen()
{
    DXDraw1.Finalize();
    if (DXDraw1.Options & doFullScreen) {
        DXDraw1.SetCursor(crDefault);
        SetBorderStyle(bsDialog);
        DXDraw1.Options &= ~unsigned(doFullScreen);
    } else {
        DXDraw1.SetCursor(crNone);
        SetBorderStyle(bsNone);
        DXDraw1.Options |= doFullScreen;
    }
    PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(StudentIndex).Height();
    DXDraw1.Initialize();
}
