// brelovka-defaults: puts the first-run files into the current folder where
// they are missing: windowed with sound on, speed 3, and the default top list.
// A file that is there is left as it is.
#include "common/Exception.h"
#include "common/LittleEndian.h"
#include "common/Random.h"
#include "common/RecordFile.h"
#include "common/TopList.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace {

bool Exists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

void WriteBytes(const char* path, size_t recordSize, const std::vector<uint8_t>& bytes)
{
    RecordWriter file(path, recordSize);
    for (size_t i = 0; i < bytes.size(); i += recordSize) file.Write(&bytes[i]);
    file.Test();
    file.Commit();
}

} // namespace

int main()
{
    try {
        if (!Exists("presetb.sav")) WriteBytes("presetb.sav", 1, {0, 1}); // windowed, sound on
        if (!Exists("presetr.sav")) {
            std::vector<uint8_t> speed(2);
            PutU16(speed.data(), 3);
            WriteBytes("presetr.sav", 2, speed);
        }
        if (!Exists(TopListFileName)) {
            Randomize();
            WriteTopList(TopListFileName, DefaultTopList());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brelovka-defaults: %s\n", e.what());
        return 1;
    }
    return 0;
}
