// SPDX-License-Identifier: GPL-3.0-or-later
// Entering a finished game into the top list.
#include "common/FolderLock.h"
#include "game/Form1.h"

void TForm1::UlozTopList()
{
    TopListEntry entry{};
    entry.StudentIndex = Game.StudentIndex;
    entry.Score = Game.Score;
    entry.Average = RoundAverage(Game.Average);

    // Read, added to and written back under the folder's lock, so that a reset
    // by cistomat lands wholly before or wholly after.
    FolderChangeLock lock(".", "top list");
    ReadTopList(TopListFileName, TopList);
    // The replay first: an entry in the list always has its replay.
    if (TopListPlace(TopList, entry.Score) >= 0) Replays.KeepForEntry(entry);
    WriteTopList(TopListFileName, InsertIntoTopList(TopList, entry));
    View.EnteredRow = int8_t(TopListPlace(TopList, entry.Score) + 1);
}
