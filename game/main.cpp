// SPDX-License-Identifier: GPL-3.0-or-later
// The program body: read the command line, open the display, prepare the data
// folder and change into it, then make the window and run the message loop
// until it is closed.
#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/Language.h"
#include "common/ProgramStart.h"
#include "common/Exception.h"
#include "common/FolderLock.h"
#include "common/StartUpTimes.h"
#include "common/Texts.h"
#include "game/Form1.h"
#include "game/ReplayFiles.h"
#include "game/SavedGame.h"
#include "game/Verify.h"
#include "platform/PictureLoader.h"

#include <cstdio>
#include <exception>

namespace {

const ProgramHelp Help = {
    "brelovka",
    RN_("Brelovka vs K7.B: catch the good grades, shoot the bad ones down."),
    RN_("Keys:\n"
    "  Up, Down     move the cursor in the menus; during a game Up fires a rocket\n"
    "  Left, Right  choose a student, or the starting speed; during a game move the student\n"
    "  Enter        choose the entry\n"
    "  Esc          back; on the main menu quit; during a game suspend it\n"
    "  Space        the top five (during a game: suspend it and show them)\n"
    "  Alt+Enter    full screen or window\n"
    "Gamepad: d-pad or stick as the arrows, A as Enter (and fire), B as Esc,\n"
    "  Start suspends a game and goes on with it, Back as Space, RB fires.\n"
    "Watching a replay: Space four times as fast and back, Esc ends it.\n"),
    RN_("       brelovka --verify FILE | --replay FILE\n"),
    RN_("  --verify FILE   play the replay FILE headless as fast as it goes, print its\n"
    "                  result and whether it matches (status 0; 1 if not; 2 when\n"
    "                  FILE is no replay)\n"
    "  --replay FILE   watch the replay FILE in the window\n"
    "  --no-demo       no demo game after 30 s on the main menu\n"),
    " [--no-demo]",
};

} // namespace

int main(int argc, char** argv)
{
    const ProgramStart start(argc, argv);
    const CommandLine line = ParseCommandLine(start.Count(), start.Arguments(), GameOptions);
    // The lines of a verified replay are the same in every language.
    if (line.action == CommandLine::Verify) return VerifyReplayFile(line.replayFile, stdout, stderr);
    // The Czech texts are the game's own, but --help and the errors are
    // written in English and have a Czech catalogue.
    UseLanguage(line.language);
    if (line.action != CommandLine::Run && line.action != CommandLine::Replay) return AnswerCommandLine(line, Help);
    Replay watched;
    std::exception_ptr unwatchable;
    if (line.action == CommandLine::Replay) {
        try {
            watched = ReadReplayFile(line.replayFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s: %s\n", Help.name, line.replayFile.c_str(), e.what());
            unwatchable = std::current_exception();
        }
    }

    // The menu pictures are read while the rest of the start goes on; the
    // window takes them. A folder that cannot be named fails below, with its error box.
    TPictureLoader menuPictures;
    TSystemClock clock;
    TApplication Application(clock);
    Application.AppId = "io.github.brelovka.brelovka"; // dist/io.github.brelovka.brelovka.desktop
    if (line.action == CommandLine::Run) {
        Application.OnDisplayOpen = [&line, &menuPictures] {
            try {
                TForm1::StartReadingMenuPictures(menuPictures, DataFolderPath(line.dataDir));
            } catch (const std::exception&) {
            }
        };
    }
    try {
        Application.Initialize();
    } catch (const EDisplayMissing& e) {
        if (unwatchable) return 2; // the replay's failure said it all, on stderr
        std::fprintf(stderr, "%s: %s\n", Help.name, e.what());
        return 1;
    } catch (const std::exception& e) {
        // Without a face for the Czech texts the game cannot start.
        std::fprintf(stderr, "%s: %s\n", Help.name, e.what());
        Application.ShowException(e);
        return 1;
    }
    if (unwatchable) {
        // Opened from a file manager, the file's failure has its box.
        try {
            std::rethrow_exception(unwatchable);
        } catch (const std::exception& e) {
            Application.ShowException(e);
        }
        return 2;
    }
    if (line.action == CommandLine::Replay) {
        // Watching needs no data folder and changes no file.
        TForm1 Form1(Application);
        Form1.OnCreate = [&] { Form1.WatchAlone(watched); };
        Application.CreateForm(Form1);
        Application.Run(Form1);
        return 0;
    }
    try {
        PrepareDataFolder(DataFolderPath(line.dataDir));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Help.name, e.what());
        Application.ShowException(e);
        return 1;
    }
    if (!LockDataFolder(".")) {
        const Exception busy(R_("Brelovka already runs in this folder"));
        std::fprintf(stderr, "%s: %s.\n", Help.name, busy.what());
        Application.ShowException(busy);
        return 1;
    }
    StartUpTimes::Ends("data folder and lock");
    Application.Guard([] { RecoverSavedGame(true); });
    SweepReplays(); // the game's own that a kill during a game's end left
    StartUpTimes::Ends("recovery");
    TForm1 Form1(Application, &menuPictures);
    Form1.Demo.On = !line.noDemo;
    Application.CreateForm(Form1);
    Application.Run(Form1);
    return 0;
}
