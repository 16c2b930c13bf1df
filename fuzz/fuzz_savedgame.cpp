// SPDX-License-Identifier: GPL-3.0-or-later
// A saved game as any bytes, loaded, then played for up to 300 ticks with the
// keys held as the input says. Input: three lengths (fi.sav, fw.sav, fli.sav,
// each up to 60 bytes), the three files' bytes, then one byte of held keys per
// tick (bits: 1 left, 2 right, 4 up, 8 down), repeated when they run out.
#include "HeadlessGame.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeadlessGame game(BRELOVKA_IMAGES_DIR);
    if (size < 3) return 0;
    size_t at = 3;
    const char* const files[3] = {"fi.sav", "fw.sav", "fli.sav"};
    for (int f = 0; f < 3; ++f) {
        const size_t length = std::min<size_t>({data[f] % 61u, size - at});
        WriteFileBytes(files[f], data + at, length);
        at += length;
    }
    const uint8_t* keys = data + at;
    const size_t keyCount = size - at;

    game.BackToMainMenu();
    game.Form().Settings.SoundOn = false;
    game.Errors.clear();
    game.Form().View.MenuItem = 2; // Nahrát hru
    game.Key(VK_RETURN);
    for (int tick = 0; tick < 300 && game.Form().Timer.Enabled(); ++tick)
        game.Tick(keyCount ? keys[size_t(tick) % keyCount] : 0);
    return 0;
}
