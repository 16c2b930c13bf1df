// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "common/IntentRecord.h"
#include "common/RecordFile.h"

namespace {

// Exercises reading and writing of fixed-size records on real files in a fresh temporary folder,
// and compares failures as the text ErrorOf() makes of code and message. An unopenable path makes
// the constructor throw, while trouble met during Read() or Write() waits until Test() or a commit
// asks for it. A writer fills a temporary file, and the target changes only with Commit() or
// CommitTogether(), so the tests look at the old content and the whole folder listing afterwards.
// Tests that lower a process limit do so in a child, whose result comes back as a string.
constexpr size_t RecordSize = 16;

class RecordFileTest : public InTempDir {};

// ---- opening ----

struct OpenFailure {
    // Relative to the temporary folder, where SetUp() has put one regular file and one empty
    // folder.
    const char* path;
    int code;
    const char* message;
};

// Each TEST_P below runs once for each OpenFailure, with a newly filled folder every time.
class OpenFailureTest : public InTempDir, public ::testing::WithParamInterface<OpenFailure> {
protected:
    void SetUp() override
    {
        // Must come first: it changes into the temporary folder, and the relative names below
        // would otherwise land in the previous working directory.
        InTempDir::SetUp();
        WriteBytes("file.txt", CountingBytes(32));
        ASSERT_EQ(mkdir("folder", 0755), 0);
    }
};

TEST_P(OpenFailureTest, ReaderRefusesToOpen)
{
    const OpenFailure& c = GetParam();
    EXPECT_EQ(ErrorOf([&] { RecordReader reader(c.path, RecordSize); }), Error(c.code, c.message));
}

TEST_P(OpenFailureTest, WriterRefusesBeforeWritingAnything)
{
    const OpenFailure& c = GetParam();
    // The writer is only constructed, never written to, so the error has to come from opening.
    EXPECT_EQ(ErrorOf([&] { RecordWriter writer(c.path, RecordSize); }), Error(c.code, c.message));
    // Comparing the complete listing also catches a temporary file left behind under an unknown
    // name.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"file.txt", "folder"}));
    EXPECT_TRUE(FolderEntries("folder").empty());
    EXPECT_EQ(ReadBytes("file.txt"), CountingBytes(32));
}

// The three cases are a folder in place of a file, a regular file used as a folder, and a parent
// folder that does not exist.
INSTANTIATE_TEST_SUITE_P(Paths, OpenFailureTest,
                         ::testing::Values(OpenFailure{"folder", 5, "File access denied"},
                                           OpenFailure{"file.txt/x", 3, "Invalid filename"},
                                           OpenFailure{"nowhere/x", 2, "File not found"}));

TEST_F(RecordFileTest, ReaderRefusesMissingFile)
{
    EXPECT_EQ(ErrorOf([] { RecordReader reader("missing.sav", RecordSize); }), Error(2, "File not found"));
}

// Every failure names its file by its full path, for the error box.
TEST_F(RecordFileTest, FailuresNameTheirFileByItsFullPath)
{
    const std::string here = std::filesystem::current_path().string();
    // Gives the File field of the EInOutError that a step throws. Other exceptions pass through
    // and fail the test, and "no failure" can't equal an expected path, since those all start with
    // the current folder.
    auto fileOf = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const EInOutError& e) {
            return e.File;
        }
        return std::string("no failure");
    };
    WriteBytes("short.sav", {1, 2, 3});
    EXPECT_EQ(fileOf([] { RecordReader reader("missing.sav", RecordSize); }), here + "/missing.sav");
    // The "./" has to be gone from the reported path, so joining the folder and the given name is
    // not enough.
    EXPECT_EQ(fileOf([] { RecordReader reader("./missing.sav", RecordSize); }), here + "/missing.sav");
    EXPECT_EQ(fileOf([&] { RecordReader reader(here + "/nowhere/x", RecordSize); }), here + "/nowhere/x");
    // Opening succeeds here: three bytes are too few for a 16-byte record, so the failure only
    // surfaces in Test().
    EXPECT_EQ(fileOf([] {
                  RecordReader reader("short.sav", RecordSize);
                  uint8_t record[RecordSize];
                  reader.Read(record);
                  reader.Test();
              }),
              here + "/short.sav");
    EXPECT_EQ(fileOf([] { RecordWriter writer("short.sav/x", RecordSize); }), here + "/short.sav/x");
}

