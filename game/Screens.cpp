// SPDX-License-Identifier: GPL-3.0-or-later
// The painters: each paints one whole screen into the back buffer and presents it.
#include "assets/Catalogue.h"
#include "common/Texts.h"
#include "game/Form1.h"
#include "game/NumberFormat.h"
#include "game/Menus.h"
#include "game/ReplayFiles.h"
#include "game/Scoring.h"

#include <cstdio>
#include <string>

namespace {

// Takes the canvas with a clear brush, as every painter does before its first text.
TCanvas& TextCanvas(TDXDraw& draw)
{
    // The caller owns the release: the painters that take the canvas here call Release on it
    // before they flip the surface.
    TCanvas& canvas = draw.Canvas();
    canvas.Brush.Style = bsClear;
    return canvas;
}

// The font stays on the canvas until it is set again, so a caller that changes it for one text
// must put it back for the next.
void SetFont(TCanvas& canvas, TColor color, int size)
{
    canvas.Font.Color = color;
    canvas.Font.Size = size;
}

// A notice over the playfield, a yellow heading and a white line, on black so
// that nothing of the playfield shows through; the canvas's brush is clear
// again after it.
void PaintNotice(TCanvas& canvas, int headingX, const std::string& heading, int lineX, const std::string& line)
{
    // With a solid brush TextOut also fills the box behind the letters, so the spaces around a
    // heading such as " PAUZA " widen its black box.
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clBlack;
    SetFont(canvas, clYellow, 18);
    canvas.TextOut(headingX, 96, heading);
    SetFont(canvas, clWhite, 12);
    canvas.TextOut(lineX, 126, line);
    canvas.Brush.Style = bsClear;
}

// The paper of the options picture, and its inks.
constexpr TColor kPaper = RGB(253, 251, 242);
constexpr TColor kHeading = RGB(40, 70, 140);
constexpr TColor kInk = RGB(25, 35, 85);
constexpr TColor kRed = RGB(170, 30, 30);

// The options picture with its words covered, a heading and a line of its
// own on it; the canvas released.
void BlankPage(TForm1& form, const std::string& heading, const std::string& line)
{
    form.DXDraw1.Fill(clBlack);
    form.MenuList.Items(Catalogue::OptionsPicture).Draw(form.DXDraw1, 0, 0);
    TCanvas& canvas = TextCanvas(form.DXDraw1);
    canvas.Brush.Color = kPaper;
    // The two rectangles meet at y 54, so no strip of the picture's own words is left between
    // them; the upper one ends at x 480, the lower one goes on to 584.
    canvas.FillRect(95, 46, 480, 54); // up to the name at the top right
    canvas.FillRect(95, 54, 584, 336); // inside the frame's inner line
    canvas.Brush.Style = bsClear;
    SetFont(canvas, kHeading, 24);
    canvas.TextOut(150, 56, heading);
    SetFont(canvas, kInk, 9);
    canvas.TextOut(150, 100, line);
    // Released here so that the caller can draw pictures on the surface before it takes the canvas
    // again for its own text.
    canvas.Release();
}

} // namespace

void TForm1::PaintSettingsPage()
{
    BlankPage(*this, _("Zvuk a klávesy"), _("↑ ↓ výběr   ← → hlasitost   Enter změnit   Esc zpět"));
    // The bar goes on after the blank page and before the text, so the chosen entry's words lie
    // over it.
    MenuList.Items(Catalogue::CursorBar).Draw(DXDraw1, 120, View.CursorY);
    TCanvas& canvas = TextCanvas(DXDraw1);

    const int volume = Settings.Prefs.Volume;
    // Entries count from 1, so entry 1 stands at FirstY + 3 and entry 3 at FirstY + 2 * Step + 3.
    // The 3 pixels set the text a little below the top edge of the cursor bar, which OpenMenu puts
    // at FirstY for entry 1.
    auto row = [&](int entry) { return kSettingsPage.FirstY + (entry - 1) * kSettingsPage.Step + 3; };
    SetFont(canvas, kInk, 13);
    canvas.TextOut(140, row(EntryVolume), _("Hlasitost"));
    std::string bar;
    // The bar has MaxVolume squares at any volume, so the number after it does not move as the
    // volume changes; volume 0 leaves them all empty.
    for (int n = 1; n <= TDXSound::MaxVolume; ++n) bar += n <= volume ? "■" : "□";
    canvas.TextOut(330, row(EntryVolume), bar + "  " + std::to_string(volume));
    for (int a = 0; a < GameActions; ++a) {
        // An action's row is EntryFirstAction plus its index, so the menu entries of the actions
        // must stay consecutive and in the order of the actions.
        canvas.TextOut(140, row(EntryFirstAction + a), _(ActionTitle(a)));
        std::string keys = ShownKeys(Settings.Prefs.Keys, a);
        // While the page waits for this action's keys, "…" stands alone until the first key has
        // come; after it the key is shown with " / …" for one more.
        if (View.Binding == a) keys = (View.BindingKeys == 0 ? std::string() : keys + " / ") + "…";
        canvas.TextOut(330, row(EntryFirstAction + a), keys);
    }
    canvas.TextOut(140, row(EntryResetKeys), _("Výchozí klávesy"));
    canvas.TextOut(140, row(EntryBackFromSettings), _("Zpět"));

    // One line serves three messages, the first that applies: the notice, then the prompt for a
    // key, then the reminder that the sound is off. The reminder therefore does not show during a
    // binding.
    SetFont(canvas, kRed, 11);
    std::string notice = View.Notice;
    if (notice.empty() && View.Binding >= 0)
        notice = Filled(_("Stiskni klávesu pro akci %s, Esc: beze změny"), {_(ActionTitle(View.Binding))});
    if (notice.empty() && !Settings.SoundOn) notice = _("Zvuk je vypnutý (Nastavení, Zvuk)");
    // This is below the paper that BlankPage fills down to y 336, so the line stands on the
    // picture itself.
    canvas.TextOut(110, 342, notice);
    canvas.Release();
    DXDraw1.Flip();
}

