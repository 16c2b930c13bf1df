// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: menu sounds, the menu cursors, the carousel, the options,
// suspending and continuing a game, the top list, the display mode and closing.
#include "assets/Catalogue.h"
#include "common/Texts.h"
#include "game/Form1.h"
#include "game/Menus.h"
#include "game/ReplayFiles.h"

#include <algorithm>

namespace {

constexpr int kMaxSpeed = 15;

// One up from 15 is 1, and one down from 1 is 15. A speed out of range, read
// from an edited file, steps up to 1 (65535 too) and down to 15.
uint16_t SpeedUp(uint16_t speed) { return speed >= kMaxSpeed ? 1 : uint16_t(speed + 1); }
uint16_t SpeedDown(uint16_t speed) { return speed <= 1 || speed > kMaxSpeed ? kMaxSpeed : uint16_t(speed - 1); }

} // namespace

void TForm1::CursorDown(const Menu& menu)
{
    View.CursorY += menu.Step;
    ++View.MenuItem;
    if (View.MenuItem > menu.Entries) {
        View.CursorY = menu.FirstY;
        View.MenuItem = 1;
    }
}

void TForm1::CursorUp(const Menu& menu)
{
    View.CursorY -= menu.Step;
    --View.MenuItem;
    if (View.MenuItem < 1) {
        View.CursorY = menu.FirstY + (menu.Entries - 1) * menu.Step;
        View.MenuItem = int8_t(menu.Entries);
    }
}

void TForm1::MoveCursor(const Menu& menu, uint16_t Key)
{
    if (Key == VK_DOWN) CursorDown(menu);
    if (Key == VK_UP) CursorUp(menu);
}

void TForm1::SuspendGame()
{
    Timer.SetEnabled(false);
    View.CanResume = true;
}

void TForm1::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    Demo.Reset(App().Clock().NowMs());
    // A replay on the screen takes every key.
    if (Replays.Playing()) {
        WatchKey(Key, Shift);
        return;
    }
    // The settings page waiting for an action's key takes every key.
    if (View.Screen == ScreenSettings && View.Binding >= 0) {
        BindingKey(Key, Shift);
        return;
    }
    // Alt+Enter switches the display and paints the screen again, nothing
    // more: no entry is chosen, no setting written, no sound played. Held,
    // it switches once: the keyboard's repeats of it do nothing.
    if ((Shift & ssAlt) && Key == VK_RETURN) {
        if (!(Shift & ssRepeat)) {
            FullScreen();
            Redraw();
        }
        return;
    }

    // The gamepad's Start suspends a game, with the cursor on the entry that
    // continues it, and chooses on the menus, where only B (Esc) goes back:
    // Start, Start pauses and goes on, and never quits.
    if (Key == VK_GAMEPAD_MENU && View.Screen == ScreenPlaying) {
        View.Paused = false;
        SuspendGame();
        OpenMenu(kMainMenu);
        View.MenuItem = EntryContinue;
        View.CursorY = kMainMenu.FirstY + (EntryContinue - 1) * kMainMenu.Step;
        scr1();
        return;
    }
    const uint16_t key = Key == VK_GAMEPAD_MENU ? uint16_t(VK_RETURN) : Key;

    // The pause key stops a running game where it stands, as a focus loss
    // does; a key, the pause key too, goes on. A held key's repeats do
    // neither, so holding P pauses once.
    const bool repeat = (Shift & ssRepeat) != 0;
    if (!View.Paused && Settings.Prefs.Keys.ActionOf(key) == ActionPause && View.Screen == ScreenPlaying &&
        Timer.Enabled()) {
        if (!repeat) PauseGame();
        return;
    }
    if (View.Paused) {
        if (!repeat) PausedKey(key);
        return;
    }
    // The fire button has no say outside the pause: it fires from the key state.
    if (key == VK_GAMEPAD_RIGHT_SHOULDER) return;

    MenuSound(key);

    // Space: the top list. During a game it suspends the game first, as Esc
    // does, so that no game plays on behind another screen.
    if (key == VK_SPACE && View.Screen != ScreenStartUp) {
        if (View.Screen == ScreenPlaying) SuspendGame();
        View.Screen = ScreenTopList;
    }

    // The screens in a fixed order. A step may switch the screen for the steps
    // after it; a step that goes back to the main menu ends the key, so one key
    // never acts on two menus. Esc comes last and sees the screen as left.
    if (View.Screen == ScreenTopList) {
        TopListKey(key);
        // 1 to 5: the replay of that entry, 0 the last game's, when there is
        // one; with Shift, a copy of it for the player (ExportReplay).
        std::string kept;
        if (key >= '1' && key <= '5') kept = ReplayFileOfEntry(TopList[size_t(key - '1')]);
        if (key == '0') kept = LastReplayFile();
        if (!kept.empty() && (Shift & ssShift))
            ExportKeptReplay(kept);
        else if (!kept.empty())
            WatchKeptReplay(kept);
    }
    // Tab (the gamepad's X) on the options screen: the settings page, the
    // options' files left alone. F1 or H (Y) on the main menu: how to play.
    if (View.Screen == ScreenOptions && key == VK_TAB) {
        OpenMenu(kSettingsPage);
        PaintSettingsPage();
        return;
    }
    if (View.Screen == ScreenMainMenu && (key == VK_F1 || key == 'H')) {
        View.Screen = ScreenHelp;
        PaintHelp();
        return;
    }
    if (View.Screen == ScreenSettings && SettingsPageKey(key)) return;
    if (View.Screen == ScreenOptions && OptionsKey(key)) return;
    if (View.Screen == ScreenStudentChoice && StudentChoiceKey(key)) return;
    if (View.Screen == ScreenMainMenu) MainMenuKey(key);
    if (key == VK_ESCAPE) EscKey();
}

