// SPDX-License-Identifier: GPL-3.0-or-later
// A game window made headless (SDL's dummy drivers) in a private working folder,
// with a fake clock, a seeded generator, the key state set by the test and the
// error boxes recorded.
#pragma once

#include "TestSupport.h"
#include "common/Language.h"
#include "game/Form1.h"

#include <memory>
#include <string>
#include <vector>

// Every field of a game state by its name, in the order of its table, as text
// (the average to all its digits): for "nothing changed" and "all of it came back".
using GameFieldTexts = std::vector<std::pair<std::string, std::string>>;
GameFieldTexts GameFields(const GameState& game);

// A picture of one of the window's lists at a position.
struct Pic {
    TDXImageList TForm1::*list;
    int index;
    int x;
    int y;
};

// A text with the top-left corner of its cell at (x, y).
struct Txt {
    int x;
    int y;
    int size;
    TColor color;
    std::string text;
};

// The options screen's line that names the key of the settings page.
inline const Txt kOptionsPageHint{140, 300, 10, RGB(25, 35, 85), "Tab: hlasitost a klávesy"};

class GameTest : public InTempDir {
protected:
    void SetUp() override;
    void TearDown() override;

    // The start files: settings (windowed, sound off, speed 3), the default
    // top list with fixed averages, and the six menu pictures.
    void WriteStartFiles();
    // Makes the window as the program does, and runs the start-up poll once.
    void Create();
    // One key press, through the error handling of the application loop.
    void Key(uint16_t vk, TShiftState shift = 0);
    void Keys(std::initializer_list<uint16_t> vks);
    // Ticks of the game loop, each with the clock moved on by one frame.
    void Tick(int count = 1);
    // Holds or releases a key for the ticks.
    void Hold(uint16_t vk, bool down = true) { KeyState[vk] = down; }
    // How many times the sounds `first` to `last` of a list were asked for.
    int Requests(TDXWaveList& list, int first, int last);
    // From the main menu: student choice, and a new game with the middle student.
    void StartGame();

    // A playfield whose pictures keep clear of the panel's texts: student 4
    // on the floor at x 300, teacher 7 at x 560 with grade 3 at y 80, no
    // rocket or blast; 12 caught, 3 fives, 4 shot down, average 2.5, 5
    // missed, speed 15, score -150.
    GameState PanelScene();

    // The whole back buffer, row by row.
    using Frame = std::vector<uint16_t>;
    Frame Grab();
    // The frame that a black screen with these pictures and then these texts
    // makes, drawn on the same back buffer: what a painter should present.
    Frame Compose(const std::vector<Pic>& pics, const std::vector<Txt>& texts = {});
    // Where two frames differ, for a failure message; empty when they do not.
    std::string Differences(const Frame& actual, const Frame& expected);

    // One pixel of the back buffer as RGB565.
    uint16_t Pixel(int x, int y) { return form->DXDraw1.Pixel(x, y); }
    // Whether the rectangle holds any pixel other than `background`.
    bool Painted(int x, int y, int w, int h, uint16_t background = 0);

    TFakeClock clock;
    // The menu pictures' reader that the program owns and hands to the form;
    // the fixture's form reads them with its own unless made anew with it.
    TPictureLoader menuPictures;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> errors; // error box texts, full stop included
};

// Switches the language for one test and back to the game's own after it.
class InLanguage {
public:
    explicit InLanguage(const std::string& language) { UseLanguage(language); }
    ~InLanguage() { UseLanguage(OwnLanguage); }
};

// The RGB565 value of a colour.
inline uint16_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return Rgb565(RGB(r, g, b)); }
