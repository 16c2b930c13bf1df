// SPDX-License-Identifier: GPL-3.0-or-later
// Record files are regular files: anything else is refused at once, without
// blocking, for reading and for writing, and is left as it was.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "TestSupport.h"
#include "common/IntentRecord.h"
#include "common/RecordFile.h"

namespace {

class RegularFilesTest : public InTempDir {};

TEST_F(RegularFilesTest, AnythingButARegularFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(symlink("fifo", "link to fifo"), 0);
    ASSERT_EQ(symlink("/dev/zero", "link to zero"), 0);
    ASSERT_EQ(symlink("/dev/null", "link to null"), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::vector<std::string> before = FolderEntries();

    for (const char* path : {"fifo", "folder", "link to fifo", "link to zero", "link to null", "socket"}) {
        SCOPED_TRACE(path);
        // A blocked open or read would end the child by the alarm.
        EXPECT_EQ(InChild([&] {
                      alarm(5);
                      return ErrorOf([&] { RecordReader reader(path, 16); });
                  }),
                  Error(5, "File access denied"));
        EXPECT_EQ(InChild([&] {
                      alarm(5);
                      return ErrorOf([&] { RecordWriter writer(path, 16); });
                  }),
                  Error(5, "File access denied"));
    }
    EXPECT_EQ(FolderEntries(), before);
    close(sock);
}

TEST_F(RegularFilesTest, SymbolicLinkToARegularFileStillWorks)
{
    WriteBytes("data.sav", CountingBytes(16));
    ASSERT_EQ(symlink("data.sav", "link.sav"), 0);
    uint8_t record[16];
    RecordReader reader("link.sav", 16);
    EXPECT_TRUE(reader.Read(record));
    EXPECT_EQ(Bytes(record, record + 16), CountingBytes(16));
    RecordWriter writer("link.sav", 16);
    EXPECT_TRUE(writer.Write(CountingBytes(16, 0x50).data()));
    EXPECT_EQ(ErrorOf([&] { writer.Commit(); }), "no exception");
    // The new file takes the link's place; the file it pointed to stays as it was.
    EXPECT_EQ(ReadBytes("link.sav"), CountingBytes(16, 0x50));
    EXPECT_EQ(ReadBytes("data.sav"), CountingBytes(16));
}

// Disk full as each write meets it: while writing, while syncing, and for a
// group commit at its record. The old files stay, nothing is left behind.
TEST_F(RegularFilesTest, FullDiskAtEachWriteLeavesTheOldFiles)
{
    struct Case {
        const char* name;
        std::vector<int> calls;
        bool together;
    } cases[] = {
        {"write", {SYS_write}, false},
        {"sync", {SYS_fdatasync}, false},
        {"write, two files together", {SYS_write}, true},
        {"sync, two files together", {SYS_fdatasync}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!WriteFailuresWork && c.calls == std::vector<int>{SYS_write}) continue;
        WriteBytes("a.sav", CountingBytes(16, 0xA0));
        WriteBytes("b.sav", CountingBytes(16, 0xB0));
        const std::string result = InChildFailing(c.calls, ENOSPC, [&] {
            return ErrorOf([&] {
                RecordWriter a("a.sav", 16), b("b.sav", 16);
                a.Write(CountingBytes(16).data());
                b.Write(CountingBytes(16).data());
                if (c.together)
                    CommitTogether("group.intent", {&a, &b});
                else
                    a.Commit();
            });
        });
        EXPECT_EQ(result, Error(101, "Disk full"));
        EXPECT_EQ(ReadBytes("a.sav"), CountingBytes(16, 0xA0));
        EXPECT_EQ(ReadBytes("b.sav"), CountingBytes(16, 0xB0));
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"a.sav", "b.sav"}));
    }
}

} // namespace