void TForm1::PausedKey(uint16_t Key)
{
    View.Paused = false;
    if (Key == VK_ESCAPE) {
        SuspendGame();
        BackToMainMenu();
        return;
    }
    // The key that ends the pause moves nothing: whatever is held now counts
    // only once it has been let go.
    View.HeldOver = TickLeft | TickRight | TickUp;
    Timer.SetEnabled(true);
    zobraz();
}

void TForm1::PauseGame()
{
    Timer.SetEnabled(false);
    View.Paused = true;
    zobraz();
}

void TForm1::FormDeactivate()
{
    // Another window took the focus during a game: it stops at once and
    // waits, with a notice, for a key once the player is back.
    if (View.Screen != ScreenPlaying || !Timer.Enabled() || View.Paused || Replays.Playing()) return;
    PauseGame();
}

// The display switched by the system, as Alt+Enter switches it, and the
// setting stored as the options' entry stores it.
void TForm1::FullScreenLeft()
{
    SetFullScreen(false);
    Redraw();
    if (!Settings.FullScreenOn) return;
    Settings.FullScreenOn = false;
    // A settings file that could not be read is left as it is until the
    // options change a setting (UlozNastaveni), this one with them.
    if (Settings.InMemory.Unread)
        Settings.InMemory.FullScreenOn = false;
    else
        UlozPrepinace();
}

void TForm1::Redraw()
{
    switch (View.Screen) {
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
    case ScreenSettings:
        PaintSettingsPage();
        break;
    case ScreenHelp:
        PaintHelp();
        break;
    case ScreenPlaying:
        zobraz();
        break;
    }
}

