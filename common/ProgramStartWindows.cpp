// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' start on Windows (common/ProgramStart.h): the arguments from
// the wide command line; started from a console, they write to it (they are
// window programs, which Windows starts without one) in UTF-8, and Ctrl+C
// there reaches them.
#include "common/ProgramStart.h"

#include "common/Utf16.h"

#include <windows.h>

#include <cstdio>

ProgramStart::ProgramStart(int argc, char** argv)
    : arguments_(Utf8Arguments())
{
    if (arguments_.empty()) arguments_.assign(argv, argv + argc);
    for (const std::string& argument : arguments_) pointers_.push_back(argument.c_str());
    // Output already redirected (a pipe, a file) stays where it goes.
    const bool redirected = GetStdHandle(STD_OUTPUT_HANDLE) || GetStdHandle(STD_ERROR_HANDLE);
    if (!redirected && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
}

ProgramStart::~ProgramStart() = default;
