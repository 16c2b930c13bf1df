// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery of a group commit from its intent record, and the sweep of stray
// temporaries.
#include <sys/stat.h>
#include <algorithm>
#include <unistd.h>

#include "TestSupport.h"
#include "common/Files.h"
#include "common/IntentRecord.h"

namespace {

class IntentRecordTest : public InTempDir {
protected:
    // Kept in sorted order, because the tests also compare this list directly with what
    // FolderEntries returns.
    const std::vector<std::string> Targets = {"a.sav", "b.sav"};
    // The base class goes first, so that the two files are made in the temporary folder. 0xA0 and
    // 0xB0 mark the old contents; the recovery test uses 0xA1 and 0xB1 for the new ones.
    void SetUp() override
    {
        InTempDir::SetUp();
        WriteBytes("a.sav", {0xA0});
        WriteBytes("b.sav", {0xB0});
    }
};

TEST_F(IntentRecordTest, RecoveryRollsACompleteRecordForwardAndAnIncompleteOneBack)
{
    // A record is a heading, one line for each file with the temporary's name and its target, and
    // a closing "end" line. The cut cases below take 4 characters off, which removes the whole
    // "end" line, or 2, which leaves "en"; both count as incomplete.
    const std::string whole =
        "brelovka commit\n.a.sav.brelovka-tmp-AAAAAA a.sav\n.b.sav.brelovka-tmp-BBBBBB b.sav\nend\n";
    struct Case {
        const char* name;
        std::string record;
        std::vector<const char*> temporaries; // the ones still there, with their new bytes
        // In the cases with a file already renamed, 0xA0 or 0xB0 is simply what the loop wrote to
        // the target. It shows that a line whose temporary is gone is passed over and its target
        // left alone.
        Bytes a, b;                           // the targets after recovery
    } cases[] = {
        {"complete, nothing renamed yet",
         whole,
         {".a.sav.brelovka-tmp-AAAAAA", ".b.sav.brelovka-tmp-BBBBBB"},
         {0xA1},
         {0xB1}},
        {"complete, the first renamed", whole, {".b.sav.brelovka-tmp-BBBBBB"}, {0xA0}, {0xB1}},
        {"complete, both renamed", whole, {}, {0xA0}, {0xB0}},
        {"cut before its end",
         whole.substr(0, whole.size() - 4),
         {".a.sav.brelovka-tmp-AAAAAA", ".b.sav.brelovka-tmp-BBBBBB"},
         {0xA0},
         {0xB0}},
        {"cut inside its end",
         whole.substr(0, whole.size() - 2),
         {".a.sav.brelovka-tmp-AAAAAA", ".b.sav.brelovka-tmp-BBBBBB"},
         {0xA0},
         {0xB0}},
        {"empty", "", {".a.sav.brelovka-tmp-AAAAAA", ".b.sav.brelovka-tmp-BBBBBB"}, {0xA0}, {0xB0}},
        {"more after its end",
         whole + "x\n",
         {".a.sav.brelovka-tmp-AAAAAA", ".b.sav.brelovka-tmp-BBBBBB"},
         {0xA0},
         {0xB0}},
        {"naming another file",
         "brelovka commit\n.a.sav.brelovka-tmp-AAAAAA c.sav\nend\n",
         {".a.sav.brelovka-tmp-AAAAAA"},
         {0xA0},
         {0xB0}},
        {"naming a folder",
         "brelovka commit\n../.a.sav.brelovka-tmp-AAAAAA a.sav\nend\n",
         {".a.sav.brelovka-tmp-AAAAAA"},
         {0xA0},
         {0xB0}},
        {"a foreign file",
         "other\n.a.sav.brelovka-tmp-AAAAAA a.sav\nend\n",
         {".a.sav.brelovka-tmp-AAAAAA"},
         {0xA0},
         {0xB0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("a.sav", {0xA0});
        WriteBytes("b.sav", {0xB0});
        // Character 0 of each name is the dot, so character 1 tells which target the temporary
        // belongs to.
        for (const char* temporary : c.temporaries) WriteBytes(temporary, {uint8_t(temporary[1] == 'a' ? 0xA1 : 0xB1)});
        WriteBytes("group.intent", Bytes(c.record.begin(), c.record.end()));

        // A record that is cut, foreign or names something else is not an error: recovery must
        // return normally and leave the targets as they were.
        EXPECT_EQ(ErrorOf([&] { RecoverTogether("group.intent", Targets); }), "no exception");
        // The sweep has to come after the recovery. Run first, it would delete the temporaries
        // that a complete record still needs, and the commit could not be finished.
        RemoveStrayTemporaries(".", Targets);
        EXPECT_EQ(ReadBytes("a.sav"), c.a);
        EXPECT_EQ(ReadBytes("b.sav"), c.b);
        // Whatever the record said, it must be gone too, along with every temporary.
        EXPECT_EQ(FolderEntries(), Targets);
    }
}

TEST_F(IntentRecordTest, NoRecordNothingToDo)
{
    EXPECT_EQ(ErrorOf([&] { RecoverTogether("group.intent", Targets); }), "no exception");
    EXPECT_EQ(FolderEntries(), Targets);
}

TEST_F(IntentRecordTest, OnlyNamesWithTheMarkOfATemporaryAreSwept)
{
    // A name is swept only if it has a leading dot, a file name, ".brelovka-tmp-" and then exactly
    // six letters or digits. The near misses each break one part: five or seven characters, a dash
    // among the six, no leading dot, or nothing between the dot and the mark.
    struct Case {
        const char* name;
        bool goesForTargets; // swept when the targets are named
        bool goesForAll;     // swept when they are not
    } cases[] = {
        {".a.sav.brelovka-tmp-x1Y2z3", true, true},
        {".b.sav.brelovka-tmp-000000", true, true},
        {".toplist.sav.brelovka-tmp-AbCdEf", false, true},
        {".notes.txt.brelovka-tmp-abcdef", false, true},
        // what mkstemp made before, and names a player gives
        {"a.sav.abcdef", false, false},
        {"toplist.sav.backup", false, false},
        {"a.sav.before", false, false},
        {"x.sav.abcdef", false, false},
        // near misses of the mark
        {"a.sav.brelovka-tmp-abcdef", false, false},
        {".a.sav.brelovka-tmp-abcde", false, false},
        {".a.sav.brelovka-tmp-abcdefg", false, false},
        {".a.sav.brelovka-tmp-abc-ef", false, false},
        {".a.sav.brelovka-tmp.abcdef", false, false},
        {"..brelovka-tmp-abcdef", false, false},
        {".a.sav.brelovka-tmp-abcdef~", false, false},
    };
    for (const Case& c : cases) WriteBytes(c.name, {1});
    ASSERT_EQ(mkdir(".b.sav.brelovka-tmp-QQQQQQ", 0755), 0); // a folder is never removed
    ASSERT_EQ(mkdir("images", 0755), 0);
    WriteBytes("images/.m.bmp.brelovka-tmp-Zz09Zz", {1});
    WriteBytes("images/m.bmp.Zz09Zz", {1});

    // The order of the rounds matters, as the files are written only once. The sweep with targets
    // takes the temporaries of a.sav and b.sav, which makes 2; the one without takes those of
    // toplist.sav and notes.txt and the one in images, which makes 3. The other way round, the
    // first sweep would take all five.
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "targets named" : "no targets named");
        // These entries are not in the table: the folder whose name looks like a temporary's, the
        // two targets and images. They stay in both rounds.
        std::vector<std::string> expected = {".b.sav.brelovka-tmp-QQQQQQ", "a.sav", "b.sav", "images"};
        for (const Case& c : cases)
            if (!(named ? c.goesForTargets : c.goesForAll)) expected.push_back(c.name);
        std::sort(expected.begin(), expected.end());
        // the second sweep finds the two of other names and the one in images/
        EXPECT_EQ(RemoveStrayTemporaries(".", named ? Targets : std::vector<std::string>{}), named ? 2 : 3);
        EXPECT_EQ(FolderEntries(), expected);
        const std::vector<std::string> below = {".m.bmp.brelovka-tmp-Zz09Zz", "m.bmp.Zz09Zz"};
        // Naming targets keeps the sweep out of images here, while the sweep without targets goes
        // into it. m.bmp.Zz09Zz lacks the dot and the mark, so it stays either way.
        EXPECT_EQ(FolderEntries("images"), named ? below : std::vector<std::string>{below[1]});
    }
    EXPECT_EQ(ReadBytes("a.sav"), Bytes{0xA0});
}

TEST_F(IntentRecordTest, FailureBeforeTheRecordIsCompleteLeavesTheTargetsAndNoLeftovers)
{
    // The record cannot be made: a folder stands in its place.
    ASSERT_EQ(mkdir("group.intent", 0755), 0);
    {
        // The writers live in a block of their own, so that their destructors have run before the
        // folder is listed below.
        RecordWriter a("a.sav", 1), b("b.sav", 1);
        const uint8_t one = 1;
        a.Write(&one);
        b.Write(&one);
        // The wording of the error is left open; the test asks only that the commit throws.
        EXPECT_NE(ErrorOf([&] { CommitTogether("group.intent", {&a, &b}); }), "no exception");
    }
    EXPECT_EQ(ReadBytes("a.sav"), Bytes{0xA0});
    EXPECT_EQ(ReadBytes("b.sav"), Bytes{0xB0});
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.sav", "b.sav", "group.intent"}));
}

// What a commit does, in order: its steps and each flush of a folder.
std::vector<std::string> commitLog;
// Both hooks append to the same list, so the position of an entry tells what happened before what,
// across steps and flushes.
void LogStep(const char* step) { commitLog.push_back(step); }
void LogFlush(const std::string& folder) { commitLog.push_back("flush " + folder); }

// The renames are on the disk before the record goes: the folder is flushed
// after the last rename, and again once the record is removed.
TEST_F(IntentRecordTest, TheFolderIsFlushedAfterTheRenamesAndAfterTheRecordsRemoval)
{
    // The log is a global and would otherwise still hold the entries of an earlier run in the same
    // process.
    commitLog.clear();
    SetCommitStepHook(LogStep);
    SetFolderFlushHook(LogFlush);
    {
        RecordWriter a("a.sav", 1), b("b.sav", 1);
        const uint8_t one = 1;
        a.Write(&one);
        b.Write(&one);
        CommitTogether("group.intent", {&a, &b});
    }
    // The hooks stay set for the process until they are cleared, so later commits would go on
    // writing to the log.
    SetCommitStepHook(nullptr);
    SetFolderFlushHook(nullptr);
    // Gives the position of the first such entry, or the size of the log when there is none. That
    // is why the two assertions below compare with the size before the positions are used.
    auto at = [](const std::string& entry) {
        return std::find(commitLog.begin(), commitLog.end(), entry) - commitLog.begin();
    };
    const auto flushes = std::count_if(commitLog.begin(), commitLog.end(),
                                       [](const std::string& e) { return e.rfind("flush ", 0) == 0; });
    ASSERT_LT(at("renamed 2"), long(commitLog.size()));
    ASSERT_LT(at("record removed"), long(commitLog.size()));
    // Between the last rename and the record's removal, a flush of this folder.
    const auto afterRenames = std::find_if(commitLog.begin() + at("renamed 2"), commitLog.end(),
                                           [](const std::string& e) { return e.rfind("flush ", 0) == 0; });
    ASSERT_NE(afterRenames, commitLog.end());
    // Finding a flush after the last rename is not enough, since the one after the removal would
    // also be found. With "renamed 2" at 5, "record removed" at 6 and a single flush at 7, the
    // search gives 7, and 7 < 6 fails.
    EXPECT_LT(afterRenames - commitLog.begin(), at("record removed"));
    EXPECT_EQ(*afterRenames, "flush .");
    // And one after the removal.
    EXPECT_EQ(commitLog.back(), "flush .");
    // More than two are allowed, as a commit may also flush the folder before the renames.
    EXPECT_GE(flushes, 2);
    EXPECT_EQ(ReadBytes("a.sav"), Bytes{1});
}

} // namespace
