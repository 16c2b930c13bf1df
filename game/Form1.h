// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: its components, the parts of what it holds (the game, the
// screen, the settings, the replays, the demo's idle time), the key dispatch
// and the painters. Its methods live in the .cpp files of this folder, one
// file per concern.
#pragma once

#include "common/TopList.h"
#include "game/DemoIdle.h"
#include "game/GameState.h"
#include "game/ReplaySession.h"
#include "game/ScreenState.h"
#include "game/Settings.h"
#include "game/Simulation.h"
#include "platform/DXDraw.h"
#include "platform/DXImageList.h"
#include "platform/DXSound.h"
#include "platform/Forms.h"
#include "platform/PictureLoader.h"
#include "platform/Timers.h"

#include <cstdint>
#include <exception>
#include <string>

struct Menu;

class TForm1 : public TForm {
public:
    // `menuPictures` reads the menu pictures, begun before the window as a
    // rule (StartReadingMenuPictures) and living longer than the form;
    // without one the form reads them with a reader of its own.
    explicit TForm1(TApplication& app, TPictureLoader* menuPictures = nullptr);

    // Components, made with the window and living as long as it.
    TDXDraw DXDraw1;
    TDXImageList MenuList;
    TDXSound DXSound1; // before the wave lists, which play on it
    TDXWaveList MenuWave;
    TDXImageList LidiList;
    TDXTimer Timer;
    TDXImageList ProfesorList;
    TDXImageList ZnamkaList;
    TDXImageList SestrelList;
    TDXWaveList GameWave;
    TTimer StartTimer;
    TTimer DemoTimer; // looks once a second whether the main menu has been idle for the demo

    // What the window holds, each part described where it is declared.
    GameState Game;
    ScreenState View;
    PlayerSettings Settings;
    TTopList TopList{}; // the top list as last read, with the result of the game just ended
    ReplaySession Replays;
    DemoIdle Demo;

    // Event handlers and operations.
    void FormKeyDown(uint16_t& Key, TShiftState Shift);
    void FormCreate();
    void scr1();
    void scr2();
    void scr3();
    void scr5();
    void ZobrazTopList();
    // The playfield as the game stands, with the pause notice while paused.
    void zobraz();
    void SpustHru();
    void NovejProfesor();
    void FullScreen(); // switches between the window and the full screen
    void SetFullScreen(bool fullScreen);
    bool DisplayFullScreen() const;
    // The system took the window out of the full screen (the browser's Esc,
    // a window manager's key): the display is the window, and a full-screen
    // setting is stored off, as the options' entry would store it.
    void FullScreenLeft();
    void NovaHra();
    // The game to the saved game's three files, and the saved game read back
    // into it; each only encodes and decodes, and the key handler goes on.
    void save();
    void load();
    void CtiNastaveni();
    void CtiPrepinace(); // presetb.sav alone: the full-screen and sound flags
    void CtiRychlost();
    void UlozNastaveni();
    void UlozPrepinace(); // presetb.sav alone
    // CtiNastaveni at the start: a file that cannot be read gives the
    // defaults of its own settings (Settings.InMemory), the other file's
    // values stay; the first failure, to be said once the menu is up.
    std::exception_ptr ReadSettingsAtStart();
    // brelovka.ini: read at the start (its failure or damage, to be said),
    // written whole at every change on the settings page.
    std::exception_ptr ReadPreferencesAtStart();
    void WritePreferences();
    // The settings page and the page on how to play.
    void PaintSettingsPage();
    void PaintHelp();
    // Enters the finished game into the top list on the disk; returns the row
    // it entered (1 to 5), 0 when it did not get in. Throws when the list
    // cannot be read or written.
    int UlozTopList();
    // The game loop's timer: a tick, its frame, and the game's end.
    void TimerTimer(int LagCount);
    void StartTimerTimer();
    void FormDeactivate();

