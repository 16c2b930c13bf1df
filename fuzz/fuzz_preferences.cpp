// SPDX-License-Identifier: GPL-3.0-or-later
// brelovka.ini as any bytes: read into the settings, and written back. What
// the game writes reads back as the same settings, undamaged, and writes
// again as the same text; every value the page can show is in range.
#include "game/Preferences.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReadPreferences read = ParsePreferences(text);
    const Preferences& prefs = read.Values;
    if (prefs.Volume < 0 || prefs.Volume > Preferences::DefaultVolume) std::abort();
    for (int a = 0; a < GameActions; ++a) {
        if (KeyFileName(prefs.Keys.Keys[size_t(a)][0]).empty()) std::abort(); // every action has a key
        for (uint16_t vk : prefs.Keys.Keys[size_t(a)])
            if (vk != 0 && (IsMenuKey(vk) || prefs.Keys.ActionOf(vk) != a)) std::abort();
    }
    const std::string written = ComposePreferences(prefs);
    const ReadPreferences again = ParsePreferences(written);
    if (!again.Damaged.empty() && written.size() <= MaxPreferencesSize) std::abort();
    if (written.size() <= MaxPreferencesSize &&
        (again.Values.Volume != prefs.Volume || !(again.Values.Keys == prefs.Keys) ||
         ComposePreferences(again.Values) != written))
        std::abort();
    return 0;
}
