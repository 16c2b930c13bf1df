// SPDX-License-Identifier: GPL-3.0-or-later
// The game in English: every text in both languages, the English texts fit
// where the Czech ones stand, and the screens show the English pictures and
// words.
#include "GameFixture.h"

#include "common/Language.h"
#include "common/Texts.h"
#include "game/NumberFormat.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>

namespace {

// Every text that the game and cistomat show, with its English.
struct Text {
    const char* cs;
    const char* en;
};
const Text Texts[] = {
    {"Pro TOP 5 stiskni mezerník", "For the TOP 5 press Space"},
    {"Hra uložena", "Game saved"},
    {"Pro návrat zpět stiskni Esc", "Esc takes you back"},
    {"průměr", "average"},
    {"score", "score"},
    {"FPS: ", "FPS: "},
    {"Počet známek: ", "Grades caught: "},
    {"Pocčet koulí: ", "Fives caught: "},
    {"Pocčet sestřelených známek: ", "Grades shot down: "},
    {"Průměr: ", "Average: "},
    {"Rychlost: ", "Speed: "},
    {"Tvoje score: ", "Your score: "},
    {"%s %s pohyb   %s výstřel   Esc přerušit hru   mezerník TOP 5",
     "%s %s move   %s fire   Esc suspend the game   Space TOP 5"},
    {"Tab: hlasitost a klávesy", "Tab: volume and keys"},
    {"Zvuk a klávesy", "Sound and keys"},
    {"Jak hrát", "How to play"},
    {"Esc, Enter, mezerník, Alt+Enter: klávesy menu", "Esc, Enter, Space, Alt+Enter: menu keys"},
    {"Záznam této hry tu není", "No replay of this game is kept"},
    {"Tvoje score: %d, průměr: %s – do TOP 5 to nestačilo", "Your score: %d, average: %s – not enough for the TOP 5"},
    {" PAUZA ", " PAUSE "},
    {" Pro pokračování stiskni klávesu, Esc přeruší hru ", " Press a key to go on, Esc suspends the game "},
    {"DEMO", "DEMO"},
    {"ZÁZNAM", "REPLAY"},
    {"4x", "4x"},
    {" KONEC ZÁZNAMU ", " END OF THE REPLAY "},
    {" Pro konec stiskni klávesu ", " Press a key to end "},
    {"Záznam: 1–5, poslední hra 0", "Replay: 1–5, last game 0"},
    {"Cistomat", "Cistomat"},
    {"Zuvez!!!!", "Reset!!!!"},
    {"Konec", "Quit"},
};

TEST(TextsTest, EveryTextInBothLanguages)
{
    for (const Text& t : Texts) {
        SCOPED_TRACE(t.cs);
        {
            InLanguage english("en");
            EXPECT_STREQ(_(t.cs), t.en);
            EXPECT_EQ(CurrentLanguage(), "en");
        }
        EXPECT_STREQ(_(t.cs), t.cs);
        EXPECT_EQ(CurrentLanguage(), "cs");
    }
    // The misses: one form for every number in Czech, two in English.
    struct Missed {
        unsigned long n;
        const char* en;
    } missed[] = {
        {0, "Missed: %d grades"}, {1, "Missed: %d grade"}, {2, "Missed: %d grades"}, {15, "Missed: %d grades"}};
    for (const Missed& m : missed) {
        SCOPED_TRACE(m.n);
        {
            InLanguage english("en");
            EXPECT_STREQ(P_("Nechytil jsi: %d znamek", "Nechytil jsi: %d znamek", m.n), m.en);
        }
        EXPECT_STREQ(P_("Nechytil jsi: %d znamek", "Nechytil jsi: %d znamek", m.n), "Nechytil jsi: %d znamek");
    }
}

TEST(TextsTest, TheCzechTextsAreTheGamesOwnBytes)
{
    // UTF-8, as the canvas writes them: č is C4 8D, í C3 AD, ů C5 AF.
    EXPECT_STREQ(_("Pocčet koulí: "), "Poc\xc4\x8d"
                                      "et koul\xc3\xad: ");
    EXPECT_STREQ(_("Průměr: "), "Pr\xc5\xaf"
                                "m\xc4\x9br: ");
}

class EnglishTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        UseLanguage("en");
    }
    void TearDown() override
    {
        UseLanguage(OwnLanguage);
        GameTest::TearDown();
    }

    // The box of the pixels that differ from black, as {left, top, right, bottom}
    // (right and bottom past the last one); all zero when none.
    std::array<int, 4> Ink()
    {
        std::array<int, 4> box = {640, 480, 0, 0};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (Pixel(x, y) != 0) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
                }
        return box[2] == 0 ? std::array<int, 4>{0, 0, 0, 0} : box;
    }

    // Whether the frame of `painter` is the one that `picture` of MenuList
    // `item` makes: painted once as the game loaded it, once more with the
    // picture loaded from `file`.
    std::string SameWithPicture(int item, const std::string& file, const std::function<void()>& painter)
    {
        painter();
        const Frame loaded = Grab();
        TPictureCollectionItem& picture = form->MenuList.Items(item);
        picture.Picture.LoadFromFile(file);
        picture.Restore();
        painter();
        return Differences(loaded, Grab());
    }
};

