// SPDX-License-Identifier: GPL-3.0-or-later
// toplist.sav as any bytes: read, written back, read again. A file of five
// whole records comes back byte for byte, a shorter one is refused with "Read
// beyond end of file", and inserting a result into what was read keeps the list
// at five entries.
#include "HeadlessGame.h"

#include "common/Exception.h"
#include "common/TopList.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = EnterScratchFolder();
    WriteFileBytes(TopListFileName, data, size);

    TTopList list{};
    try {
        ReadTopList(TopListFileName, list);
    } catch (const EInOutError& e) {
        if (size >= TopListLength * TopListRecordSize || e.ErrorCode != ErrorReadBeyondEnd) __builtin_trap();
        return 0;
    }
    if (size < TopListLength * TopListRecordSize) __builtin_trap();

    WriteTopList(TopListFileName, list);
    const std::vector<uint8_t> written = ReadFileBytes(TopListFileName);
    if (written.size() != TopListLength * TopListRecordSize || std::memcmp(written.data(), data, written.size()) != 0)
        __builtin_trap();

    TTopList again{};
    ReadTopList(TopListFileName, again);
    for (int n = 0; n < TopListLength; ++n) {
        uint8_t a[16], b[16];
        EncodeTopListEntry(list[size_t(n)], a);
        EncodeTopListEntry(again[size_t(n)], b);
        if (std::memcmp(a, b, 16) != 0) __builtin_trap();
    }

    // A result made of the first record, its average rounded as a finished game's.
    TopListEntry entry = list[0];
    entry.Average = RoundAverage(entry.Average);
    if (std::isfinite(list[0].Average) != std::isfinite(entry.Average)) __builtin_trap();
    const TTopList inserted = InsertIntoTopList(list, entry);
    WriteTopList(TopListFileName, inserted);
    return 0;
}
