// SPDX-License-Identifier: GPL-3.0-or-later
// Entering a finished game into the top list.
#include "game/Form1.h"

void TForm1::UlozTopList()
{
    TopListEntry entry{};
    entry.StudentIndex = StudentIndex;
    entry.Score = Score;
    entry.Average = RoundAverage(Average);

    ReadTopList(TopListFileName, TopList);
    WriteTopList(TopListFileName, InsertIntoTopList(TopList, entry));
}
