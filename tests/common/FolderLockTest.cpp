// One copy per data folder: the lock is held while its process lives and
// goes with it, however it ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "common/FolderLock.h"

namespace {

class FolderLockTest : public InTempDir {};

// A child that takes the lock, says so through a pipe, and waits to be killed.
pid_t HolderOfTheLock()
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        char taken = LockDataFolder(".") ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char taken = 0;
    if (read(ready[0], &taken, 1) != 1 || taken != 'y') child = -1;
    close(ready[0]);
    close(ready[1]);
    return child;
}

TEST_F(FolderLockTest, SecondCopyIsRefusedUntilTheFirstEndsEvenByACrash)
{
    for (int signal : {SIGKILL, SIGSEGV, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        pid_t first = HolderOfTheLock();
        ASSERT_GT(first, 0);
        EXPECT_EQ(InChild([] { return std::string(LockDataFolder(".") ? "locked" : "refused"); }), "refused");
        kill(first, signal);
        waitpid(first, nullptr, 0);
        EXPECT_EQ(InChild([] { return std::string(LockDataFolder(".") ? "locked" : "refused"); }), "locked");
    }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{}); // the folder itself is locked: no file is made
}

TEST_F(FolderLockTest, NothingAPlayerDeletesOrPutsInTheFolderLetsGoOfTheLock)
{
    pid_t first = HolderOfTheLock();
    ASSERT_GT(first, 0);
    // What used to hold the lock, and what could stand in its place.
    WriteBytes("brelovka.lock", {1});
    ASSERT_EQ(unlink("brelovka.lock"), 0);
    ASSERT_EQ(symlink("/nowhere", "brelovka.lock"), 0);
    EXPECT_EQ(InChild([] { return std::string(LockDataFolder(".") ? "locked" : "refused"); }), "refused");
    EXPECT_EQ(InChild([] { return std::string(LockDataFolder("./") ? "locked" : "refused"); }), "refused");
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
}

TEST_F(FolderLockTest, FolderThatCannotBeOpenedIsNotLocked)
{
    EXPECT_EQ(InChild([] { return std::string(LockDataFolder("missing") ? "locked" : "refused"); }), "locked");
}

// The short lock of a change: a second taker waits until the first lets go;
// where no lock file can be made, the change goes ahead unlocked.
TEST_F(FolderLockTest, ChangesOfTwoProcessesFollowEachOther)
{
    struct Case {
        const char* name;
        const char* inPlace; // what stands at the lock file's name first
        bool held;
    } cases[] = {
        {"no lock file yet", nullptr, true},
        {"a lock file", "file", true},
        {"a link in its place", "link", false},
        {"a folder in its place", "folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(system("rm -rf brelovka.lock log"), 0);
        if (c.inPlace && std::string(c.inPlace) == "file") WriteBytes("brelovka.lock", {});
        if (c.inPlace && std::string(c.inPlace) == "link") {
            ASSERT_EQ(symlink("/nowhere", "brelovka.lock"), 0);
        }
        if (c.inPlace && std::string(c.inPlace) == "folder") {
            ASSERT_EQ(mkdir("brelovka.lock", 0755), 0);
        }
        EXPECT_EQ(FolderChangeLock().Held(), c.held);
        if (!c.held) continue;

        // The first holder writes "1", waits and writes "2"; the second "3".
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t first = fork();
        if (first == 0) {
            FolderChangeLock lock;
            const int log = open("log", O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (write(log, "1", 1) != 1 || write(ready[1], "y", 1) != 1) _exit(1);
            usleep(300 * 1000);
            if (write(log, "2", 1) != 1) _exit(1);
            _exit(0);
        }
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        {
            FolderChangeLock lock;
            EXPECT_TRUE(lock.Held());
            const int log = open("log", O_WRONLY | O_APPEND);
            EXPECT_EQ(write(log, "3", 1), 1);
            close(log);
        }
        int status = 0;
        waitpid(first, &status, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadBytes("log"), (Bytes{'1', '2', '3'}));
        close(ready[0]);
        close(ready[1]);
    }
}

// A holder that never lets go holds a change up for 10 s, not for ever.
TEST_F(FolderLockTest, AStuckHolderDelaysAChangeButDoesNotStopIt)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t stuck = fork();
    if (stuck == 0) {
        FolderChangeLock lock;
        if (write(ready[1], "y", 1) != 1) _exit(1);
        for (;;) pause();
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(InChild([] { return std::string(FolderChangeLock().Held() ? "held" : "went ahead"); }), "went ahead");
    kill(stuck, SIGKILL);
    waitpid(stuck, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

} // namespace
