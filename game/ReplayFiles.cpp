// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ReplayFiles.h"

#include "common/DataFolder.h"
#include "common/Files.h"
#include "common/RecordFile.h"
#include "common/Texts.h"
#include "game/Replay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>

namespace {

const char* const kReplayFolder = "replays";
// The record of the replays that the game made: one record a replay, the
// entry's 16 bytes and the FNV-1a hash of the file's bytes (64 bits, little
// endian).
const char* const kOwnReplaysFile = "replays.sav";
constexpr size_t kOwnRecordSize = TopListRecordSize + 8;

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

std::string EntryFile(const uint8_t* entry)
{
    return std::string(kReplayFolder) + "/top-" + Hex(entry, TopListRecordSize) + ".rpl";
}

void PutHash(uint8_t* out, const std::vector<uint8_t>& bytes)
{
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(h >> (8 * i));
}

using OwnRecord = std::array<uint8_t, kOwnRecordSize>;

// The record as its file holds it; none when it cannot be read (nothing is
// then known to be the game's, and nothing is removed).
std::vector<OwnRecord> ReadOwnReplays()
{
    std::vector<OwnRecord> own;
    if (KindOf(kOwnReplaysFile) != FileKind::Regular) return own;
    try {
        RecordReader file(kOwnReplaysFile, kOwnRecordSize);
        for (OwnRecord r; file.Read(r.data());) own.push_back(r);
        file.Close();
    } catch (const EInOutError&) {
    }
    return own;
}

void WriteOwnReplays(const std::vector<OwnRecord>& own)
{
    RecordWriter file(kOwnReplaysFile, kOwnRecordSize);
    for (const OwnRecord& r : own) file.Write(r.data());
    file.Test();
    file.Commit();
}

// Whether the file of the record `r` still holds the bytes the game wrote.
bool HoldsWhatWasWritten(const OwnRecord& r)
{
    const std::string path = EntryFile(r.data());
    if (KindOf(path) != FileKind::Regular) return false;
    std::vector<uint8_t> bytes;
    try {
        const int fd = OpenRegularFile(path, false);
        try {
            const uint64_t size = FileSize(fd);
            if (size > kMaxReplayBytes) throw DiskFullError(); // never one of the game's
            bytes.resize(size_t(size));
            bytes.resize(ReadFully(fd, bytes.data(), bytes.size()));
        } catch (...) {
            CloseFileQuietly(fd);
            throw;
        }
        CloseFileQuietly(fd);
    } catch (const EInOutError&) {
        return false;
    }
    uint8_t hash[8];
    PutHash(hash, bytes);
    return std::memcmp(hash, r.data() + TopListRecordSize, 8) == 0;
}

// Writes `bytes` to `path` in the replays folder, made when missing; what
// `before` does comes first, once the folder is known to be written into. A
// folder that is not the player's own is never written into.
template <class Before>
void WriteIntoReplayFolder(const std::string& path, const std::vector<uint8_t>& bytes, Before&& before)
{
    // A folder made for a replay that could not be written goes again.
    bool made = false;
    try {
        made = MakeFolder(kReplayFolder);
    } catch (EInOutError& e) {
        if (KindOf(kReplayFolder) != FileKind::Missing) throw EReplayNotKept();
        if (e.File.empty()) e.File = FullPath(kReplayFolder);
        throw;
    }
    if (!IsOwnFolder(kReplayFolder)) throw EReplayNotKept();
    try {
        before();
        WriteReplayFile(path, bytes);
    } catch (...) {
        if (made) RemoveEmptyFolder(kReplayFolder);
        throw;
    }
}

} // namespace

EReplayNotKept::EReplayNotKept()
    : Exception(R_("No replay is kept: replays is a link, or no folder"))
{
    File = FullPath(kReplayFolder);
}

std::string ReplayFileOfEntry(const TopListEntry& entry)
{
    uint8_t record[TopListRecordSize];
    EncodeTopListEntry(entry, record);
    return EntryFile(record);
}

std::string LastReplayFile() { return std::string(kReplayFolder) + "/last.rpl"; }

void KeepEntryReplay(const std::vector<uint8_t>& bytes, const TopListEntry& entry)
{
    // Listed before it is written: a kill on the way leaves a file the game
    // knows as its own, or a record of a file that is not there.
    OwnRecord mine;
    EncodeTopListEntry(entry, mine.data());
    PutHash(mine.data() + TopListRecordSize, bytes);
    WriteIntoReplayFolder(ReplayFileOfEntry(entry), bytes, [&] {
        std::vector<OwnRecord> own = ReadOwnReplays();
        own.erase(std::remove_if(own.begin(), own.end(),
                                 [&](const OwnRecord& r) {
                                     return std::memcmp(r.data(), mine.data(), TopListRecordSize) == 0;
                                 }),
                  own.end());
        own.push_back(mine);
        WriteOwnReplays(own);
    });
}

void KeepLastReplay(const std::vector<uint8_t>& bytes)
{
    WriteIntoReplayFolder(LastReplayFile(), bytes, [] {});
}

void SweepReplays(const TTopList& list)
{
    const std::vector<OwnRecord> own = ReadOwnReplays();
    if (own.empty() || !IsOwnFolder(kReplayFolder)) return;
    auto inList = [&](const OwnRecord& r) {
        return std::any_of(list.begin(), list.end(), [&](const TopListEntry& e) {
            uint8_t record[TopListRecordSize];
            EncodeTopListEntry(e, record);
            return std::memcmp(record, r.data(), TopListRecordSize) == 0;
        });
    };
    // The files go before their records: a kill between leaves a record of
    // a file that is not there, which the next sweep drops.
    std::vector<OwnRecord> still;
    for (const OwnRecord& r : own) {
        if (!HoldsWhatWasWritten(r)) continue; // gone, or the player's now
        if (inList(r)) {
            still.push_back(r);
            continue;
        }
        try {
            RemoveOwnFile(EntryFile(r.data()));
        } catch (const EInOutError&) {
            still.push_back(r);
        }
    }
    if (still.size() == own.size()) return;
    try {
        WriteOwnReplays(still);
    } catch (const EInOutError&) {
    }
}

void SweepReplays()
{
    TTopList list{};
    try {
        ReadTopList(TopListFileName, list);
    } catch (const std::exception&) {
        return;
    }
    SweepReplays(list);
}

bool ReplayKept(const std::string& path) { return IsRegularFile(path); }

std::string ExportedReplayName(const std::string& date, uint16_t studentIndex, int32_t score)
{
    char name[96];
    std::snprintf(name, sizeof name, "brelovka-%s-zak-%02u-%ld.rpl", date.c_str(), unsigned(studentIndex) + 1,
                  long(score));
    return name;
}

std::string ExportReplay(const std::string& path, const std::string& date)
{
    const std::vector<uint8_t> bytes = ReadReplayBytes(path);
    Replay replay;
    try {
        replay = DecodeReplay(bytes.data(), bytes.size());
    } catch (Exception& e) {
        e.File = FullPath(path);
        throw;
    }
    const std::string out = std::string(kReplayFolder) + "/" +
                            ExportedReplayName(date, replay.Start.StudentIndex, replay.Result.Score);
    WriteIntoReplayFolder(out, bytes, [] {});
    return out;
}

std::string TodaysDate()
{
    const std::time_t now = std::time(nullptr);
    char date[16] = "";
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    return date;
}
