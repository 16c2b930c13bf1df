// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat: resets the top list of Brelovka in the game's data folder.
#include <FL/Fl.H>

#include <cstdio>
#include <exception>
#include <string>

#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/Exception.h"
#include "common/Language.h"
#include "common/ProgramStart.h"
#include "common/Texts.h"
#include "resetter/Display.h"
#include "resetter/Form1.h"

namespace {

ProgramHelp Help = {
    "cistomat",
    "Cistomat: puts the default top five into Brelovka's data folder.",
    "",
};

// The buttons as the window names them in the language in use.
std::string ButtonsHelp()
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "Buttons:\n"
                  "  %-9s  write the default top five (students 17 to 13, 25000 down to 5000)\n"
                  "  %-9s  close the window\n",
                  _("Zuvez!!!!"), _("Konec"));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const ProgramStart start(argc, argv);
    const CommandLine line = ParseCommandLine(start.Count(), start.Arguments());
    // The game's own texts need no catalogue.
    if (line.language != OwnLanguage) UseLanguage(line.language);
    const std::string buttons = ButtonsHelp();
    Help.body = buttons.c_str();
    if (line.action != CommandLine::Run) return AnswerCommandLine(line, Help);
    if (!OpenDisplay(Help.name)) return 1;

    try {
        PrepareDataFolder(DataFolderPath(line.dataDir));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Help.name, e.what());
        ShowErrorBox(MessageWithFile(e));
        return 1;
    }
    TForm1 form;
    form.Show();
    return Fl::run();
}
