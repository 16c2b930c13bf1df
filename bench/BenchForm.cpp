// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchForm.h"

#include "common/DataFolder.h"
#include "common/GameData.h"
#include "common/RecordFile.h"

#include <fstream>
#include <sstream>

void PrepareFolder(const std::string& assetsDir)
{
    PrepareDataFolder(".");
    SetInstalledDataFolder(assetsDir);
    RecordWriter presetb("presetb.sav", 1); // windowed, sound off
    // Two records of one byte each, both zero, are queued before the commit.
    for (uint8_t b : {0, 0}) presetb.Write(&b);
    presetb.Commit();
}

void StartGame(TForm1& form)
{
    uint16_t enter = VK_RETURN;
    form.FormKeyDown(enter, 0); // main menu: new game
    enter = VK_RETURN;
    form.FormKeyDown(enter, 0); // student choice: play
}

// Scans the process's status text line by line and answers from the first line that starts with
// the label. For "VmHWM:   5120 kB", substr(6) cuts the label off, and stol skips the blanks and
// stops before the unit, giving 5120.
long PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    // Reached when the file can't be opened or has no such line, so a caller can tell it from a
    // real figure.
    return -1;
}
