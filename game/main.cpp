// The program body: make the window and run the message loop until it is closed.
#include "common/Exception.h"
#include "common/FolderLock.h"
#include "game/Form1.h"
#include "game/SavedGame.h"

#include <csignal>
#include <cstdio>

int main()
{
    std::signal(SIGXFSZ, SIG_IGN); // a write over the file-size limit then fails with "Disk full"
    TSystemClock clock;
    TApplication Application(clock);
    try {
        Application.Initialize();
    } catch (const std::exception& e) {
        // Without a display or a face for the Czech texts the game cannot start.
        std::fprintf(stderr, "%s: %s\n", Application.Title.c_str(), e.what());
        Application.ShowException(e);
        return 1;
    }
    if (!LockDataFolder(".")) {
        Application.ShowException(Exception("Brelovka already runs in this folder"));
        return 1;
    }
    Application.Guard([] { RecoverSavedGame(true); });
    TForm1 Form1(Application);
    Application.CreateForm(Form1);
    Application.Run(Form1);
    return 0;
}
