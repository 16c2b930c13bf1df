// The top list: the five best results, kept in toplist.sav as five 16-byte
// records.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct TopListEntry {
    uint16_t StudentIndex; // 0..19
    uint8_t Reserved[2];   // never interpreted; written back as they were read
    int32_t Score;
    double Average;
};
static_assert(sizeof(TopListEntry) == 16, "a top list entry mirrors its 16-byte record");

constexpr int TopListLength = 5;
constexpr size_t TopListRecordSize = 16;
using TTopList = std::array<TopListEntry, TopListLength>;

extern const char* const TopListFileName; // "toplist.sav"

// Record layout, little-endian: 0 u16 student index, 2..3 reserved,
// 4 i32 score, 8 IEEE double average.
void EncodeTopListEntry(const TopListEntry& e, uint8_t out[16]);
TopListEntry DecodeTopListEntry(const uint8_t in[16]);

// Reads the first five records of `path` into `into`, one by one; a file with
// fewer throws "Read beyond end of file" with the entries read so far filled
// in. Bytes after the fifth record are ignored.
void ReadTopList(const std::string& path, TTopList& into);

// Replaces `path` with exactly the five records of `list`.
void WriteTopList(const std::string& path, const TTopList& list);

// The list with `entry` put in: it goes in front of the first entry whose score
// is lower than or equal to its own, the entries from there on move down one
// place, and the last one drops out. The list is walked as it is, sorted or
// not; an entry lower than all five leaves the list unchanged.
TTopList InsertIntoTopList(const TTopList& old, const TopListEntry& entry);
// Where a score goes in: the index (0 to 4) of the first entry whose score is
// lower than or equal to it, or -1 when it is lower than all five.
int TopListPlace(const TTopList& list, int32_t score);

// The average rounded to two decimals: the whole number nearest to
// average * 100 (taken exactly, halves to even), divided by 100.
double RoundAverage(double average);

// The list a fresh game starts with: students 17 down to 13 with scores 25000
// down to 5000, and random averages 1, 1.2, ..., 2.8 drawn top entry first.
TTopList DefaultTopList();
