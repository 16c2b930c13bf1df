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
    RN_("Cistomat: puts the default top five into Brelovka's data folder."),
    "",
};

// The buttons as the window names them in the language in use.
std::string ButtonsHelp()
{
    char text[512];
    std::snprintf(text, sizeof text,
                  R_("Buttons:\n"
                     "  %-9s  write the default top five (students 17 to 13, 25000 down to 5000)\n"
                     "  %-9s  close the window\n"),
                  _("Zuvez!!!!"), _("Konec"));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const ProgramStart start(argc, argv);
    const CommandLine line = ParseCommandLine(start.Count(), start.Arguments());
    // The Czech texts are the program's own, but --help and the errors are
    // written in English and have a Czech catalogue.
    UseLanguage(line.language);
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