void TForm1::MenuSound(uint16_t Key)
{
    if (View.Screen == ScreenPlaying || !Settings.SoundOn) return;
    if (Key != VK_RETURN) {
        MenuWave.Items(Catalogue::Klik).Play(false);
        return;
    }
    // No sound where a game starts or resumes, which greets by itself. The
    // continue entry's number counts on every screen.
    const bool startsGame = View.MenuItem == EntryContinue ||
                            (View.Screen == ScreenStudentChoice && View.MenuItem == EntryPlay) ||
                            (View.Screen == ScreenMainMenu && View.MenuItem == EntryLoad);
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
    if (View.MenuItem == EntrySpeed && Key == VK_RIGHT) Game.Speed = SpeedUp(Game.Speed);
    if (View.MenuItem == EntrySpeed && Key == VK_LEFT) Game.Speed = SpeedDown(Game.Speed);
    if (Key == VK_RETURN) {
        switch (View.MenuItem) {
        case EntrySound:
            Settings.SoundOn = !Settings.SoundOn;
            break;
        case EntryFullScreen:
            // The entry shows the display as it is (Alt+Enter may have
            // switched it); Enter sets the other, stored and shown alike.
            Settings.FullScreenOn = !DisplayFullScreen();
            SetFullScreen(Settings.FullScreenOn);
            break;
        case EntrySpeed:
            Game.Speed = SpeedUp(Game.Speed);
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
        for (int8_t& student : View.Carousel) student = int8_t(student + 1 > Catalogue::Students - 1 ? 0 : student + 1);
    if (Key == VK_RIGHT)
        for (int8_t& student : View.Carousel) student = int8_t(student - 1 < 0 ? Catalogue::Students - 1 : student - 1);
    MoveCursor(kStudentChoice, Key);
    scr2();
    if (Key == VK_RETURN) {
        if (View.MenuItem == EntryPlay) {
            CtiRychlost(); // read first: a new game that cannot read its speed changes nothing
            Game.StudentIndex = uint16_t(int16_t(View.Carousel[2]));
            Game.PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(Game.StudentIndex).Height();
            NovejProfesor();
            NovaHra();
            Replays.BeginRecording(Game, ReplayNewGame);
            SpustHru();
            zobraz();
        } else if (View.MenuItem == EntryBackFromStudents) {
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
    switch (View.MenuItem) {
    case EntryNewGame:
        OpenMenu(kStudentChoice);
        scr2();
        break;
    case EntryLoad:
        load(); // a saved game that cannot be loaded changes nothing, and nothing starts
        Replays.BeginRecording(Game, ReplayLoadedGame);
        SpustHru();
        break;
    case EntrySave:
        if (View.CanResume) {
            save(); // a save that fails says so in its box, and nothing more
            PaintGameSaved();
        }
        break;
    case EntryOptions:
        OpenMenu(kOptions);
        scr3();
        break;
    case EntryAuthor:
        scr5();
        break;
    case EntryContinue:
        if (View.CanResume) {
            // The options screen reads the stored speed back while a game is
            // suspended: a stored 0 moves as 1 here too, before it is recorded.
            Game.Speed = GameState::MovingSpeed(Game.Speed);
            Replays.RecordResume(Game.Speed);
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
    switch (View.Screen) {
    case ScreenMainMenu:
        Close();
        break;
    case ScreenStudentChoice:
    case ScreenTopList:
    case ScreenAuthor:
    case ScreenHelp:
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

bool TForm1::SettingsPageKey(uint16_t Key)
{
    View.Notice.clear();
    MoveCursor(kSettingsPage, Key);
    const int action = View.MenuItem - EntryFirstAction;
    if (Key == VK_ESCAPE || (Key == VK_RETURN && View.MenuItem == EntryBackFromSettings)) {
        OpenMenu(kOptions);
        scr3();
        return true;
    }
    if (View.MenuItem == EntryVolume && (Key == VK_LEFT || Key == VK_RIGHT)) {
        int& volume = Settings.Prefs.Volume;
        volume = std::clamp(volume + (Key == VK_RIGHT ? 1 : -1), 0, TDXSound::MaxVolume);
        DXSound1.SetVolume(volume);
        // Heard at once, at the new volume; sound off stays silent.
        if (Settings.SoundOn) MenuWave.Items(Catalogue::Select).Play(false);
        PaintSettingsPage();
        WritePreferences();
        return false;
    }
    if (Key == VK_RETURN && action >= 0 && action < GameActions) {
        View.Binding = int8_t(action);
        View.BindingKeys = 0;
        View.BindingBefore = Settings.Prefs.Keys.Keys[size_t(action)];
    }
    if (Key == VK_RETURN && View.MenuItem == EntryResetKeys) {
        Settings.Prefs.Keys = KeyBindings();
        View.Notice = _("Klávesy jsou zase výchozí");
        PaintSettingsPage();
        WritePreferences();
        return false;
    }
    PaintSettingsPage();
    return false;
}

void TForm1::BindingKey(uint16_t Key, TShiftState Shift)
{
    MenuSound(Key);
    std::array<uint16_t, 2>& keys = Settings.Prefs.Keys.Keys[size_t(View.Binding)];
    const int owner = Settings.Prefs.Keys.ActionOf(Key);
    if (Key == VK_ESCAPE) {
        // Esc: the keys as they were.
        keys = View.BindingBefore;
        View.Notice.clear();
        View.Binding = -1;
        PaintSettingsPage();
        return;
    }
    if (View.BindingKeys == 1 && ((Key == VK_RETURN && !(Shift & ssAlt)) || Key == keys[0])) {
        EndBinding(); // one key is enough
        return;
    }
    if (IsMenuKey(Key) || Key == VK_GAMEPAD_MENU) {
        View.Notice = _("Esc, Enter, mezerník, Alt+Enter: klávesy menu");
    } else if (KeyFileName(Key).empty()) {
        View.Notice = _("Tuhle klávesu hra nepozná");
    } else if (owner >= 0 && owner != View.Binding) {
        View.Notice = Filled(_("%s už má akce %s"), {KeyShownName(Key), _(ActionTitle(owner))});
    } else if (View.BindingKeys == 0) {
        keys = {Key, 0};
        View.BindingKeys = 1;
        View.Notice = _("Můžeš přidat druhou klávesu, Enter: hotovo");
    } else {
        keys[1] = Key;
        EndBinding();
        return;
    }
    PaintSettingsPage();
}

void TForm1::EndBinding()
{
    View.Binding = -1;
    View.Notice.clear();
    PaintSettingsPage();
    WritePreferences();
}
