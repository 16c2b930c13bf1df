// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CommandLine.h"

#include "common/DataFolder.h"
#include "common/Files.h"
#include "common/Language.h"
#include "common/Texts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

namespace {

// The comma goes in front of an item once something has been written, so "cs" and "en" give "cs,
// en", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& item : list) out += (out.empty() ? "" : ", ") + item;
    return out;
}

} // namespace

// Reads the arguments from left to right and stops at the first wrong one, keeping what was set
// before it. Nothing is printed here: AnswerCommandLine does that from the result. Without the
// GameOptions bit in `accepted`, --verify, --replay and --no-demo end up as unknown options.
CommandLine ParseCommandLine(int argc, const char* const* argv, unsigned accepted)
{
    CommandLine line;
    // Returns false so that a caller can record the error and leave in one statement. The
    // untranslated text and its items are kept beside the filled message, because
    // AnswerCommandLine translates the text only when it prints it.
    auto wrong = [&](const char* text, const std::string& item = "", const std::string& other = "") {
        line.action = CommandLine::Wrong;
        line.errorText = text;
        line.errorItems[0] = item;
        line.errorItems[1] = other;
        line.error = Filled(text, {item, other});
        return false;
    };
    bool help = false, version = false;
    const std::vector<std::string> languages = AvailableLanguages();
    // Both spellings of --lang end here, so an empty name is refused for each. When the option is
    // repeated, the last one wins.
    auto language = [&](const std::string& name) {
        if (name.empty()) return wrong(RN_("option '--lang' needs a language"));
        const std::string language = LanguageOfName(name, languages);
        if (language.empty()) return wrong(RN_("unknown language '%s' (there are: %s)"), name, Joined(languages));
        line.language = language;
        line.languageGiven = true;
        return true;
    };
    auto read = [&] {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "-h" || arg == "--help") {
                help = true;
            } else if (arg == "--version") {
                version = true;
            } else if (arg == "--data-dir") {
                // The next argument is taken whatever it looks like: "--data-dir --help" names a
                // folder called "--help".
                if (i + 1 >= argc || argv[i + 1][0] == '\0') return wrong(RN_("option '--data-dir' needs a folder"));
                line.dataDir = argv[++i];
            } else if (arg.compare(0, 11, "--data-dir=") == 0) {
                // The prefix "--data-dir=" is 11 characters long, so a size of exactly 11 means
                // that no folder follows it.
                if (arg.size() == 11) return wrong(RN_("option '--data-dir' needs a folder"));
                line.dataDir = arg.substr(11);
            } else if (arg == "--lang") {
                if (i + 1 >= argc) return wrong(RN_("option '--lang' needs a language"));
                if (!language(argv[++i])) return false;
            } else if (arg.compare(0, 7, "--lang=") == 0) {
                if (!language(arg.substr(7))) return false;
            } else if ((accepted & GameOptions) && (arg == "--verify" || arg == "--replay")) {
                if (i + 1 >= argc || argv[i + 1][0] == '\0') return wrong(RN_("option '%s' needs a replay file"), arg);
                // The action stays Run until one of the two options is taken, so this also refuses
                // the same option given twice.
                if (line.action != CommandLine::Run) return wrong(RN_("only one of --verify and --replay"));
                line.action = arg == "--verify" ? CommandLine::Verify : CommandLine::Replay;
                line.replayFile = argv[++i];
            } else if ((accepted & GameOptions) && arg == "--no-demo") {
                line.noDemo = true;
            } else if (!arg.empty() && arg[0] == '-') {
                // A lone "-" counts as an option too, while an empty argument is reported as
                // unexpected below.
                return wrong(RN_("unknown option '%s'"), arg);
            } else {
                return wrong(RN_("unexpected argument '%s'"), arg);
            }
        }
        return true;
    };
    const bool right = read();
    // Done before the early return, so that a wrong command line has a language as well.
    if (!line.languageGiven) line.language = SystemLanguage(languages);
    if (!right) return line;
    // Decided only after every argument was read: an error beats --help, --help beats --version,
    // and both replace --verify or --replay.
    if (help)
        line.action = CommandLine::Help;
    else if (version)
        line.action = CommandLine::Version;
    return line;
}

const char* ProjectVersion() { return BRELOVKA_VERSION; }

namespace {

// The help's own texts, translated when printed: a program's ProgramHelp
// marks its texts with RN_, and so may be a constant.
const char* Translated(const char* text) { return text && *text ? R_(text) : text; }

// The format has no space before the last %s, so runOptions must begin with its own.
void PrintUsage(std::FILE* to, const ProgramHelp& help)
{
    std::fprintf(to, R_("Usage: %s [--data-dir DIR] [--lang LANG]%s\n"), help.name, help.runOptions ? help.runOptions : "");
    if (help.usage) std::fprintf(to, "%s", Translated(help.usage));
    std::fprintf(to, "       %s --help | --version\n", help.name);
}

} // namespace

// Returns -1 when the program should go on, otherwise its exit code: 0 after help or version, 2
// after an error.
int AnswerCommandLine(const CommandLine& line, const ProgramHelp& help, std::FILE* out, std::FILE* err)
{
    switch (line.action) {
    case CommandLine::Run:
    case CommandLine::Verify:
    case CommandLine::Replay:
        return -1;
    case CommandLine::Version:
        std::fprintf(out, "%s %s\n", help.name, ProjectVersion());
        return 0;
    case CommandLine::Wrong:
        // Translated first and filled afterwards, since the lookup needs the text with its %s
        // still in place.
        std::fprintf(err, "%s: %s\n", help.name, Filled(R_(line.errorText), {line.errorItems[0], line.errorItems[1]}).c_str());
        PrintUsage(err, help);
        std::fprintf(err, R_("Try '%s --help' for more.\n"), help.name);
        return 2;
    case CommandLine::Help:
        break;
    }
    PrintUsage(out, help);
    std::fprintf(out, "\n%s\n\n", Translated(help.summary));
    // The arguments fill the %s marks by position, so a translation must keep the language list
    // before the system language's help.
    std::fprintf(out,
                 R_("Options:\n"
                    "  --data-dir DIR  keep the settings, the top list, the saved game and the\n"
                    "                  menu pictures in DIR (made when missing)\n"
                    "  --lang LANG     the language of the texts and menu pictures: %s\n"
                    "                  (in any case, also as a locale name: EN, en_US)\n"
                    "%s"
                    "  -h, --help      print this help and exit\n"
                    "  --version       print the version and exit\n"),
                 Joined(AvailableLanguages()).c_str(), R_(SystemLanguageChoice().help));
    if (help.options) std::fprintf(out, "%s", Translated(help.options));
    std::fprintf(out, "\n");
    std::fprintf(out, "%s\n", Translated(help.body));
    std::string folder;
    // A folder that can't be determined doesn't stop the help: the reason is shown in its place.
    try {
        folder = DataFolderPath(line.dataDir);
    } catch (const std::exception& e) {
        folder = std::string(R_("none: ")) + e.what();
    }
    std::fprintf(out, R_("Data folder: %s\n"), ShownPath(folder).c_str());
    std::fprintf(out, R_("Language: %s (%s)\n"), line.language.c_str(),
                 line.languageGiven ? "--lang" : R_(SystemLanguageChoice().origin));
    return 0;
}
