// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: menu sounds, the menu cursors, the carousel, the options,
// suspending and continuing a game, the top list, the display mode and closing.
#include "assets/Catalogue.h"
#include "game/Form1.h"
#include "game/Menus.h"
#include "game/Replays.h"

namespace {

constexpr int kMaxSpeed = 15;

// One up from 15 is 1, and one down from 1 is 15. A speed out of range, read
// from an edited file, steps up to 1 (65535 too) and down to 15.
uint16_t SpeedUp(uint16_t speed) { return speed >= kMaxSpeed ? 1 : uint16_t(speed + 1); }
uint16_t SpeedDown(uint16_t speed) { return speed <= 1 || speed > kMaxSpeed ? kMaxSpeed : uint16_t(speed - 1); }

} // namespace

void TForm1::CursorDown(const Menu& menu)
{
    CursorY += menu.Step;
    ++MenuItem;
    if (MenuItem > menu.Entries) {
        CursorY = menu.FirstY;
        MenuItem = 1;
    }
}

void TForm1::CursorUp(const Menu& menu)
{
    CursorY -= menu.Step;
    --MenuItem;
    if (MenuItem < 1) {
        CursorY = menu.FirstY + (menu.Entries - 1) * menu.Step;
        MenuItem = int8_t(menu.Entries);
    }
}

void TForm1::MoveCursor(const Menu& menu, uint16_t Key)
{
    if (Key == VK_DOWN) CursorDown(menu);
    if (Key == VK_UP) CursorUp(menu);
}

void TForm1::OpenMenu(const Menu& menu)
{
    Screen = menu.Screen;
    CursorY = menu.FirstY;
    MenuItem = 1;
}

void TForm1::BackToMainMenu()
{
    ShowingResult = false;
    OpenMenu(kMainMenu);
    scr1();
}

void TForm1::SuspendGame()
{
    Timer.SetEnabled(false);
    CanResume = true;
}

void TForm1::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    DemoIdleMs = 0;
    DemoPollMs = App().Clock().NowMs();
    // A replay on the screen takes every key.
    if (Play) {
        WatchKey(Key, Shift);
        return;
    }
    // Alt+Enter switches the display and paints the screen again, nothing
    // more: no entry is chosen, no setting written, no sound played.
    if ((Shift & ssAlt) && Key == VK_RETURN) {
        FullScreen();
        Redraw();
        return;
    }

    // The gamepad's Start suspends a game, with the cursor on the entry that
    // continues it, and chooses on the menus, where only B (Esc) goes back:
    // Start, Start pauses and goes on, and never quits.
    if (Key == VK_GAMEPAD_MENU && Screen == ScreenPlaying) {
        Paused = false;
        SuspendGame();
        OpenMenu(kMainMenu);
        MenuItem = EntryContinue;
        CursorY = kMainMenu.FirstY + (EntryContinue - 1) * kMainMenu.Step;
        scr1();
        return;
    }
    const uint16_t key = Key == VK_GAMEPAD_MENU ? uint16_t(VK_RETURN) : Key;

    if (Paused) {
        PausedKey(key);
        return;
    }
    // The fire button has no say outside the pause: it fires from the key state.
    if (key == VK_GAMEPAD_RIGHT_SHOULDER) return;

    MenuSound(key);

    // Space: the top list. During a game it suspends the game first, as Esc
    // does, so that no game plays on behind another screen.
    if (key == VK_SPACE && Screen != ScreenStartUp) {
        if (Screen == ScreenPlaying) SuspendGame();
        Screen = ScreenTopList;
    }

    // The screens in a fixed order. A step may switch the screen for the steps
    // after it; a step that goes back to the main menu ends the key, so one key
    // never acts on two menus. Esc comes last and sees the screen as left.
    if (Screen == ScreenTopList) {
        TopListKey(key);
        // 1 to 5: the replay of that entry, 0 the last game's, when there is one.
        if (key >= '1' && key <= '5') WatchKeptReplay(ReplayFileOfEntry(TopList[size_t(key - '1')]));
        if (key == '0') WatchKeptReplay(LastReplayFile());
    }
    if (Screen == ScreenOptions && OptionsKey(key)) return;
    if (Screen == ScreenStudentChoice && StudentChoiceKey(key)) return;
    if (Screen == ScreenMainMenu) MainMenuKey(key);
    if (key == VK_ESCAPE) EscKey();
}

void TForm1::PausedKey(uint16_t Key)
{
    Paused = false;
    if (Key == VK_ESCAPE) {
        SuspendGame();
        BackToMainMenu();
        return;
    }
    // The key that ends the pause moves nothing: whatever is held now counts
    // only once it has been let go.
    HeldOver = TickLeft | TickRight | TickUp;
    Timer.SetEnabled(true);
    PaintPlayfield();
}

void TForm1::FormDeactivate()
{
    // Another window took the focus during a game: it stops at once and
    // waits, with a notice, for a key once the player is back.
    if (Screen != ScreenPlaying || !Timer.Enabled() || Paused || Play) return;
    Timer.SetEnabled(false);
    Paused = true;
    PaintPlayfield();
}

