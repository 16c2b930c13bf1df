#include "resetter/ResetTopList.h"

#include "common/FolderLock.h"
#include "common/Random.h"
#include "common/TopList.h"

void WriteDefaultTopList()
{
    // A game that ends meanwhile adds its result before or after the reset,
    // never over it.
    FolderChangeLock lock(".", "reset");
    Randomize();
    WriteTopList(TopListFileName, DefaultTopList());
}