TEST_F(RecordFileTest, ImmutableFileIsRefusedForReadingAndWritingAndStaysAsItWas)
{
    WriteBytes("locked.sav", CountingBytes(48));
    // Destroyed at the end of the test body, thus before TearDown() deletes the folder. An
    // immutable file could not be removed.
    ImmutableFlag flag("locked.sav");
    // Setting the flag takes a privilege as well as support by the file system, so an ordinary
    // user's run usually ends here.
    if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";

    EXPECT_EQ(ErrorOf([] { RecordReader reader("locked.sav", RecordSize); }), Error(5, "File access denied"));
    EXPECT_EQ(ErrorOf([] { RecordWriter writer("locked.sav", RecordSize); }), Error(5, "File access denied"));
    EXPECT_EQ(ReadBytes("locked.sav"), CountingBytes(48));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"locked.sav"});
}

TEST_F(RecordFileTest, TooManyOpenFiles)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' own checks need free descriptors and fail first";
#endif
    WriteBytes("data.sav", CountingBytes(16));
    // The limit holds for the whole process, and an unprivileged one can't raise its hard limit
    // again, so it is lowered in a child.
    std::string result = InChild([] {
        // dup() returns the lowest free descriptor, and the limit is one above the highest number
        // allowed. If 0 to 4 are open, dup() gives 5, and a limit of 5 leaves only 0 to 4, all
        // taken, so the next open fails.
        int lowestFree = dup(0);
        close(lowestFree);
        rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("setrlimit failed");
        std::string report = ErrorOf([] { RecordReader reader("data.sav", RecordSize); });
        report += " / " + ErrorOf([] { RecordWriter writer("new.sav", RecordSize); });
        return report;
    });
    EXPECT_EQ(result, Error(4, "Too many open files") + " / " + Error(4, "Too many open files"));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.sav"});
}

// ---- reading ----

TEST_F(RecordFileTest, ShortFileReadsWholeRecordsThenFailsOnce)
{
    // 40 bytes are two records of 16 and a rest of 8.
    WriteBytes("short.sav", CountingBytes(40));
    RecordReader reader("short.sav", RecordSize);
    Bytes record(RecordSize);

    ASSERT_TRUE(reader.Read(record.data()));
    EXPECT_EQ(record, CountingBytes(16, 1));
    ASSERT_TRUE(reader.Read(record.data()));
    EXPECT_EQ(record, CountingBytes(16, 17));
    EXPECT_NO_THROW(reader.Test());

    // A pattern absent from the file: if Read() copied the remaining 8 bytes before failing, the
    // comparison would show it.
    Bytes untouched(RecordSize, 0xEE);
    record = untouched;
    EXPECT_FALSE(reader.Read(record.data())); // only 8 bytes left
    EXPECT_EQ(record, untouched);
    EXPECT_EQ(ErrorOf([&] { reader.Test(); }), Error(100, "Read beyond end of file"));

    // The failure is reported once; the reader stays stopped.
    EXPECT_NO_THROW(reader.Test());
    EXPECT_FALSE(reader.Read(record.data()));
    EXPECT_EQ(record, untouched);
    EXPECT_NO_THROW(reader.Test());
    EXPECT_NO_THROW(reader.Close());
}

TEST_F(RecordFileTest, ReadingDoesNotChangeTheFile)
{
    WriteBytes("data.sav", CountingBytes(32));
    {
        RecordReader reader("data.sav", RecordSize);
        Bytes record(RecordSize);
        // The 32 bytes hold two records, so the third Read() gives false and ends the loop.
        while (reader.Read(record.data())) {
        }
    } // closed by the destructor, without Close()
    EXPECT_EQ(ReadBytes("data.sav"), CountingBytes(32));
}

// ---- writing ----