TEST_F(EnglishTest, EveryEnglishTextFitsWhereItsCzechOneStands)
{
    Create();
    // The widest each can be: a score of -2147483648, 65535 rockets' hits,
    // an average of 15 digits. The box: where the screen's picture or the
    // next text begins.
    struct Fit {
        std::string text;
        int x, y, size;
        int right, bottom;
    } fits[] = {
        {_("Pro TOP 5 stiskni mezerník"), 40, 300, 10, 262, 324}, // on the main menu's note, above its next line
        {_("Hra uložena"), 40, 400, 12, 262, 428},                // on the note too
        {_("Pro návrat zpět stiskni Esc"), 450, 430, 10, 640, 480},
        {_("průměr"), 440, 50, 12, 530, 70}, // before the scores' heading
        {_("score"), 530, 50, 12, 640, 70},
        {_("FPS: ") + std::string("1000"), 0, 0, 12, 220, 20},
        {_("Počet známek: ") + std::string("-2147483648"), 220, 160, 12, 640, 180},
        {_("Pocčet koulí: ") + std::string("-2147483648"), 220, 180, 12, 640, 200},
        {_("Pocčet sestřelených známek: ") + std::string("65535"), 220, 200, 12, 640, 220},
        {_("Průměr: ") + std::string("2.33333333333333"), 220, 220, 12, 640, 240},
        {"Missed: 2147483647 grades", 220, 240, 12, 640, 260},
        {_("Rychlost: ") + std::string("65535"), 220, 280, 12, 640, 300},
        {_("Tvoje score: ") + std::string("-2147483648"), 220, 300, 12, 640, 320},
        {Filled(_("%s %s pohyb   %s výstřel   Esc přerušit hru   mezerník TOP 5"), {"← / A", "→ / D", "↑ / W"}), 60,
         440, 12, 640, 480},
        // The options' line, and the pages' lines, left of the stamp.
        {_("Tab: hlasitost a klávesy"), 140, 300, 10, 460, 330},
        {_("Esc, Enter, mezerník, Alt+Enter: klávesy menu"), 110, 342, 11, 460, 370},
        {Filled(_("%s už má akce %s"), {"Num 0", _("Doprava")}), 110, 342, 11, 460, 370},
        {Filled(_("Stiskni klávesu pro akci %s, Esc: beze změny"), {_("Výstřel")}), 110, 342, 11, 460, 370},
        {_("Můžeš přidat druhou klávesu, Enter: hotovo"), 110, 342, 11, 460, 370},
        {_("Zvuk je vypnutý (Nastavení, Zvuk)"), 110, 342, 11, 460, 370},
        {_("↑ ↓ výběr   ← → hlasitost   Enter změnit   Esc zpět"), 150, 100, 9, 600, 118},
        {_("Chytej dobré známky a špatné sestřel raketou, než k tobě dopadnou."), 110, 118, 10, 600, 134},
        {_("Každých 50 chycených známek hra zrychlí; po 15 propadlých skončí."), 110, 134, 10, 600, 150},
        {Filled(_("%s vlevo, %s vpravo, %s výstřel, %s pauza"), {"← / Num 4", "→ / Num 6", "↑ / Num 8", "P / F12"}), 110,
         279, 10, 600, 296},
        {_("Záznam této hry tu není"), 150, 430, 10, 440, 450}, // left of the hints
        {"Your score: -2147483648, average: 2.33333333333333 – not enough for the TOP 5", 150, 14, 12, 640, 50},
        {_(" PAUZA "), 270, 96, 18, 640, 126},
        {_(" Pro pokračování stiskni klávesu, Esc přeruší hru "), 130, 126, 12, 640, 160},
        {_("ZÁZNAM") + std::string("   ") + _("4x"), 220, 340, 18, 640, 370}, // above the student
        {_("DEMO") + std::string("   ") + _("4x"), 220, 340, 18, 640, 370},
        {_(" KONEC ZÁZNAMU "), 220, 96, 18, 640, 126},
        {_(" Pro konec stiskni klávesu "), 220, 126, 12, 640, 160},
        {_("Záznam: 1–5, poslední hra 0"), 450, 412, 10, 640, 430}, // above the Esc hint
        {"▶", 420, 380, 12, 436, 400}, // before the averages and the frame of a marked row
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.text);
        Compose({}, {{f.x, f.y, f.size, clWhite, f.text}});
        const std::array<int, 4> ink = Ink();
        EXPECT_GE(ink[0], f.x);
        EXPECT_GE(ink[1], f.y);
        EXPECT_LE(ink[2], f.right);
        EXPECT_LE(ink[3], f.bottom);
    }
}

