// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: every component, every field of the game state and every
// operation of the game. Its methods live in the .cpp files of this folder,
// one file per concern.
#pragma once

#include "common/TopList.h"
#include "game/Replay.h"
#include "platform/DXDraw.h"
#include "platform/DXImageList.h"
#include "platform/DXSound.h"
#include "platform/Forms.h"
#include "platform/PictureLoader.h"
#include "platform/Timers.h"

#include <cstdint>
#include <memory>

struct Menu;
struct ReplayPlay;

// A one-byte boolean that keeps the byte it holds: any byte but 0 counts as
// true, and a settings byte such as 07 is written back as 07 until toggled.
struct ByteBool {
    uint8_t Byte = 0;
    ByteBool() = default;
    ByteBool(bool value)
        : Byte(value ? 1 : 0)
    {
    }
    static ByteBool FromByte(uint8_t byte)
    {
        ByteBool b;
        b.Byte = byte;
        return b;
    }
    operator bool() const { return Byte != 0; }
};

// Screen codes held in Screen.
enum : int8_t {
    ScreenStartUp = 0,
    ScreenMainMenu = 1,
    ScreenStudentChoice = 2,
    ScreenOptions = 3,
    ScreenTopList = 4,
    ScreenAuthor = 5,
    ScreenPlaying = 10,
};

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

    // The game state.
    int32_t GradeSum = 0;
    int32_t GradesCaught = 0;
    int32_t GradeY = 0;
    int32_t TeacherX = 0;
    int32_t PlayerX = 0;
    int32_t PlayerY = 0;
    int32_t ShotY = 0;
    int32_t ShotX = 0;
    int32_t BlastX = 0;
    int32_t BlastY = 0;
    int32_t FivesCaught = 0;
    int32_t Missed = 0;
    int32_t CursorY = 0;
    int32_t PlayerMaxX = 0;
    uint16_t Speed = 0;
    // The speed a game moves at: 0, from an edited file, counts as 1, so that
    // every game moves and ends.
    static uint16_t MovingSpeed(uint16_t speed) { return speed == 0 ? 1 : speed; }
    static constexpr int32_t MissesPerGame = 15; // a game ends with its 15th miss
    uint16_t GradeIndex = 0;
    uint16_t TeacherIndex = 0;
    uint16_t StudentIndex = 0;
    uint16_t ShotDown = 0;
    ByteBool SoundOn;
    ByteBool FullScreenOn;
    bool ShotFlying = false;
    bool CanResume = false;
    int8_t BlastFrame = 0;
    int8_t Screen = 0;
    int8_t MenuItem = 0;
    double Average = 0.0;
    int32_t Score = 0;
    int8_t Carousel[5] = {0, 0, 0, 0, 0};

    // Beyond the game's own state: the pause while the window is in the
    // background, the keys held over into a game, and the result that the top
    // list shows after a game.
    bool Paused = false;        // stopped when the window lost the focus; a key goes on
    uint8_t HeldOver = 0;       // TickLeft/TickRight/TickUp bits: down when the game (re)started, not yet let go
    bool ShowingResult = false; // the top list is the one that ended a game
    int8_t EnteredRow = 0;      // the row (1 to 5) that game entered, 0 when none
    // The settings when their files could not be read at the start: the
    // defaults, then the player's changes while they cannot be written. The
    // files stay as they are until a setting changes.
    struct {
        bool Unread = false;
        ByteBool FullScreenOn;
        ByteBool SoundOn;
        uint16_t Speed = 0;
    } SettingsInMemory;

    // Event handlers and operations.
    void FormKeyDown(uint16_t& Key, TShiftState Shift);
    void FormCreate();
    void scr1();
    void scr2();
    void scr3();
    void scr5();
    void ZobrazTopList();
    void zobraz();
    void SpustHru();
    void NovejProfesor();
    void FullScreen(); // switches between the window and the full screen
    void SetFullScreen(bool fullScreen);
    bool DisplayFullScreen() const;
    void NovaHra();
    void save();
    void load();
    void CtiNastaveni();
    void CtiRychlost();
    void UlozNastaveni();
    // The defaults in place of settings that cannot be read (SettingsInMemory).
    void UseDefaultSettings();
    void UlozTopList();
    void TimerTimer(int LagCount);
    void StartTimerTimer();
    void FormDeactivate();

    // Replays (game/Replays.cpp). Every game played is recorded; a replay is
    // played through the same tick, watched in the window or verified.
    ReplayRecorder Recorder;
    std::unique_ptr<ReplayPlay> Play; // the replay being played instead of a game
    uint32_t LastPlayTicks = 0;       // the ticks the last verified replay played
    bool Painting = true;             // zobraz paints (not while verifying or skipping frames)
    bool DemoOn = true;               // the demo after 30 s idle on the main menu
    uint64_t DemoIdleMs = 0;          // time on the main menu without a key, for the demo
    uint64_t DemoPollMs = 0;          // when the demo timer looked last
    enum WatchEnd { WatchBackToTopList, WatchBackToMainMenu, WatchCloses };
    void StartRecording(ReplayOrigin origin);
    void ResumeRecording();
    // Plays `replay` in the window: silent with the keys named for the demo.
    void WatchReplay(const Replay& replay, WatchEnd end, bool demo);
    void EndWatch();
    // Watches `replay` as the window's only business; the window closes after it.
    void WatchAlone(const Replay& replay);
    bool ShowingDemo() const;
    // Watched alone (--replay), the replay has ended and waits for a key.
    bool WaitingAfterReplay() const;
    // What the playfield says of a replay on it: "DEMO" or the replay's mark,
    // with "4x" while fast; "" for a game.
    std::string ReplayMark() const;
    // Plays `replay` headless to its end; the first difference, or "".
    std::string VerifyReplay(const Replay& replay);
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
    void TickDone();
    // At a game's end: the replay is finished first, kept as the replay of
    // its entry before the entry goes into the top list (from UlozTopList),
    // and kept as the last one after. None of them throws.
    std::vector<uint8_t> EndedReplay; // the finished game's replay, until kept
    void FinishReplay();
    void KeepEnteredReplay(const TopListEntry& entry);
    void KeepReplay();
    void TimerEvent(int lag);
    void WatchTick();
    void WatchKey(uint16_t Key, TShiftState Shift);
    void DemoTimerTimer();
    // Watches the replay kept at `path` (a top-five entry's, the last
    // game's) and comes back to the top five; nothing when none is kept.
    void WatchKeptReplay(const std::string& path);
    // Sets the game from a replay's start; the next tick is its first.
    void BeginPlay(const Replay& replay);
    bool NextPlayTick();
    void CheckPlay();
    // The current screen painted again as it stands (after a display switch).
    void Redraw();
    // The playfield as it stands, with the pause notice while paused; the
    // blast is not moved on (zobraz does that).
    void PaintPlayfield();
    // The top list in memory, with the result of the game just ended.
    void PaintTopList();
    // A key while paused: Esc suspends, any other goes on and does nothing more.
    void PausedKey(uint16_t Key);
};

// The in-memory copy of the top list.
extern TTopList TopList;
