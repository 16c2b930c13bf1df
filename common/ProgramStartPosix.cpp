// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' start on Linux (common/ProgramStart.h).
#include "common/ProgramStart.h"

#include <csignal>

ProgramStart::ProgramStart(int argc, char** argv)
    : arguments_(argv, argv + argc)
{
    for (const std::string& argument : arguments_) pointers_.push_back(argument.c_str());
    std::signal(SIGXFSZ, SIG_IGN); // a write over the file-size limit then fails with "Disk full"
}

ProgramStart::~ProgramStart() = default;