class RecordWriterTest : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        // New files take their mode from the umask, so a fixed one makes the results independent
        // of the user's setting. It belongs to the whole process, hence the old value is kept for
        // TearDown().
        oldUmask_ = umask(022);
    }
    void TearDown() override
    {
        umask(oldUmask_);
        InTempDir::TearDown();
    }

private:
    mode_t oldUmask_ = 0;
};

// The size of `bytes` must be a multiple of RecordSize, or the last Write() would read past its
// end. A failed ASSERT leaves only this helper, and the calling test goes on.
void WriteRecords(RecordWriter& writer, const Bytes& bytes)
{
    for (size_t at = 0; at < bytes.size(); at += RecordSize) {
        ASSERT_TRUE(writer.Write(bytes.data() + at));
        ASSERT_NO_THROW(writer.Test());
    }
}

// The mask drops the file type and keeps the permissions with the setuid, setgid and sticky bits.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST_F(RecordWriterTest, NewFileGetsTheRecordsAndModeFromTheUmask)
{
    // Set before the writer exists. 0666 without the bits of 027 is 0640, while the fixture's 022
    // would give 0644.
    umask(027);
    {
        RecordWriter writer("new.sav", RecordSize);
        WriteRecords(writer, CountingBytes(48));
        writer.Commit();
    }
    EXPECT_EQ(ReadBytes("new.sav"), CountingBytes(48));
    EXPECT_EQ(ModeOf("new.sav"), 0640u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"new.sav"});
}

TEST_F(RecordWriterTest, ReplacedFileKeepsItsModeAndLosesItsOldLength)
{
    // Longer than the 32 bytes written below, so a target overwritten in place without truncation
    // would keep 68 old bytes.
    WriteBytes("old.sav", CountingBytes(100, 0x80));
    // A new file under the fixture's umask would get 0644, so 0604 can only come from the old
    // file.
    ASSERT_EQ(chmod("old.sav", 0604), 0);
    {
        RecordWriter writer("old.sav", RecordSize);
        WriteRecords(writer, CountingBytes(32));
        writer.Commit();
    }
    EXPECT_EQ(ReadBytes("old.sav"), CountingBytes(32));
    EXPECT_EQ(ModeOf("old.sav"), 0604u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"old.sav"});
}

TEST_F(RecordWriterTest, TargetInAnotherFolder)
{
    ASSERT_EQ(mkdir("saves", 0755), 0);
    {
        RecordWriter writer("saves/game.sav", RecordSize);
        WriteRecords(writer, CountingBytes(16));
        writer.Commit();
    }
    EXPECT_EQ(ReadBytes("saves/game.sav"), CountingBytes(16));
    // The listing is of the target's own folder, where a leftover temporary would appear.
    EXPECT_EQ(FolderEntries("saves"), std::vector<std::string>{"game.sav"});
}

TEST_F(RecordWriterTest, AbandonedWriterLeavesTheOldFileAndNoTemporary)
{
    WriteBytes("old.sav", CountingBytes(48));
    {
        RecordWriter writer("old.sav", RecordSize);
        WriteRecords(writer, CountingBytes(16, 0x40));
        EXPECT_EQ(FolderEntries().size(), 2u); // the temporary sits next to the target
        // Finish() without Commit() gives the new records up, even though all of them were written
        // without error.
        writer.Finish();
    }
    EXPECT_EQ(ReadBytes("old.sav"), CountingBytes(48));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"old.sav"});
}

