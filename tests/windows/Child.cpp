// SPDX-License-Identifier: GPL-3.0-or-later
// The child program of the Windows tests, which end it from outside with
// TerminateProcess, as a crash or a killed task does:
//   child lock FOLDER           takes the one-copy lock of FOLDER, says
//                               "locked" and waits
//   child commit FOLDER STEP    replaces a.dat and b.dat of FOLDER together
//                               (new contents: bytes 'N'), says STEP when the
//                               commit reaches it and waits there
//   child recover FOLDER        finishes or drops what a commit left and
//                               sweeps its temporaries, as a program does at
//                               its start
// Paths are given in UTF-8 on the wide command line.
#include "common/FolderLock.h"
#include "common/IntentRecord.h"
#include "common/ProgramStart.h"
#include "common/RecordFile.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string stopAt;

void WaitForTheEnd()
{
    std::fflush(stdout);
    Sleep(INFINITE);
}

void AtStep(const char* step)
{
    if (stopAt != step) return;
    std::printf("%s\n", step);
    WaitForTheEnd();
}

} // namespace

int main(int argc, char** argv)
{
    const ProgramStart start(argc, argv);
    if (start.Count() < 3) return 2;
    const std::string action = start.Arguments()[1], folder = start.Arguments()[2];
    if (action == "lock") {
        if (!LockDataFolder(folder)) return 1;
        std::printf("locked\n");
        WaitForTheEnd();
    }
    if (action == "recover") {
        RecoverTogether(folder + "/intent", {"a.dat", "b.dat"});
        RemoveStrayTemporaries(folder, {"a.dat", "b.dat", "intent"});
        return 0;
    }
    if (action == "commit" && start.Count() == 4) {
        stopAt = start.Arguments()[3];
        SetCommitStepHook(AtStep);
        const uint8_t record[4] = {'N', 'N', 'N', 'N'};
        RecordWriter a(folder + "/a.dat", 4), b(folder + "/b.dat", 4);
        a.Write(record);
        b.Write(record);
        CommitTogether(folder + "/intent", {&a, &b});
        std::printf("done\n");
        return 0;
    }
    return 2;
}
