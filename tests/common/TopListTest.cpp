// SPDX-License-Identifier: GPL-3.0-or-later
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>

#include "TestSupport.h"
#include "common/Random.h"
#include "common/TopList.h"

namespace {

// Pins down the top list layer by layer: the coding of one 16-byte record, the five-record file,
// the insertion of a new score, the rounding of averages and the default list. Small helpers build
// entries and flatten lists to bytes, scores or student numbers, so that comparing whole vectors
// checks order and values at once. Comparing encoded bytes also covers the reserved bytes and the
// exact bits of the averages. The file tests work in the temporary folder of InTempDir, and the
// default-list tests seed the shared random generator before they draw from it.
TopListEntry Entry(uint16_t student, int32_t score, double average = 1.5, uint8_t r0 = 0, uint8_t r1 = 0)
{
    TopListEntry e;
    e.StudentIndex = student;
    e.Reserved[0] = r0;
    e.Reserved[1] = r1;
    e.Score = score;
    e.Average = average;
    return e;
}

Bytes Encoded(const TopListEntry& e)
{
    // The encoder gets only a pointer, so the record must have its full 16 bytes beforehand.
    Bytes record(16);
    EncodeTopListEntry(e, record.data());
    return record;
}

// Records follow one another without header or padding, so five entries give 80 bytes that can be
// compared directly with the file's contents.
Bytes Encoded(const TTopList& list)
{
    Bytes bytes;
    for (const TopListEntry& e : list) {
        Bytes record = Encoded(e);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::vector<int32_t> Scores(const TTopList& list)
{
    std::vector<int32_t> scores;
    for (const TopListEntry& e : list) scores.push_back(e.Score);
    return scores;
}

std::vector<int> Students(const TTopList& list)
{
    std::vector<int> students;
    for (const TopListEntry& e : list) students.push_back(e.StudentIndex);
    return students;
}

// ---- records ----

TEST(TopListRecord, LayoutIsLittleEndian)
{
    // The double 1.5 is 0x3FF8000000000000, so low byte first its only nonzero bytes, F8 and 3F,
    // come last.
    Bytes expected = {0x02, 0x01, 0xAB, 0xCD,                          // student 0x0102, reserved
                      0xFE, 0xFF, 0xFF, 0xFF,                          // score -2
                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F}; // average 1.5
    EXPECT_EQ(Encoded(Entry(0x0102, -2, 1.5, 0xAB, 0xCD)), expected);

    // Decodes the handwritten bytes rather than the encoder's output; otherwise the same mistake
    // in both directions would cancel out.
    TopListEntry e = DecodeTopListEntry(expected.data());
    EXPECT_EQ(e.StudentIndex, 0x0102);
    EXPECT_EQ(e.Reserved[0], 0xAB);
    EXPECT_EQ(e.Reserved[1], 0xCD);
    EXPECT_EQ(e.Score, -2);
    EXPECT_EQ(e.Average, 1.5);
}

TEST(TopListRecord, AnyRecordSurvivesDecodeAndEncode)
{
    // The fixed seed makes a failing record come up again on the next run.
    std::mt19937 bytes(99);
    for (int i = 0; i < 200; ++i) {
        Bytes record(16);
        for (uint8_t& b : record) b = static_cast<uint8_t>(bytes());
        record[15] &= 0x7F; // keeps the averages clear of NaN, whose bits a copy may quiet
        // Byte 14 holds the low four exponent bits in its upper half. With bit 4 cleared the
        // exponent cannot be all ones, the pattern of NaN and infinity: FF FF in bytes 14 and 15
        // becomes EF 7F, which is still finite.
        record[14] &= 0xEF;
        EXPECT_EQ(Encoded(DecodeTopListEntry(record.data())), record);
    }
}

// ---- file ----

class TopListFileTest : public InTempDir {};

TEST_F(TopListFileTest, LongerFileIsReadAsFiveRecordsAndWrittenBackAsEighty)
{
    TTopList original = {Entry(3, 900, 1.25, 0x11, 0x22), Entry(19, 700, 2.0, 0xFF, 0x00), Entry(0, 700),
                         Entry(7, -5, 5.5, 0x00, 0x01), Entry(12, 100, 3.75)};
    Bytes file = Encoded(original);
    Bytes tail = CountingBytes(20, 0xC0); // a partial sixth record and more
    // The file is now 100 bytes long, and the reader must stop after the first 80 without an
    // error.
    file.insert(file.end(), tail.begin(), tail.end());
    WriteBytes(TopListFileName, file);

    TTopList read;
    ReadTopList(TopListFileName, read);
    EXPECT_EQ(Encoded(read), Encoded(original));

    // Overwrites the 100-byte file, so the check below also fails if the old last 20 bytes stay
    // behind the new records.
    WriteTopList(TopListFileName, read);
    EXPECT_EQ(ReadBytes(TopListFileName), Encoded(original)); // 80 bytes, reserved bytes as they were
    // The listing shows that saving leaves no second file behind, and ties TopListFileName to its
    // literal name.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"toplist.sav"});
}

TEST_F(TopListFileTest, ShortFileFailsWithTheRecordsBeforeItRead)
{
    TTopList original = {Entry(17, 25000), Entry(16, 20000), Entry(15, 15000), Entry(14, 10000), Entry(13, 5000)};
    Bytes file = Encoded(original);
    // Four whole records take 64 bytes, which leaves 15 for the fifth, one too few.
    file.pop_back(); // 79 bytes
    WriteBytes("toplist.sav", file);

    TopListEntry untouched = Entry(99, 42, 9.0, 7, 7);
    TTopList read;
    // Filled with a recognizable entry, so that a slot the failed read left alone differs from one
    // it overwrote.
    read.fill(untouched);
    EXPECT_EQ(ErrorOf([&] { ReadTopList("toplist.sav", read); }), Error(100, "Read beyond end of file"));
    EXPECT_EQ(Students(read), (std::vector<int>{17, 16, 15, 14, 99}));
    EXPECT_EQ(Encoded(read[4]), Encoded(untouched));
    EXPECT_EQ(ReadBytes("toplist.sav"), file);
}

TEST_F(TopListFileTest, MissingFileIsNotFound)
{
    TTopList read{};
    EXPECT_EQ(ErrorOf([&] { ReadTopList("toplist.sav", read); }), Error(2, "File not found"));
}

// ---- insertion ----

struct Insertion {
    // Also serves as the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* what;
    // Needs TopListLength scores, because the test reads them by index.
    std::vector<int32_t> old;
    int32_t score;
    std::vector<int32_t> expected;
    int place; // of the new entry, -1 when it stays out
};

// GoogleTest finds this through the parameter's type, so it must stay in the namespace of
// Insertion; without it a failure would print the raw bytes of the struct.
void PrintTo(const Insertion& c, std::ostream* os) { *os << c.what; }

class InsertIntoTopListTest : public ::testing::TestWithParam<Insertion> {};

TEST_P(InsertIntoTopListTest, PutsTheEntryInFrontOfTheFirstNotHigherOne)
{
    const Insertion& c = GetParam();
    TTopList old;
    // Old students are numbered by position and the new one is 99, so the order shows even between
    // equal scores. The differing averages and nonzero reserved bytes reveal an entry that was
    // moved incompletely.
    for (int i = 0; i < TopListLength; ++i) old[i] = Entry(static_cast<uint16_t>(i), c.old[i], 1.0 + i, 0x5A, 0xA5);
    TopListEntry entry = Entry(99, c.score, 4.25);

    TTopList result = InsertIntoTopList(old, entry);

    EXPECT_EQ(Scores(result), c.expected);
    if (c.place < 0) {
        EXPECT_EQ(Encoded(result), Encoded(old));
        return;
    }
    std::vector<int> students; // old entries keep their order around the new one
    // The last old entry falls off, so only 0 to 3 remain; place 2 then gives 0, 1, 99, 2, 3.
    for (int i = 0; i < TopListLength - 1; ++i) students.push_back(i);
    students.insert(students.begin() + c.place, 99);
    EXPECT_EQ(Students(result), students);
    EXPECT_EQ(Encoded(result[c.place]), Encoded(entry));
    // The last slot holds the new entry at place 4, otherwise the fourth old one, pushed down by
    // one.
    EXPECT_EQ(Encoded(result[TopListLength - 1]), Encoded(c.place == TopListLength - 1 ? entry : old[3]));
}

const std::vector<int32_t> Default = {25000, 20000, 15000, 10000, 5000};

// A tie goes in front: 15000 passes 25000 and 20000, stops at the old 15000 and takes place 2,
// while 5000 drops out. In tie_at_bottom and signed_extremes the scores look the same before and
// after, so only the student number 99 shows that the last entry was replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertIntoTopListTest,
    ::testing::Values(Insertion{"middle", Default, 15000, {25000, 20000, 15000, 15000, 10000}, 2},
                      Insertion{"top", Default, 30000, {30000, 25000, 20000, 15000, 10000}, 0},
                      Insertion{"tie_at_top", Default, 25000, {25000, 25000, 20000, 15000, 10000}, 0},
                      Insertion{"tie_at_bottom", Default, 5000, {25000, 20000, 15000, 10000, 5000}, 4},
                      Insertion{"just_too_low", Default, 4999, Default, -1},
                      Insertion{"negative", {-10, -20, -30, -40, -50}, -25, {-10, -20, -25, -30, -40}, 2},
                      Insertion{"negative_too_low", {-10, -20, -30, -40, -50}, -51, {-10, -20, -30, -40, -50}, -1},
                      Insertion{"signed_extremes",
                                {INT32_MAX, 0, -1, INT32_MIN + 1, INT32_MIN},
                                INT32_MIN,
                                {INT32_MAX, 0, -1, INT32_MIN + 1, INT32_MIN},
                                4},
                      // An unsorted list is walked as it is: the entry lands before the first
                      // score not above it, even with higher scores further down.
                      Insertion{"out_of_order", {100, 300, 200, 50, 400}, 90, {100, 300, 200, 90, 50}, 3},
                      Insertion{"out_of_order_top", {100, 300, 200, 50, 400}, 150, {150, 100, 300, 200, 50}, 0},
                      Insertion{"out_of_order_low", {100, 300, 200, 50, 400}, 10, {100, 300, 200, 50, 400}, -1}),
    [](const ::testing::TestParamInfo<Insertion>& info) { return std::string(info.param.what); });

// ---- rounding ----

TEST(RoundAverage, RoundsExactHundredfoldHalvesToEven)
{
    // The hundredfold of 1.125 is exactly 112.5, which goes to the even 112, and that of 1.375 is
    // 137.5, which goes to 138. The results are compared exactly, not within a tolerance.
    struct Case {
        double average, rounded;
    } cases[] = {
        {1.125, 1.12},
        {1.375, 1.38},
        {1.625, 1.62},
        {1.875, 1.88},
        {2.5, 2.5},
        {5.0 / 3, 1.67},
        {0.0, 0.0},
        {1.0, 1.0},
        // One step away from an exact half decides.
        {std::nextafter(1.125, 2.0), 1.13},
        {std::nextafter(1.375, 0.0), 1.37},
        {std::nextafter(1.625, 2.0), 1.63},
        // Decimal-looking halves that are not halves in binary. Their hundredfold
        // rounds to x.5 in double arithmetic, which would round the wrong way.
        {1.055, 1.05}, // just below 1.055
        {1.145, 1.15}, // just above 1.145
        {0.005, 0.01},
        {0.015, 0.01},
        {0.025, 0.03},
        {2.675, 2.67},
        {1.005, 1.0},
        {-1.125, -1.12},
        {-1.055, -1.05},
        {-0.001, 0.0},
        {1e-310, 0.0},
        {4503599627370497.0, 4503599627370497.0}, // 2^52 + 1, already whole
        {1e300, 1e300},
    };
    for (const Case& c : cases) {
        // Hexadecimal output tells neighbouring doubles apart that would print alike in decimal.
        EXPECT_EQ(RoundAverage(c.average), c.rounded) << std::hexfloat << c.average;
    }
    // Needs its own check because -0.0 compares equal to 0.0.
    EXPECT_FALSE(std::signbit(RoundAverage(-0.001))); // zero hundredths is plain 0
    EXPECT_EQ(RoundAverage(INFINITY), INFINITY);
    // NaN is unequal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(RoundAverage(NAN)));
}

// The hundredfold of a double needs at most 58 significant bits, so an x87
// long double holds it exactly; its round-to-nearest-even is then the truth.
TEST(RoundAverage, AgreesWithExactLongDoubleArithmetic)
{
    if (LDBL_MANT_DIG < 58) GTEST_SKIP() << "long double too short to hold the exact hundredfold";
    // The hundredfold stays within about 600000 either way, so the cast to int64_t cannot
    // overflow. Only the final division is done in double.
    auto reference = [](double average) {
        long double n = std::nearbyint(static_cast<long double>(average) * 100);
        return static_cast<double>(static_cast<int64_t>(n)) / 100.0;
    };
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> anywhere(-1000.0, 1000.0);
    std::uniform_int_distribution<int> hundredths(-600000, 600000);
    std::uniform_int_distribution<int> steps(-4, 4);
    for (int i = 0; i < 200000; ++i) {
        double average = anywhere(random);
        // Evenly spread values hardly ever fall next to a half, so every second one is placed
        // there: 112 gives 112.5 / 100 = 1.125, which is then moved by up to four doubles up or
        // down.
        if (i % 2 == 1) { // close to a half hundredth
            average = (hundredths(random) + 0.5) / 100.0;
            for (int s = steps(random); s != 0; s += s < 0 ? 1 : -1)
                average = std::nextafter(average, s < 0 ? -1e9 : 1e9);
        }
        // Stops at the first mismatch instead of reporting up to 200000 of them.
        ASSERT_EQ(RoundAverage(average), reference(average)) << std::hexfloat << average;
    }
}

// ---- defaults ----

TEST(DefaultTopList, StudentsScoresAndAverages)
{
    std::set<double> allowed;
    // The ten values run from 1.0 to 2.8 in steps of 0.2. The exact lookup below relies on the
    // tested code arriving at the very same doubles.
    for (int r = 0; r < 10; ++r) allowed.insert(1 + r / 5.0);

    std::set<double> seen;
    // Fifty seeds give 250 averages, and being fixed they give the same ones on each run.
    for (uint32_t seed = 0; seed < 50; ++seed) {
        RandSeed(seed);
        TTopList list = DefaultTopList();
        EXPECT_EQ(Students(list), (std::vector<int>{17, 16, 15, 14, 13}));
        EXPECT_EQ(Scores(list), (std::vector<int32_t>{25000, 20000, 15000, 10000, 5000}));
        for (const TopListEntry& e : list) {
            EXPECT_EQ(e.Reserved[0], 0);
            EXPECT_EQ(e.Reserved[1], 0);
            EXPECT_EQ(allowed.count(e.Average), 1u) << e.Average;
            seen.insert(e.Average);
        }
    }
    EXPECT_EQ(seen, allowed); // every one of the ten averages turns up
}

TEST(DefaultTopList, DrawsTheAveragesTopEntryFirst)
{
    RandSeed(77);
    std::vector<double> expected;
    // Repeats the draws by hand, a 3 giving 1.6, so the test also fails if DefaultTopList draws
    // anything extra or in another order.
    for (int i = 0; i < TopListLength; ++i) expected.push_back(1 + Random(10) / 5.0);

    // The loop above has advanced the generator, so it must go back to the same start.
    RandSeed(77);
    TTopList list = DefaultTopList();
    std::vector<double> averages;
    for (const TopListEntry& e : list) averages.push_back(e.Average);
    EXPECT_EQ(averages, expected);
}

} // namespace
