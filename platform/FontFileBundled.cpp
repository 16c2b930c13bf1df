// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's face on Windows and in the browser (platform/Text.h): DejaVu
// Sans, the face that fontconfig gives on Linux, travels with the program
// among its data (fonts/DejaVuSans.ttf); a build run from its folder (under
// Wine, under node) takes the build machine's copy.
#include "platform/Text.h"

#include "common/Exception.h"
#include "common/Files.h"
#include "common/GameData.h"

const std::string& CanvasFontFile()
{
    static const std::string file = [] {
        for (const std::string& path : {InstalledDataFolder() + "/fonts/DejaVuSans.ttf", std::string(BRELOVKA_BUILD_FONT)})
            if (KindOf(path) == FileKind::Regular) return path;
        return std::string();
    }();
    if (file.empty()) throw Exception("No font with the Czech letters: fonts/DejaVuSans.ttf is missing among the game's files");
    return file;
}
