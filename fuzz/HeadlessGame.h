// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game made headless for the fuzz targets and the soak: SDL's dummy
// video driver, no sound device (so a greeting never waits), a fake clock, a
// private scratch folder as the working directory, and the error boxes
// recorded instead of shown.
#pragma once

#include "game/Form1.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HeadlessGame {
public:
    // Makes the scratch folder with the start files (windowed, sound off,
    // speed 3, the default top list, the menu pictures from `imagesDir`),
    // enters it, and makes the window as the program does.
    explicit HeadlessGame(const std::string& imagesDir);
    ~HeadlessGame();

    // One key press, through the error handling of the application loop.
    void Key(uint16_t vk);
    // One tick of the game loop with `held` keys down (bits: 1 left,
    // 2 right, 4 up, 8 down), the clock moved on by one frame.
    void Tick(unsigned held);
    // The main menu, as after start-up: timer off, nothing to continue.
    void BackToMainMenu();

    TForm1& Form() { return *form_; }
    std::vector<std::string> Errors; // error box texts, full stop included
    const std::string Folder;        // the scratch folder

private:
    TFakeClock clock_;
    std::unique_ptr<TApplication> app_;
    std::unique_ptr<TForm1> form_;
};

// Makes a private scratch folder and enters it, for a target that needs no
// window; also sets the drivers as above. Returns the folder.
std::string EnterScratchFolder();

// A file of the working directory with exactly these bytes.
void WriteFileBytes(const char* path, const uint8_t* data, size_t size);
std::vector<uint8_t> ReadFileBytes(const char* path);
