// The keyboard: menu sounds, the three menus and their cursor, the carousel,
// the options, suspending and continuing, the top list and the display mode.
#include "game/Form1.h"

namespace {

// The three menus: entries, the cursor's first y and its step.
struct Menu {
    int Entries;
    int FirstY;
    int Step;
};
constexpr Menu kMainMenu{7, 68, 32};
constexpr Menu kStudentChoice{2, 332, 32};
constexpr Menu kOptions{4, 145, 36};

constexpr int kStudents = 20;
constexpr int kMaxSpeed = 15;

} // namespace

void TForm1::CursorDown(int entries, int firstY, int step)
{
    CursorY += step;
    ++MenuItem;
    if (MenuItem > entries) {
        CursorY = firstY;
        MenuItem = 1;
    }
}

void TForm1::CursorUp(int entries, int firstY, int step)
{
    CursorY -= step;
    --MenuItem;
    if (MenuItem < 1) {
        CursorY = firstY + (entries - 1) * step;
        MenuItem = int8_t(entries);
    }
}

void TForm1::BackToMainMenu()
{
    Screen = ScreenMainMenu;
    CursorY = kMainMenu.FirstY;
    MenuItem = 1;
    scr1();
}

void TForm1::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    const bool enter = Key == VK_RETURN;

    // 1. Menu sounds; none where a game starts or resumes, which greets by itself.
    if (Screen != ScreenPlaying && SoundOn) {
        if (!enter) {
            MenuWave.Items(0).Play(false);
        } else if (!(MenuItem == 6 || (Screen == ScreenStudentChoice && MenuItem == 1) ||
                     (Screen == ScreenMainMenu && MenuItem == 2))) {
            MenuWave.Items(1).Play(false);
        }
    }

    // 2. Alt+Enter switches the display; the Enter still acts below.
    if ((Shift & ssAlt) && enter) FullScreen();

    // 3. Space: the top list. During a game it suspends the game first, as Esc
    // does, so that no game plays on behind another screen.
    if (Key == VK_SPACE && Screen != ScreenStartUp) {
        if (Screen == ScreenPlaying) {
            Timer.SetEnabled(false);
            CanResume = true;
        }
        Screen = ScreenTopList;
    }

    // 4. The top list, read and painted again at every key. Esc leaves it even
    // when the list cannot be read, so a bad file cannot hold the player there.
    if (Screen == ScreenTopList) {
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

    // 5. Options: read, changed, written, painted.
    if (Screen == ScreenOptions) {
        CtiNastaveni();
        if (Key == VK_DOWN) CursorDown(kOptions.Entries, kOptions.FirstY, kOptions.Step);
        if (Key == VK_UP) CursorUp(kOptions.Entries, kOptions.FirstY, kOptions.Step);
        if (enter) {
            switch (MenuItem) {
            case 1:
                SoundOn = !SoundOn;
                break;
            case 2:
                FullScreenOn = !FullScreenOn;
                FullScreen();
                break;
            case 3:
                Speed = Speed >= kMaxSpeed ? 1 : uint16_t(Speed + 1); // 65535 too steps to 1
                break;
            case 4:
                BackToMainMenu();
                return;
            }
        }
        UlozNastaveni();
        scr3();
    }

    // 6. Student choice: the carousel, the cursor, and a new game.
    if (Screen == ScreenStudentChoice) {
        if (Key == VK_LEFT)
            for (int8_t& student : Carousel) student = int8_t(student + 1 > kStudents - 1 ? 0 : student + 1);
        if (Key == VK_RIGHT)
            for (int8_t& student : Carousel) student = int8_t(student - 1 < 0 ? kStudents - 1 : student - 1);
        if (Key == VK_DOWN) CursorDown(kStudentChoice.Entries, kStudentChoice.FirstY, kStudentChoice.Step);
        if (Key == VK_UP) CursorUp(kStudentChoice.Entries, kStudentChoice.FirstY, kStudentChoice.Step);
        scr2();
        if (enter) {
            if (MenuItem == 1) {
                CtiRychlost(); // read first: a new game that cannot read its speed changes nothing
                StudentIndex = uint16_t(int16_t(Carousel[2]));
                PlayerY = DXDraw1.SurfaceHeight() - LidiList.Items(StudentIndex).Height();
                NovejProfesor();
                NovaHra();
                SpustHru();
                zobraz();
            } else if (MenuItem == 2) {
                BackToMainMenu();
                return;
            }
        }
    }

    // 7. Main menu.
    if (Screen == ScreenMainMenu) {
        if (Key == VK_DOWN) CursorDown(kMainMenu.Entries, kMainMenu.FirstY, kMainMenu.Step);
        if (Key == VK_UP) CursorUp(kMainMenu.Entries, kMainMenu.FirstY, kMainMenu.Step);
        scr1();
        if (enter) {
            switch (MenuItem) {
            case 1:
                Screen = ScreenStudentChoice;
                MenuItem = 1;
                CursorY = kStudentChoice.FirstY;
                scr2();
                break;
            case 2:
                load();
                break;
            case 3:
                if (CanResume) save();
                break;
            case 4:
                Screen = ScreenOptions;
                MenuItem = 1;
                CursorY = kOptions.FirstY;
                scr3();
                break;
            case 5:
                scr5();
                break;
            case 6:
                if (CanResume) SpustHru();
                break;
            case 7:
                Close();
                break;
            }
        }
    }

    // 8. Esc.
    if (Key == VK_ESCAPE) {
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
            Screen = ScreenMainMenu;
            CursorY = kMainMenu.FirstY;
            MenuItem = 1;
            UlozNastaveni();
            scr1();
            break;
        case ScreenPlaying:
            Screen = ScreenMainMenu;
            CursorY = kMainMenu.FirstY;
            MenuItem = 1;
            Timer.SetEnabled(false);
            CanResume = true;
            scr1();
            break;
        }
    }
}
