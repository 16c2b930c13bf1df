// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its components as the game is made: the form's design.
#include "game/Form1.h"

#include "common/StartUpTimes.h"


// Members are built in the header's declaration order, so ownMenuPictures_ exists before
// menuPictures_ may bind to it.
TForm1::TForm1(TApplication& app, TPictureLoader* menuPictures)
    : TForm(app),
      DXDraw1(*this),
      MenuList(DXDraw1),
      DXSound1(),
      MenuWave(DXSound1),
      LidiList(DXDraw1),
      Timer(*this),
      ProfesorList(DXDraw1),
      ZnamkaList(DXDraw1),
      SestrelList(DXDraw1),
      GameWave(DXSound1),
      StartTimer(*this),
      DemoTimer(*this),
      menuPictures_(menuPictures ? *menuPictures : ownMenuPictures_)
{
    Caption = "Brelovka vs K7.B";
    Left = 315;
    Top = 259;
    ClientWidth = 640;
    ClientHeight = 480;
    // Holds only until SetDisplayMode picks bsDialog for the window or bsNone for the full screen.
    SetBorderStyle(bsNone);

    // Not enabled here, unlike the two timers below.
    Timer.Interval = 0;
    Timer.ActiveOnly = true;
    Timer.OnTimer = [this](int lag) { TimerEvent(lag); };
    StartTimer.Interval = 10;
    StartTimer.OnTimer = [this] { StartTimerTimer(); };
    StartTimer.SetEnabled(true);
    // Under DemoIdle's cap of 1500 ms a look, so punctual looks count in full: 30 of them make the
    // default 30000.
    DemoTimer.Interval = 1000;
    DemoTimer.OnTimer = [this] { DemoTimerTimer(); };
    DemoTimer.SetEnabled(true);
    // Without this the first look would measure from 0 and count the full 1500 ms.
    Demo.Reset(app.Clock().NowMs());

    OnCreate = [this] { FormCreate(); };
    OnKeyDown = [this](uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnDeactivate = [this] { FormDeactivate(); };
    OnFullScreenLeft = [this] { FullScreenLeft(); };

    LoadAssets();
    StartUpTimes::Ends("built-in pictures and sounds");
}

// Members go in reverse order: the wave lists before DXSound1, the picture lists before DXDraw1.
TForm1::~TForm1() = default;