void TForm1::PaintHelp()
{
    BlankPage(*this, _("Jak hrát"), _("Esc: zpět do menu"));
    TCanvas& canvas = TextCanvas(DXDraw1);
    SetFont(canvas, kInk, 10);
    canvas.TextOut(110, 118, _("Chytej dobré známky a špatné sestřel raketou, než k tobě dopadnou."));
    // The 50 and the 15 are part of the text and do not follow the game's rules by themselves,
    // unlike the points below, which come from the scoring tables.
    canvas.TextOut(110, 134, _("Každých 50 chycených známek hra zrychlí; po 15 propadlých skončí."));

    SetFont(canvas, kHeading, 10);
    canvas.TextOut(110, 158, _("Známka"));
    canvas.TextOut(200, 158, _("chycená"));
    canvas.TextOut(360, 158, _("sestřelená"));
    SetFont(canvas, kInk, 10);
    // The sign is written separately and the number made positive, so -50 becomes "−50 × rychlost"
    // with a real minus sign. Zero has neither sign nor factor, as speed does not change it.
    auto points = [](int32_t p) {
        if (p == 0) return std::string("0");
        return std::string(p > 0 ? "+" : "−") + std::to_string(p > 0 ? p : -p) + " × " + _("rychlost");
    };
    // g is the grade index, one less than the grade shown. For g = 3 the row at y 223 reads 4, −50
    // times the speed when caught and +100 times when shot down.
    for (int g = 0; g < 5; ++g) {
        const int y = 175 + 16 * g;
        canvas.TextOut(130, y, std::to_string(g + 1));
        canvas.TextOut(200, y, points(kCaughtScore[g]));
        canvas.TextOut(360, y, points(kShotDownScore[g]));
    }

    SetFont(canvas, kHeading, 10);
    canvas.TextOut(110, 262, _("Klávesy"));
    SetFont(canvas, kInk, 10);
    const KeyBindings& keys = Settings.Prefs.Keys;
    // The keys must be listed in the order of the %s places in the text, which a translation has
    // to keep too.
    canvas.TextOut(110, 279, Filled(_("%s vlevo, %s vpravo, %s výstřel, %s pauza"),
                                    {ShownKeys(keys, ActionLeft), ShownKeys(keys, ActionRight),
                                     ShownKeys(keys, ActionFire), ShownKeys(keys, ActionPause)}));
    canvas.TextOut(110, 296, _("Esc přeruší hru, mezerník ukáže TOP 5"));
    canvas.TextOut(110, 313, _("Klávesy a hlasitost: Nastavení, Tab"));
    canvas.Release();
    DXDraw1.Flip();
}

// Changes only the state and paints nothing; the caller paints the screen after it. MenuItem and
// CursorY are set together because the bar is drawn from CursorY alone.
void TForm1::OpenMenu(const Menu& menu)
{
    View.Screen = menu.Screen;
    View.CursorY = menu.FirstY;
    View.MenuItem = 1;
}

void TForm1::BackToMainMenu()
{
    // Without this, a top list opened later from the menu would still mark the row of the last
    // game or show its result. EnteredRow can stay, as PaintTopList reads it only while
    // ShowingResult is set.
    View.ShowingResult = false;
    OpenMenu(kMainMenu);
    scr1();
}

