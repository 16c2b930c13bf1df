// SPDX-License-Identifier: GPL-3.0-or-later
// Replays in the window: a replay played through the game's own tick, watched
// (from the command line, from the top five, or as the demo). What the
// watching interrupts comes back as it was. --verify plays them without the
// window (game/Verify.cpp).
#include "common/Texts.h"
#include "game/Form1.h"
#include "game/ReplayFiles.h"

namespace {

constexpr int kWatchSpeedUp = 4;
constexpr int kHoldFrames = 90; // the last frame stays a moment and a half

} // namespace

void TForm1::WatchReplay(const Replay& replay, ReplayPlay::WatchEnd end, bool demo)
{
    // What the watching interrupts comes back as it was when it ends.
    const ReplayStart saved = ReplayStart::Now(Game, ReplayNewGame);
    const ScreenState view = View;
    const ByteBool soundOn = Settings.SoundOn;
    const bool timer = Timer.Enabled();

    Replays.BeginPlaying(replay, Game);
    ReplayPlay& p = Replays.Played();
    p.Watching = true;
    p.Demo = demo;
    p.End = end;
    p.SavedGame = saved;
    p.SavedView = view;
    p.SavedSoundOn = soundOn;
    p.SavedTimer = timer;
    if (demo) Settings.SoundOn = false;
    View.Screen = ScreenPlaying;
    Timer.SetEnabled(true);
    // Before the window is up (--replay), the first tick paints.
    if (DXDraw1.CanDraw()) zobraz();
}

void TForm1::EndWatch()
{
    const std::unique_ptr<ReplayPlay> p = Replays.StopPlaying();
    p->SavedGame.Restore(Game);
    View = p->SavedView;
    Settings.SoundOn = p->SavedSoundOn;
    Timer.SetEnabled(p->SavedTimer);
    Demo.Reset(App().Clock().NowMs());
    switch (p->End) {
    case ReplayPlay::BackToTopList:
        ZobrazTopList();
        break;
    case ReplayPlay::BackToMainMenu:
        scr1();
        break;
    case ReplayPlay::Closes:
        Close();
        break;
    }
}

void TForm1::TimerEvent(int lag)
{
    if (Replays.Playing() && Replays.Played().Watching)
        WatchTick();
    else
        TimerTimer(lag);
}

void TForm1::WatchTick()
{
    ReplayPlay& p = Replays.Played();
    if (p.Ended) {
        // The last frame again, at the pace of the display: for a moment, or,
        // watched alone, with its notice until a key.
        if (p.End != ReplayPlay::Closes && ++p.Hold >= kHoldFrames)
            EndWatch();
        else
            zobraz();
        return;
    }
    // Fast, only the last of the ticks is painted.
    for (int i = 0; i < p.SpeedUp && !p.Ended; ++i) {
        if (!Replays.NextPlayTick(Game)) {
            p.Ended = true;
            break;
        }
        try {
            Tick(Replays.PlayedKeys());
        } catch (...) {
            // Said once: the watching ends with the next tick.
            p.Ended = true;
            p.Hold = kHoldFrames;
            throw;
        }
        Replays.AfterTick(Game);
        if (Game.Over()) p.Ended = true;
    }
    zobraz();
}

void TForm1::WatchKey(uint16_t Key, TShiftState Shift)
{
    ReplayPlay& p = Replays.Played();
    // The demo gives way to any key, which does nothing else.
    if (p.Demo) {
        EndWatch();
        return;
    }
    if ((Shift & ssAlt) && Key == VK_RETURN) {
        if (!(Shift & ssRepeat)) FullScreen(); // held, once
    } else if (Key == VK_ESCAPE || Replays.WaitingAfterReplay())
        EndWatch();
    else if (Key == VK_SPACE)
        p.SpeedUp = p.SpeedUp == 1 ? kWatchSpeedUp : 1;
}

void TForm1::WatchKeptReplay(const std::string& path)
{
    if (!ReplayKept(path)) {
        // Said on the top five until the next key.
        View.Notice = _("Záznam této hry tu není");
        PaintTopList();
        View.Notice.clear();
        return;
    }
    WatchReplay(ReadReplayFile(path), ReplayPlay::BackToTopList, false);
}

void TForm1::ExportKeptReplay(const std::string& path)
{
    // Said on the top five until the next key, as a missing replay is.
    if (!ReplayKept(path))
        View.Notice = _("Záznam této hry tu není");
    else
        View.Notice = Filled(_("Uloženo: %s"), {ExportReplay(path, TodaysDate())});
    PaintTopList();
    View.Notice.clear();
}

void TForm1::DemoTimerTimer()
{
    if (!Demo.Look(App().Clock().NowMs(), !Replays.Playing() && View.Screen == ScreenMainMenu)) return;
    Replay demo;
    try {
        demo = DemoReplay();
    } catch (...) {
        Demo.On = false; // said once, not every second
        throw;
    }
    WatchReplay(demo, ReplayPlay::BackToMainMenu, true);
}

void TForm1::WatchAlone(const Replay& replay)
{
    StartTimer.SetEnabled(false);
    DemoTimer.SetEnabled(false);
    if (DXSound1.AutoInitialize) DXSound1.Initialize(); // the replay's first sound comes at once
    Settings.SoundOn = true;
    SetDisplayMode(false); // the game's framed window, whatever a player's settings say
    WatchReplay(replay, ReplayPlay::Closes, false);
}