    // Replays in the window (game/Watching.cpp), played through the game's
    // own tick. WatchReplay plays one in the window: silent with the keys
    // named for the demo.
    void WatchReplay(const Replay& replay, ReplayPlay::WatchEnd end, bool demo);
    void EndWatch();
    // Watches `replay` as the window's only business; the window closes after it.
    void WatchAlone(const Replay& replay);
    // What the game's rules read of the window: the surface's size and the
    // pictures' sizes in its lists.
    const GameWorld& World();
    // Begins reading the menu pictures with `loader` before the window is
    // made, when they are the installed ones: `dataFolder` is the player's
    // data folder, not yet the working directory. The form made with the
    // loader takes them then.
    static void StartReadingMenuPictures(TPictureLoader& loader, const std::string& dataFolder);
    ~TForm1() override;

private:
    // The reader of the menu pictures: the one given, else the form's own.
    TPictureLoader ownMenuPictures_;
    TPictureLoader& menuPictures_;
    // The pictures and sounds built into the program, put into their lists.
    void LoadAssets();
    // The game lists' picture sizes, measured once as LoadAssets has filled
    // the lists, which change no more; World() adds the surface's size.
    GameWorld world_;
    void MeasurePictures();
    // The window or the full screen, with its cursor and border: the window
    // is switched at once when it is shown, else shown so. Raises the
    // display-mode error of TForm::SetFullScreenWindow.
    void SetDisplayMode(bool fullScreen);
    // The steps of FormKeyDown: the menu sound, then one per screen, then Esc.
    // A screen's step returns true where it ends the key.
    void MenuSound(uint16_t Key);
    void TopListKey(uint16_t Key);
    bool OptionsKey(uint16_t Key);
    bool StudentChoiceKey(uint16_t Key);
    void MainMenuKey(uint16_t Key);
    bool SettingsPageKey(uint16_t Key);
    // A key for the action the settings page waits for.
    void BindingKey(uint16_t Key, TShiftState Shift);
    void EndBinding();
    void EscKey();
    // The cursor rules of the three menus (game/Menus.h).
    void CursorDown(const Menu& menu);
    void CursorUp(const Menu& menu);
    void MoveCursor(const Menu& menu, uint16_t Key);
    // A menu's screen with the cursor on its first entry, not yet painted.
    void OpenMenu(const Menu& menu);
    // Back to the main menu with the cursor on its first entry, painted.
    void BackToMainMenu();
    // The game loop stopped, to be continued from the main menu.
    void SuspendGame();
    // The keys a tick acts on (TickLeft, TickRight, TickUp): the replay's, or
    // the key state of this moment less the keys held over, each of which
    // counts only once a tick has seen it let go; these are what is recorded.
    uint8_t TickKeys();
    // One tick of the game with these keys (TickGame, game/Simulation.h), its
    // sounds played when the sound is on. It paints nothing; zobraz paints
    // the state it leaves.
    void Tick(uint8_t keys);
    // What a game's end came to: the row its result entered in the top five
    // (1 to 5, 0 when it did not get in), or why the top list failed.
    struct GameEnd {
        int Row = 0;
        std::exception_ptr TopListFailed;
    };
    // The game has ended: the loop stopped, its replay finished and kept
    // around its top-five entry, its result entered into the top list. It
    // paints nothing; ShowGameEnd shows what it came to.
    GameEnd EndGame();
    // The top five with the game's result, or, when the top list failed, the
    // main menu under the box.
    void ShowGameEnd(const GameEnd& end);
    void TimerEvent(int lag);
    void WatchTick();
    void WatchKey(uint16_t Key, TShiftState Shift);
    void DemoTimerTimer();
    // Watches the replay kept at `path` (a top-five entry's, the last
    // game's) and comes back to the top five; nothing when none is kept.
    void WatchKeptReplay(const std::string& path);
    void ExportKeptReplay(const std::string& path);
    // The current screen painted again as it stands (after a display switch).
    void Redraw();
    // The top list in memory, with the result of the game just ended.
    void PaintTopList();
    // "Hra uložena" over the main menu as it stands, after a save.
    void PaintGameSaved();
    // The game stopped where it stands with the pause notice, until a key.
    void PauseGame();
    // A key while paused: Esc suspends, any other goes on and does nothing more.
    void PausedKey(uint16_t Key);
};