// Writes `records` records under a file size limit of `limitBytes` in a child
// and reports what the writer said: how many records it accepted, what Test()
// threw twice over and what Commit() threw.
std::string WriteUnderSizeLimit(rlim_t limitBytes, size_t records)
{
    // The child inherits the working directory, so "old.sav" is the caller's file. The writer is
    // local to the body, so its destructor has run before InChild() ends the process.
    return InChild([=] {
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        // The limit counts for regular files only. The report still gets through the pipe, even
        // with a limit of 0.
        rlimit limit{limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        RecordWriter writer("old.sav", RecordSize);
        Bytes bytes = CountingBytes(records * RecordSize, 0x40);
        size_t accepted = 0;
        // Goes on after a refused record, so the count also shows that no later one is accepted.
        for (size_t at = 0; at < bytes.size(); at += RecordSize) accepted += writer.Write(bytes.data() + at);
        std::string report = "accepted " + std::to_string(accepted);
        report += ", test " + ErrorOf([&] { writer.Test(); });
        report += ", test again " + ErrorOf([&] { writer.Test(); });
        report += ", commit " + ErrorOf([&] { writer.Commit(); });
        return report;
    });
}

TEST_F(RecordWriterTest, FullDiskKeepsTheOldFileByteForByte)
{
    const std::string diskFull = Error(101, "Disk full");
    struct Case {
        rlim_t limit;
        size_t accepted; // whole records that fit
    } cases[] = {
        {40, 2}, // the third record is cut short
        {32, 2}, // the third record gets no byte at all
        {0, 0},  // nothing fits
    };
    // With limit 40, two records take 32 bytes and the third finds room for 8. The old file is
    // written anew for each case, in the parent, where no limit applies.
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        WriteBytes("old.sav", CountingBytes(48));
        // Commit() refuses the incomplete file even after Test() has reported it.
        EXPECT_EQ(WriteUnderSizeLimit(c.limit, 5), "accepted " + std::to_string(c.accepted) + ", test " + diskFull +
                                                       ", test again no exception, commit " + diskFull);
        EXPECT_EQ(ReadBytes("old.sav"), CountingBytes(48));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"old.sav"});
    }
}

TEST_F(RecordWriterTest, FileThatJustFitsTheSizeLimitIsWritten)
{
    WriteBytes("old.sav", CountingBytes(48));
    // Four records of 16 bytes end exactly at 64, and a file may grow up to the limit itself.
    EXPECT_EQ(WriteUnderSizeLimit(64, 4),
              "accepted 4, test no exception, test again no exception, commit no exception");
    EXPECT_EQ(ReadBytes("old.sav"), CountingBytes(64, 0x40));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"old.sav"});
}

// ---- several files at once ----

TEST_F(RecordWriterTest, SeveralFilesChangeTogetherOrNotAtAll)
{
    const char* names[] = {"a.sav", "b.sav", "c.sav"};
    for (const char* name : names) WriteBytes(name, CountingBytes(16, 0xA0));

    // c.sav is the only one too big for the limit.
    std::string result = InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        // a.sav and b.sav get 32 bytes each and fit, c.sav needs 48 and does not.
        rlimit limit{40, 40};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
        RecordWriter a("a.sav", RecordSize), b("b.sav", RecordSize), c("c.sav", RecordSize);
        Bytes bytes = CountingBytes(48);
        for (size_t at = 0; at < 32; at += RecordSize) {
            a.Write(bytes.data() + at);
            b.Write(bytes.data() + at);
        }
        // The result is ignored, so the failure has to come out of CommitTogether() and hold back
        // the two complete files too.
        for (size_t at = 0; at < 48; at += RecordSize) c.Write(bytes.data() + at);
        return ErrorOf([&] { CommitTogether("group.intent", {&a, &b, &c}); });
    });

    EXPECT_EQ(result, Error(101, "Disk full"));
    for (const char* name : names) EXPECT_EQ(ReadBytes(name), CountingBytes(16, 0xA0)) << name;
    // "group.intent" must not remain either.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.sav", "b.sav", "c.sav"}));

    // Without the limit all three are replaced.
    {
        RecordWriter a("a.sav", RecordSize), b("b.sav", RecordSize), c("c.sav", RecordSize);
        // Lengths and first bytes differ between the three, so content that ended up under the
        // wrong name would be noticed.
        WriteRecords(a, CountingBytes(16, 1));
        WriteRecords(b, CountingBytes(32, 2));
        WriteRecords(c, CountingBytes(48, 3));
        CommitTogether("group.intent", {&a, &b, &c});
    }
    EXPECT_EQ(ReadBytes("a.sav"), CountingBytes(16, 1));
    EXPECT_EQ(ReadBytes("b.sav"), CountingBytes(32, 2));
    EXPECT_EQ(ReadBytes("c.sav"), CountingBytes(48, 3));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.sav", "b.sav", "c.sav"}));
}

} // namespace
