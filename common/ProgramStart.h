// SPDX-License-Identifier: GPL-3.0-or-later
// What both programs do first, before they read their command line
// (ProgramStartPosix.cpp, ProgramStartWindows.cpp): the arguments in UTF-8
// (on Windows from the wide command line, so that a folder like
// "C:\Users\Štěpán" arrives whole) and a write over the file-size limit
// failing with "Disk full" rather than ending the program (Linux).
#pragma once

#include <string>
#include <vector>

class ProgramStart {
public:
    ProgramStart(int argc, char** argv);
    // The program has ended (main returns): in the browser the page says so.
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    int Count() const { return int(pointers_.size()); }
    const char* const* Arguments() const { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<const char*> pointers_;
};
