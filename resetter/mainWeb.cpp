// SPDX-License-Identifier: GPL-3.0-or-later
// Cistomat in the browser: the program behind cistomat.html. Its main finds
// the language and the data folder (the page's IndexedDB, mounted at
// /brelovka as the game's is, common/DataFolderWeb.js), gives the page the
// window's texts, and stays: the page's first button calls CistomatButton1,
// which writes the default top list as the desktop's does. The page writes
// the change through to IndexedDB and tells the game's open tabs; its errors
// appear in the page's error box, captioned "Cistomat". The second button is
// the page's own (back to the game).
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/Exception.h"
#include "common/Language.h"
#include "common/ProgramStart.h"
#include "common/Texts.h"
#include "resetter/ResetTopList.h"

namespace {

// The window's title and the error boxes' caption, as the desktop's.
const char* const Caption = N_("Cistomat");

EM_JS(void, ShowWindow, (const char* caption, const char* button1, const char* button2), {
    CistomatPage.show(UTF8ToString(caption), UTF8ToString(button1), UTF8ToString(button2));
});

EM_JS(void, ShowBox, (const char* caption, const char* text), {
    BrelovkaPage.errorBox(UTF8ToString(caption), UTF8ToString(text));
});

void ShowError(const std::exception& e) { ShowBox(_(Caption), MessageWithFile(e).c_str()); }

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void CistomatButton1()
{
    try {
        WriteDefaultTopList();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

int main(int argc, char** argv)
{
    // Never ended: the page's buttons call the program for as long as the
    // page is open (and ProgramStart's end would tell a game's page that the
    // game has ended).
    static const ProgramStart start(argc, argv);
    const CommandLine line = ParseCommandLine(start.Count(), start.Arguments());
    UseLanguage(line.language);
    try {
        PrepareDataFolder(DataFolderPath(line.dataDir));
    } catch (const std::exception& e) {
        ShowError(e);
    }
    ShowWindow(_(Caption), _("Zuvez!!!!"), _("Konec"));
    emscripten_exit_with_live_runtime();
}
