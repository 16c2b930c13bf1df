// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat: resets the top list of Brelovka in the game's data folder.
#include <FL/Fl.H>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/Exception.h"
#include "common/Language.h"
#include "common/Texts.h"
#include "resetter/Form1.h"

// Last: X11's headers define Button1 and Button2 as macros.
#include <FL/x.H>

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
    const CommandLine line = ParseCommandLine(argc, argv);
    // The game's own texts need no catalogue.
    if (line.language != OwnLanguage) UseLanguage(line.language);
    const std::string buttons = ButtonsHelp();
    Help.body = buttons.c_str();
    if (line.action != CommandLine::Run) return AnswerCommandLine(line, Help);
    std::signal(SIGXFSZ, SIG_IGN); // a write over the file-size limit then fails with "Disk full"

    // FLTK ends the program itself when it cannot open the display; ask first.
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        std::fprintf(stderr, "%s: no display: DISPLAY is not set\n", Help.name);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display %s\n", Help.name, name);
        return 1;
    }
    fl_open_display(display);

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
