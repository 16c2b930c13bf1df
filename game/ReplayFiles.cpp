// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ReplayFiles.h"

#include "common/DataFolder.h"
#include "common/Files.h"
#include "common/RecordFile.h"
#include "game/Replay.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

const char* const kReplayFolder = "replays";

std::string Hex(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

} // namespace

std::string ReplayFileOfEntry(const TopListEntry& entry)
{
    uint8_t record[TopListRecordSize];
    EncodeTopListEntry(entry, record);
    return std::string(kReplayFolder) + "/top-" + Hex(record, sizeof record) + ".rpl";
}

std::string LastReplayFile() { return std::string(kReplayFolder) + "/last.rpl"; }

namespace {

// A replays folder that is not the player's own is said once a run.
bool replayFolderRefusalSaid = false;

// Writes `bytes` to `path` in the replays folder, made when missing. A folder
// that is not the player's own is never written into: said once.
void WriteIntoReplayFolder(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A folder made for a replay that could not be written goes again.
    bool made = false;
    try {
        made = MakeFolder(kReplayFolder);
    } catch (const EInOutError&) {
    }
    if (!IsOwnFolder(kReplayFolder)) {
        if (!replayFolderRefusalSaid)
            std::fprintf(stderr,
                         "brelovka: %s is not a real folder (a link, or another kind of file), so no replay is kept\n",
                         kReplayFolder);
        replayFolderRefusalSaid = true;
        return;
    }
    try {
        WriteReplayFile(path, bytes);
    } catch (...) {
        if (made) RemoveEmptyFolder(kReplayFolder);
        throw;
    }
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

void ForgetReplayFolderRefusal() { replayFolderRefusalSaid = false; }

bool IsOwnReplayName(const std::string& name)
{
    // A temporary: "." <the name it is for> ".brelovka-tmp-" <six characters>.
    if (IsTemporaryName(name)) return IsOwnReplayName(name.substr(1, name.rfind(".brelovka-tmp-") - 1));
    if (name == "last.rpl") return true;
    const std::string head = "top-", tail = ".rpl";
    constexpr size_t hexDigits = 2 * TopListRecordSize;
    if (name.size() != head.size() + hexDigits + tail.size()) return false;
    if (name.compare(0, head.size(), head) != 0 || name.compare(head.size() + hexDigits, tail.size(), tail) != 0)
        return false;
    return std::all_of(name.begin() + long(head.size()), name.begin() + long(head.size() + hexDigits), IsHexDigit);
}

void KeepEntryReplay(const std::vector<uint8_t>& bytes, const TopListEntry& entry)
{
    WriteIntoReplayFolder(ReplayFileOfEntry(entry), bytes);
}

void KeepFinishedReplay(const std::vector<uint8_t>& bytes, const TTopList& list)
{
    WriteIntoReplayFolder(LastReplayFile(), bytes);
    if (!IsOwnFolder(kReplayFolder)) return;
    std::set<std::string> keep = {LastReplayFile()};
    for (const TopListEntry& e : list) keep.insert(ReplayFileOfEntry(e));
    // What goes: the game's own replays of entries that left the top five,
    // and its temporaries that a crash left behind; nothing of another name.
    for (const std::string& name : FolderNames(kReplayFolder)) {
        const std::string path = std::string(kReplayFolder) + "/" + name;
        if (IsOwnReplayName(name) && !keep.count(path) && KindOf(path) == FileKind::Regular) {
            try {
                RemoveFile(path);
            } catch (const EInOutError&) {
            }
        }
    }
}

bool ReplayKept(const std::string& path) { return IsRegularFile(path); }