TEST_F(EnglishTest, TheMenusShowTheEnglishPicturesAndWords)
{
    Create();
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Differences(Grab(), Compose({{&TForm1::MenuList, 0, 0, 0}, {&TForm1::MenuList, 1, 120, 68}},
                                          {{40, 300, 10, clBlack, "For the TOP 5 press Space"}})),
              "");
    struct Screen {
        int item;
        const char* file;
        std::function<void()> paint;
    } screens[] = {
        {0, "menu.bmp", [&] { form->scr1(); }},
        {2, "new.bmp", [&] { form->scr2(); }},
        {3, "options.bmp", [&] { form->scr3(); }},
        {5, "autor.bmp", [&] { form->scr5(); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.file);
        const std::string english = BRELOVKA_ASSETS_DIR "/images/en/" + std::string(s.file);
        const std::string czech = BRELOVKA_ASSETS_DIR "/images/" + std::string(s.file);
        EXPECT_EQ(SameWithPicture(s.item, english, s.paint), "") << "not the English picture";
        EXPECT_NE(SameWithPicture(s.item, czech, s.paint), "") << "the English picture is the Czech one";
    }
}

TEST_F(EnglishTest, APlayersOwnEnglishPictureWins)
{
    // The player's author screen is the installed settings screen.
    ASSERT_TRUE(std::filesystem::create_directories("images/en")); // a new data folder has no images/
    std::filesystem::copy_file(BRELOVKA_ASSETS_DIR "/images/en/options.bmp", "images/en/autor.bmp");
    Create();
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(SameWithPicture(5, BRELOVKA_ASSETS_DIR "/images/en/options.bmp", [&] { form->scr5(); }), "");
}

TEST_F(EnglishTest, ThePanelTheTopFiveAndTheSaveSpeakEnglish)
{
    Create();
    TForm1& f = *form;
    f.Game = PanelScene();
    f.Game.Missed = 1;
    const std::vector<Pic> scene = {{&TForm1::LidiList, 4, 300, f.Game.PlayerY},
                                    {&TForm1::ProfesorList, 7, 560, 0},
                                    {&TForm1::ZnamkaList, 2, 560, 80}};
    const std::string avg = "2" + LocaleDecimalSeparator() + "5";
    const Frame panel = Compose(scene, {
                                           {0, 0, 12, clWhite, "FPS: 0"},
                                           {220, 160, 12, clWhite, "Grades caught: 12"},
                                           {220, 180, 12, clWhite, "Fives caught: 3"},
                                           {220, 200, 12, clWhite, "Grades shot down: 4"},
                                           {220, 220, 12, clWhite, "Average: " + avg},
                                           {220, 240, 12, clWhite, "Missed: 1 grade"},
                                           {220, 280, 12, clYellow, "Speed: 15"},
                                           {220, 300, 12, clYellow, "Your score: -150"},
                                       });
    f.zobraz();
    EXPECT_EQ(Differences(Grab(), panel), "");

    // The default list of the fixture: students 17 to 13, every average 1.2.
    std::vector<Txt> top = {{450, 412, 10, clYellow, "Replay: 1–5, last game 0"},
                            {450, 430, 10, clYellow, "Esc takes you back"},
                            {440, 50, 12, clYellow, "average"},
                            {530, 50, 12, clYellow, "score"}};
    for (int n = 1; n <= 5; ++n) {
        const int y = 30 + 70 * n;
        top.push_back({10, y, 12, clWhite, std::to_string(n) + "."});
        top.push_back({450, y, 12, clWhite, "1" + LocaleDecimalSeparator() + "2"});
        top.push_back({540, y, 12, clWhite, std::to_string(5000 * (6 - n))});
    }
    const Frame list = Compose({{&TForm1::LidiList, 17, 20, 50},
                                {&TForm1::LidiList, 16, 60, 120},
                                {&TForm1::LidiList, 15, 20, 190},
                                {&TForm1::LidiList, 14, 60, 260},
                                {&TForm1::LidiList, 13, 20, 350}},
                               top);
    f.ZobrazTopList();
    EXPECT_EQ(Differences(Grab(), list), "");

    // A suspended game saved from the main menu.
    StartGame();
    Key(VK_ESCAPE);
    ASSERT_TRUE(f.View.CanResume);
    Keys({VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(errors.empty()) << errors.front();
    const Frame saved = Grab();
    const Frame menu =
        Compose({{&TForm1::MenuList, 0, 0, 0}, {&TForm1::MenuList, 1, 120, f.View.CursorY}},
                {{40, 300, 10, clBlack, "For the TOP 5 press Space"}, {40, 400, 12, clBlack, "Game saved"}});
    EXPECT_EQ(Differences(saved, menu), "");
}

} // namespace
