// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery of a group commit from its intent record, and the sweep of stray
// temporaries.
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "common/IntentRecord.h"

namespace {

class IntentRecordTest : public InTempDir {
protected:
    const std::vector<std::string> Targets = {"a.sav", "b.sav"};
    void SetUp() override
    {
        InTempDir::SetUp();
        WriteBytes("a.sav", {0xA0});
        WriteBytes("b.sav", {0xB0});
    }
};

TEST_F(IntentRecordTest, RecoveryRollsACompleteRecordForwardAndAnIncompleteOneBack)
{
    const std::string whole = "brelovka commit\na.sav.AAAAAA a.sav\nb.sav.BBBBBB b.sav\nend\n";
    struct Case {
        const char* name;
        std::string record;
        std::vector<const char*> temporaries; // the ones still there, with their new bytes
        Bytes a, b;                           // the targets after recovery
    } cases[] = {
        {"complete, nothing renamed yet", whole, {"a.sav.AAAAAA", "b.sav.BBBBBB"}, {0xA1}, {0xB1}},
        {"complete, the first renamed", whole, {"b.sav.BBBBBB"}, {0xA0}, {0xB1}},
        {"complete, both renamed", whole, {}, {0xA0}, {0xB0}},
        {"cut before its end", whole.substr(0, whole.size() - 4), {"a.sav.AAAAAA", "b.sav.BBBBBB"}, {0xA0}, {0xB0}},
        {"cut inside its end", whole.substr(0, whole.size() - 2), {"a.sav.AAAAAA", "b.sav.BBBBBB"}, {0xA0}, {0xB0}},
        {"empty", "", {"a.sav.AAAAAA", "b.sav.BBBBBB"}, {0xA0}, {0xB0}},
        {"more after its end", whole + "x\n", {"a.sav.AAAAAA", "b.sav.BBBBBB"}, {0xA0}, {0xB0}},
        {"naming another file", "brelovka commit\na.sav.AAAAAA c.sav\nend\n", {"a.sav.AAAAAA"}, {0xA0}, {0xB0}},
        {"naming a folder", "brelovka commit\n../a.sav.AAAAAA a.sav\nend\n", {"a.sav.AAAAAA"}, {0xA0}, {0xB0}},
        {"a foreign file", "other\na.sav.AAAAAA a.sav\nend\n", {"a.sav.AAAAAA"}, {0xA0}, {0xB0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("a.sav", {0xA0});
        WriteBytes("b.sav", {0xB0});
        for (const char* temporary : c.temporaries) WriteBytes(temporary, {uint8_t(temporary[0] == 'a' ? 0xA1 : 0xB1)});
        WriteBytes("group.intent", Bytes(c.record.begin(), c.record.end()));

        EXPECT_EQ(ErrorOf([&] { RecoverTogether("group.intent", Targets); }), "no exception");
        RemoveStrayTemporaries(".", Targets);
        EXPECT_EQ(ReadBytes("a.sav"), c.a);
        EXPECT_EQ(ReadBytes("b.sav"), c.b);
        EXPECT_EQ(FolderEntries(), Targets);
    }
}

TEST_F(IntentRecordTest, NoRecordNothingToDo)
{
    EXPECT_EQ(ErrorOf([&] { RecoverTogether("group.intent", Targets); }), "no exception");
    EXPECT_EQ(FolderEntries(), Targets);
}

TEST_F(IntentRecordTest, OnlyOurTemporariesAreSwept)
{
    for (const char* name : {"a.sav.x1Y2z3", "b.sav.000000", "toplist.sav.AbCdEf", "a.sav.abc", "a.sav.abcdefg",
                             "a.sav.ab-def", "notes.txt.abcdef", "a.sav~", ".sav.abcdef"})
        WriteBytes(name, {1});
    ASSERT_EQ(mkdir("b.sav.QQQQQQ", 0755), 0);

    EXPECT_EQ(RemoveStrayTemporaries(".", Targets), 2);
    EXPECT_EQ(FolderEntries(),
              (std::vector<std::string>{".sav.abcdef", "a.sav", "a.sav.ab-def", "a.sav.abc", "a.sav.abcdefg", "a.sav~",
                                        "b.sav", "b.sav.QQQQQQ", "notes.txt.abcdef", "toplist.sav.AbCdEf"}));
    // With no targets named, those of every ".sav" file go.
    EXPECT_EQ(RemoveStrayTemporaries("."), 1);
    EXPECT_EQ(ReadBytes("a.sav"), Bytes{0xA0});
}

TEST_F(IntentRecordTest, FailureBeforeTheRecordIsCompleteLeavesTheTargetsAndNoLeftovers)
{
    // The record cannot be made: a folder stands in its place.
    ASSERT_EQ(mkdir("group.intent", 0755), 0);
    {
        RecordWriter a("a.sav", 1), b("b.sav", 1);
        const uint8_t one = 1;
        a.Write(&one);
        b.Write(&one);
        EXPECT_NE(ErrorOf([&] { CommitTogether("group.intent", {&a, &b}); }), "no exception");
    }
    EXPECT_EQ(ReadBytes("a.sav"), Bytes{0xA0});
    EXPECT_EQ(ReadBytes("b.sav"), Bytes{0xB0});
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.sav", "b.sav", "group.intent"}));
}

} // namespace
