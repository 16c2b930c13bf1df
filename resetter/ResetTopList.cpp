// SPDX-License-Identifier: GPL-3.0-or-later
#include "resetter/ResetTopList.h"

#include "common/Random.h"
#include "common/TopList.h"

void WriteDefaultTopList()
{
    Randomize();
    WriteTopList(TopListFileName, DefaultTopList());
}
