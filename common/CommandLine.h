// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of both programs: --data-dir DIR, --lang LANG, --help and
// --version, none of which opens a window; and the game's replay options.
#pragma once

#include <cstdio>
#include <string>

struct CommandLine {
    enum Action { Run, Help, Version, Wrong, Verify, Replay };
    Action action = Run;
    std::string dataDir;        // --data-dir DIR; empty when not given
    std::string language;       // --lang LANG, else the one that the locale asks for
    bool languageGiven = false; // whether --lang chose it
    std::string error;          // what was wrong, for Wrong, in English
    const char* errorText = ""; // the same before its items, a marked runtime text
    std::string errorItems[2];  // what its %s stand for
    std::string replayFile;     // --verify FILE or --replay FILE
    bool noDemo = false;        // --no-demo
};

// Options only the game takes: --verify FILE, --replay FILE and --no-demo.
enum : unsigned { GameOptions = 1 };

// Reads "--data-dir DIR" (or "--data-dir=DIR"), "--lang LANG" (or
// "--lang=LANG"), "-h"/"--help" and "--version", with `accepted` also the
// game's options. Anything else, an option without its folder or file, or a
// language that has no catalogue, is Wrong. The language is found for a Wrong
// line too, so that its error can be told in it.
CommandLine ParseCommandLine(int argc, const char* const* argv, unsigned accepted = 0);

// The version of the project, as CMake's project() gives it.
const char* ProjectVersion();

// What a program tells about itself in its help.
struct ProgramHelp {
    const char* name;              // "brelovka"
    const char* summary;           // one line
    const char* body;              // keys or buttons, several lines, each ending in '\n'
    const char* usage = nullptr;   // more usage lines, each ending in '\n'
    const char* options = nullptr; // more option lines, each ending in '\n'
    const char* runOptions = nullptr; // more options of the first usage line, each with its space: " [--x]"
};

// Answers a command line that does not run the program: the help (with the
// data folder and the language in use) or the version on `out` with status 0, a wrong option
// and the usage on `err` with status 2. Returns -1 for a command line that
// runs the program. The texts are in the language in use (UseLanguage), the
// version line the same in every language. `help`'s texts are marked runtime
// texts (RN_), translated here.
int AnswerCommandLine(const CommandLine& line, const ProgramHelp& help, std::FILE* out = stdout,
                      std::FILE* err = stderr);