void TForm1::scr1()
{
    DXDraw1.Fill(clBlack);
    MenuList.Items(Catalogue::MainMenuPicture).Draw(DXDraw1, 0, 0);
    MenuList.Items(Catalogue::CursorBar).Draw(DXDraw1, 120, View.CursorY);
    TCanvas& canvas = TextCanvas(DXDraw1);
    SetFont(canvas, clBlack, 10);
    canvas.TextOut(40, 300, _("Pro TOP 5 stiskni mezerník"));
    canvas.Release();
    DXDraw1.Flip();
}

void TForm1::PaintGameSaved()
{
    // No background is painted here: the line is added to what the back buffer already holds.
    TCanvas& canvas = TextCanvas(DXDraw1);
    SetFont(canvas, clBlack, 12);
    canvas.TextOut(40, 400, _("Hra uložena"));
    canvas.Release();
    DXDraw1.Flip();
}

void TForm1::scr2()
{
    DXDraw1.Fill(clBlack);
    MenuList.Items(Catalogue::StudentChoicePicture).Draw(DXDraw1, 0, 0);
    MenuList.Items(Catalogue::CursorBar).Draw(DXDraw1, 120, View.CursorY);
    // The x and y of the five carousel places, left to right, in an arc with the middle student
    // highest.
    static const int places[5][2] = {{40, 250}, {170, 200}, {285, 190}, {400, 200}, {550, 250}};
    for (int n = 0; n < 5; ++n) LidiList.Items(View.Carousel[n]).Draw(DXDraw1, places[n][0], places[n][1]);
    DXDraw1.Flip();
}

void TForm1::scr3()
{
    DXDraw1.Fill(clBlack);
    MenuList.Items(Catalogue::OptionsPicture).Draw(DXDraw1, 0, 0);
    MenuList.Items(Catalogue::CursorBar).Draw(DXDraw1, 120, View.CursorY);
    // The check marks are placed by hand beside the lines of the options picture, so these heights
    // must change with the picture.
    if (Settings.SoundOn) MenuList.Items(Catalogue::CheckMark).Draw(DXDraw1, 550, 145);
    if (DisplayFullScreen()) MenuList.Items(Catalogue::CheckMark).Draw(DXDraw1, 550, 181);
    TCanvas& canvas = TextCanvas(DXDraw1);
    SetFont(canvas, clBlack, 18);
    canvas.TextOut(550, 220, std::to_string(Game.Speed));
    SetFont(canvas, kInk, 10);
    canvas.TextOut(140, 300, _("Tab: hlasitost a klávesy"));
    canvas.Release();
    DXDraw1.Flip();
}

void TForm1::scr5()
{
    // Sets the screen code itself, where scr1, scr2 and scr3 leave that to their callers.
    View.Screen = ScreenAuthor;
    DXDraw1.Fill(clBlack);
    MenuList.Items(Catalogue::AuthorPicture).Draw(DXDraw1, 0, 0);
    DXDraw1.Flip();
}

void TForm1::ZobrazTopList()
{
    // Reads the list from its file first; PaintTopList alone repaints the list in memory, with no
    // reading.
    ReadTopList(TopListFileName, TopList);
    PaintTopList();
}

void TForm1::PaintTopList()
{
    DXDraw1.Fill(clBlack);
    static const int places[5][2] = {{20, 50}, {60, 120}, {20, 190}, {60, 260}, {20, 350}};
    for (int n = 0; n < 5; ++n) LidiList.Items(TopList[n].StudentIndex).Draw(DXDraw1, places[n][0], places[n][1]);

    // After a game: its row in yellow and framed, or, when it did not get
    // in, its result in the empty band above the list.
    const int marked = View.ShowingResult ? View.EnteredRow : 0;
    TCanvas& canvas = TextCanvas(DXDraw1);
    SetFont(canvas, clYellow, 10);
    canvas.TextOut(450, 412, _("Záznam: 1–5, poslední hra 0"));
    canvas.TextOut(450, 430, _("Pro návrat zpět stiskni Esc"));
    if (!View.Notice.empty()) canvas.TextOut(150, 430, View.Notice); // below the list, left of the hints
    SetFont(canvas, clYellow, 12);
    canvas.TextOut(440, 50, _("průměr"));
    canvas.TextOut(530, 50, _("score"));
    if (View.ShowingResult && View.EnteredRow == 0) {
        char result[256];
        // The buffer bounds the text, so a long translation is cut short. Its places must stay a
        // %d for the score and then a %s for the average.
        std::snprintf(result, sizeof result, _("Tvoje score: %d, průměr: %s – do TOP 5 to nestačilo"), Game.Score,
                      FloatToStr(RoundAverage(Game.Average)).c_str());
        canvas.TextOut(150, 14, result);
    }
    for (int n = 1; n <= 5; ++n) {
        // Rows stand 70 apart, from y 100 for the first to 380 for the fifth; the frame below uses
        // the same formula and must change with it.
        int y = 30 + 70 * n;
        const TopListEntry& entry = TopList[n - 1];
        // When no row is marked, marked is 0 and matches none, as n starts at 1.
        canvas.Font.Color = n == marked ? clYellow : clWhite;
        canvas.TextOut(10, y, std::to_string(n) + ".");
        canvas.TextOut(450, y, FloatToStr(entry.Average));
        canvas.TextOut(540, y, std::to_string(entry.Score));
        if (ReplayKept(ReplayFileOfEntry(entry))) canvas.TextOut(420, y, "▶"); // its replay is kept: key n plays it
    }
    if (marked > 0) {
        const int y = 30 + 70 * marked;
        canvas.Brush.Color = clYellow;
        // Two frames, one a pixel inside the other, make a thicker border. For row 2, y is 170 and
        // the outer frame runs from 166 to 192.
        canvas.FrameRect(436, y - 4, 638, y + 22);
        canvas.FrameRect(437, y - 3, 637, y + 21);
        canvas.Brush.Style = bsClear;
    }
    canvas.Release();
    DXDraw1.Flip();
}