void TForm1::Redraw()
{
    switch (Screen) {
    case ScreenMainMenu:
        scr1();
        break;
    case ScreenStudentChoice:
        scr2();
        break;
    case ScreenOptions:
        scr3();
        break;
    case ScreenTopList:
        PaintTopList();
        break;
    case ScreenAuthor:
        scr5();
        break;
    case ScreenPlaying:
        PaintPlayfield();
        break;
    }
}

void TForm1::MenuSound(uint16_t Key)
{
    if (Screen == ScreenPlaying || !SoundOn) return;
    if (Key != VK_RETURN) {
        MenuWave.Items(Catalogue::Klik).Play(false);
        return;
    }
    // No sound where a game starts or resumes, which greets by itself. The
    // continue entry's number counts on every screen.
    const bool startsGame = MenuItem == EntryContinue || (Screen == ScreenStudentChoice && MenuItem == EntryPlay) ||
                            (Screen == ScreenMainMenu && MenuItem == EntryLoad);
    if (!startsGame) MenuWave.Items(Catalogue::Select).Play(false);
}

void TForm1::TopListKey(uint16_t Key)
{
    // Read and painted again at every key. Esc leaves it even when the list
    // cannot be read, so a bad file cannot hold the player there.
    if (Key == VK_ESCAPE) {
        try {
            ZobrazTopList();
        } catch (...) {
            BackToMainMenu();
            throw;
        }
    } else {
        ZobrazTopList();
    }
}

bool TForm1::OptionsKey(uint16_t Key)
{
    // Read, changed, written, painted.
    CtiNastaveni();
    MoveCursor(kOptions, Key);
    // On the speed, Right and Left step it as Enter does, one up or one down.
    if (MenuItem == EntrySpeed && Key == VK_RIGHT) Speed = SpeedUp(Speed);
    if (MenuItem == EntrySpeed && Key == VK_LEFT) Speed = SpeedDown(Speed);
    if (Key == VK_RETURN) {
        switch (MenuItem) {
        case EntrySound:
            SoundOn = !SoundOn;
            break;
        case EntryFullScreen:
            // The entry shows the display as it is (Alt+Enter may have
            // switched it); Enter sets the other, stored and shown alike.
            FullScreenOn = !DisplayFullScreen();
            SetFullScreen(FullScreenOn);
            break;
        case EntrySpeed:
            Speed = SpeedUp(Speed);
            break;
        case EntryBackFromOptions:
            BackToMainMenu();
            return true;
        }
    }
    UlozNastaveni();
    scr3();
    return false;
}

bool TForm1::StudentChoiceKey(uint16_t Key)
{
    // The carousel, the cursor, and a new game.
    if (Key == VK_LEFT)
        for (int8_t& student : Carousel) student = int8_t(student + 1 > Catalogue::Students - 1 ? 0 : student + 1);
    if (Key == VK_RIGHT)
        for (int8_t& student : Carousel) student = int8_t(student - 1 < 0 ? Catalogue::Students - 1 : student - 1);
    MoveCursor(kStudentChoice, Key);
    scr2();
    if (Key == VK_RETURN) {
        if (MenuItem == EntryPlay) {
            CtiRychlost(); // read first: a new game that cannot read its speed changes nothing
            StudentIndex = uint16_t(int16_t(Carousel[2]));
            PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(StudentIndex).Height();
            NovejProfesor();
            NovaHra();
            StartRecording(ReplayNewGame);
            SpustHru();
            zobraz();
        } else if (MenuItem == EntryBackFromStudents) {
            BackToMainMenu();
            return true;
        }
    }
    return false;
}

void TForm1::MainMenuKey(uint16_t Key)
{
    MoveCursor(kMainMenu, Key);
    scr1();
    if (Key != VK_RETURN) return;
    switch (MenuItem) {
    case EntryNewGame:
        OpenMenu(kStudentChoice);
        scr2();
        break;
    case EntryLoad:
        load();
        break;
    case EntrySave:
        if (CanResume) save();
        break;
    case EntryOptions:
        OpenMenu(kOptions);
        scr3();
        break;
    case EntryAuthor:
        scr5();
        break;
    case EntryContinue:
        if (CanResume) {
            // The options screen reads the stored speed back while a game is
            // suspended: a stored 0 moves as 1 here too, before it is recorded.
            Speed = MovingSpeed(Speed);
            ResumeRecording();
            SpustHru();
        }
        break;
    case EntryQuit:
        Close();
        break;
    }
}

void TForm1::EscKey()
{
    switch (Screen) {
    case ScreenMainMenu:
        Close();
        break;
    case ScreenStudentChoice:
    case ScreenTopList:
    case ScreenAuthor:
        BackToMainMenu();
        break;
    case ScreenOptions:
        // The settings are written once more on the way out, before the menu is painted.
        OpenMenu(kMainMenu);
        UlozNastaveni();
        scr1();
        break;
    case ScreenPlaying:
        SuspendGame();
        BackToMainMenu();
        break;
    }
}
