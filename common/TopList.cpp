/*
 * Keeps a five-entry result list on disk and in memory. Reading and writing pass each entry
 * through a 16-byte buffer, so the encode and decode functions must agree on every offset.
 * Insertion asks the place search for an index and works on a copy, leaving the caller's list as
 * it was. Rounding uses whole numbers, so binary fractions cannot tip a result the wrong way.
 */
#include "common/TopList.h"

#include <cmath>

#include "common/LittleEndian.h"
#include "common/Random.h"
#include "common/RecordFile.h"

const char* const TopListFileName = "toplist.sav";

void EncodeTopListEntry(const TopListEntry& e, uint8_t out[16])
{
    PutU16(out, e.StudentIndex);
    out[2] = e.Reserved[0];
    out[3] = e.Reserved[1];
    PutI32(out + 4, e.Score);
    PutF64(out + 8, e.Average);
}

TopListEntry DecodeTopListEntry(const uint8_t in[16])
{
    TopListEntry e;
    e.StudentIndex = GetU16(in);
    e.Reserved[0] = in[2];
    e.Reserved[1] = in[3];
    e.Score = GetI32(in + 4);
    e.Average = GetF64(in + 8);
    return e;
}

void ReadTopList(const std::string& path, TTopList& into)
{
    RecordReader file(path, TopListRecordSize);
    for (TopListEntry& entry : into) {
        uint8_t record[TopListRecordSize];
        // A failed read leaves this entry as the caller had it, and Test then raises the error
        // before later entries are touched.
        if (file.Read(record)) entry = DecodeTopListEntry(record);
        file.Test();
    }
    file.Close();
}

void WriteTopList(const std::string& path, const TTopList& list)
{
    RecordWriter file(path, TopListRecordSize);
    for (const TopListEntry& entry : list) {
        uint8_t record[TopListRecordSize];
        EncodeTopListEntry(entry, record);
        file.Write(record);
        file.Test();
    }
    file.Commit();
}

int TopListPlace(const TTopList& list, int32_t score)
{
    // With scores 25000, 20000, 15000, 10000 and 5000, a new 15000 stops at index 2, ahead of its
    // equal.
    int place = 0;
    while (place < TopListLength && score < list[place].Score) ++place;
    return place == TopListLength ? -1 : place;
}

TTopList InsertIntoTopList(const TTopList& old, const TopListEntry& entry)
{
    TTopList result = old;
    const int place = TopListPlace(old, entry.Score);
    if (place < 0) return result;
    result[place] = entry;
    // Copies from old because result[place] is already overwritten; at place 4 the loop does
    // nothing.
    for (int i = place; i + 1 < TopListLength; ++i) result[i + 1] = old[i];
    return result;
}

double RoundAverage(double average)
{
    // NaN and infinities have no usable exponent or whole mantissa, so they pass through
    // unchanged.
    if (!std::isfinite(average)) return average;
    // |average| = mantissa * 2^-shift with a 53-bit whole mantissa, so
    // |average| * 100 = mantissa * 100 / 2^shift, which whole numbers hold exactly.
    int exponent;
    double fraction = std::frexp(std::fabs(average), &exponent); // in [0.5, 1)
    uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int shift = 53 - exponent;
    if (shift <= 0) return average; // a whole number already, and so is average * 100
    // Also keeps the shifts below within 1 to 61, inside the 64-bit width.
    if (shift >= 62) return 0.0;    // average * 100 is below 2^60 / 2^62 = 1/4

    uint64_t hundredfold = mantissa * 100; // below 2^60
    uint64_t whole = hundredfold >> shift;
    uint64_t rest = hundredfold - (whole << shift);
    uint64_t half = uint64_t{1} << (shift - 1);
    // 0.125 gives 12 and exactly half, and stays at 12 (0.12); 0.375 gives 37 and a half, and goes
    // up to 38 (0.38).
    if (rest > half || (rest == half && whole % 2 == 1)) ++whole;

    int64_t n = static_cast<int64_t>(whole);
    if (average < 0) n = -n;
    return static_cast<double>(n) / 100.0;
}

TTopList DefaultTopList()
{
    TTopList list;
    for (int k = TopListLength; k >= 1; --k) {
        TopListEntry& entry = list[TopListLength - k];
        entry.StudentIndex = static_cast<uint16_t>(12 + k);
        entry.Reserved[0] = 0;
        entry.Reserved[1] = 0;
        entry.Score = 5000 * k;
        entry.Average = 1 + Random(10) / 5.0;
    }
    return list;
}