void TForm1::zobraz()
{
    // What is drawn later covers what came before, so the texts lie over the figures and the
    // notices over both.
    DXDraw1.Fill(clBlack);
    LidiList.Items(Game.StudentIndex).Draw(DXDraw1, Game.PlayerX, Game.PlayerY);
    ProfesorList.Items(Game.TeacherIndex).Draw(DXDraw1, Game.TeacherX, 0);
    // The grade shares the teacher's x, so it falls straight below the teacher and moves sideways
    // with it.
    ZnamkaList.Items(Game.GradeIndex).Draw(DXDraw1, Game.TeacherX, Game.GradeY);
    if (Game.ShotFlying) SestrelList.Items(Catalogue::Rocket).Draw(DXDraw1, Game.ShotX, Game.ShotY);
    if (Game.BlastFrame >= 0)
        SestrelList.Items(Catalogue::BlastFrames.Last() - Game.BlastFrame).Draw(DXDraw1, Game.BlastX, Game.BlastY);

    TCanvas& canvas = TextCanvas(DXDraw1);
    SetFont(canvas, clWhite, 12);
    canvas.TextOut(0, 0, _("FPS: ") + std::to_string(Timer.FrameRate()));
    // The panel's odd spellings ("Pocčet", "znamek") are the game's own texts,
    // kept as they are on purpose.
    canvas.TextOut(220, 160, _("Počet známek: ") + std::to_string(Game.GradesCaught));
    canvas.TextOut(220, 180, _("Pocčet koulí: ") + std::to_string(Game.FivesCaught));
    canvas.TextOut(220, 200, _("Pocčet sestřelených známek: ") + std::to_string(Game.ShotDown));
    canvas.TextOut(220, 220, _("Průměr: ") + FloatToStr(Game.Average));
    char missed[256];
    std::snprintf(missed, sizeof missed,
                  P_("Nechytil jsi: %d znamek", "Nechytil jsi: %d znamek", static_cast<unsigned long>(Game.Missed)),
                  Game.Missed);
    canvas.TextOut(220, 240, missed);
    canvas.Font.Color = clYellow;
    canvas.TextOut(220, 280, _("Rychlost: ") + std::to_string(Game.Speed));
    canvas.TextOut(220, 300, _("Tvoje score: ") + std::to_string(Game.Score));
    const std::string mark = Replays.Mark();
    if (!mark.empty()) {
        SetFont(canvas, clYellow, 18);
        canvas.TextOut(220, 340, mark);
        // The size must go back to 12 here, because the demo's line of keys below sets only the
        // color.
        SetFont(canvas, clWhite, 12);
    }
    if (Replays.ShowingDemo()) {
        canvas.Font.Color = clWhite;
        const KeyBindings& keys = Settings.Prefs.Keys;
        canvas.TextOut(60, 440,
                       Filled(_("%s %s pohyb   %s výstřel   Esc přerušit hru   mezerník TOP 5"),
                              {ShownKeys(keys, ActionLeft), ShownKeys(keys, ActionRight), ShownKeys(keys, ActionFire)}));
    }
    if (View.Paused)
        PaintNotice(canvas, 270, _(" PAUZA "), 130, _(" Pro pokračování stiskni klávesu, Esc přeruší hru "));
    if (Replays.WaitingAfterReplay())
        PaintNotice(canvas, 220, _(" KONEC ZÁZNAMU "), 220, _(" Pro konec stiskni klávesu "));
    canvas.Release();
    DXDraw1.Flip();
}
