// SPDX-License-Identifier: GPL-3.0-or-later
// Entering a finished game into the top list.
#include "common/FolderLock.h"
#include "game/Form1.h"

int TForm1::UlozTopList()
{
    TopListEntry entry{};
    entry.StudentIndex = Game.StudentIndex;
    entry.Score = Game.Score;
    entry.Average = RoundAverage(Game.Average);

    // Read, added to and written back under the folder's lock, so that a reset
    // by cistomat lands wholly before or wholly after.
    // The game's replay is kept by the list as it stands on the disk then:
    // the last game's, with the replays of the entries listed.
    FolderChangeLock lock(".", "top list");
    try {
        ReadTopList(TopListFileName, TopList);
    } catch (...) {
        Replays.KeepAsLast();
        throw;
    }
    const TTopList entered = InsertIntoTopList(TopList, entry);
    // The replay first: an entry in the list always has its replay.
    if (TopListPlace(TopList, entry.Score) >= 0) Replays.KeepForEntry(entry);
    try {
        WriteTopList(TopListFileName, entered);
    } catch (...) {
        Replays.KeepAsLast(TopList);
        throw;
    }
    Replays.KeepAsLast(entered);
    return TopListPlace(TopList, entry.Score) + 1;
}
