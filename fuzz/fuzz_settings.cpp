// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files as any bytes, then up to 64 keys on the options screen
// (and wherever they lead). Input: two lengths (presetb.sav, presetr.sav, each
// up to 8 bytes), the two files' bytes, then one byte per key.
#include "HeadlessGame.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeadlessGame game(BRELOVKA_IMAGES_DIR);
    if (size < 2) return 0;
    size_t at = 2;
    const char* const files[2] = {"presetb.sav", "presetr.sav"};
    for (int f = 0; f < 2; ++f) {
        const size_t length = std::min<size_t>({data[f] % 9u, size - at});
        WriteFileBytes(files[f], data + at, length);
        at += length;
    }

    static const uint16_t keys[] = {VK_DOWN, VK_UP, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_RIGHT};
    game.BackToMainMenu();
    game.Errors.clear();
    game.Form().View.MenuItem = 4; // Nastavení
    game.Key(VK_RETURN);
    for (size_t n = 0; at + n < size && n < 64; ++n) {
        // A game started on the way plays a few ticks, so the speed read is used.
        game.Key(keys[data[at + n] % 7]);
        for (int tick = 0; tick < 3 && game.Form().Timer.Enabled(); ++tick) game.Tick(0);
    }
    return 0;
}
