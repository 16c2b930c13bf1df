// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per data folder: the lock is held while its process lives and
// goes with it, however it ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>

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

// A holder that never lets go holds a change up for the wait set (10 s in the
// programs), not for ever.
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
    // It says so, in one line, after the wait that the programs make 10 s long.
    const std::string result = InChild([] {
        SetFolderChangeLockWaitMs(300);
        testing::internal::CaptureStderr();
        const bool held = FolderChangeLock(".", "top list").Held();
        return std::string(held ? "held" : "went ahead") + "\n" + testing::internal::GetCapturedStderr();
    });
    const std::string said = "brelovka.lock was held by another process for 0.3 s; the top list goes ahead without it\n";
    ASSERT_GE(result.size(), said.size()) << result;
    EXPECT_EQ(result.substr(0, result.find('\n')), "went ahead");
    EXPECT_EQ(result.substr(result.size() - said.size()), said) << result;
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 2) << result;
    kill(stuck, SIGKILL);
    waitpid(stuck, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

// The lock file deleted while one process holds it and another waits on it:
// the one that waited locks the file of that name now, as a newcomer does, so
// the two changes still follow each other.
TEST_F(FolderLockTest, ALockFileDeletedDuringAWaitIsTakenAgainByName)
{
    auto logged = [](const char* text) {
        const int log = open("log", O_WRONLY | O_CREAT | O_APPEND, 0644);
        const bool ok = write(log, text, 2) == 2;
        close(log);
        return ok;
    };
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t first = fork();
    if (first == 0) {
        FolderChangeLock lock;
        char byte;
        if (write(ready[1], "y", 1) != 1 || read(release[0], &byte, 1) != 1) _exit(1);
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const pid_t waiter = fork();
    if (waiter == 0) {
        FolderChangeLock lock;
        const bool ok = logged("B1") && usleep(300 * 1000) == 0 && logged("B2");
        _exit(ok ? 0 : 1);
    }
    // Once the waiter has the old file open, it goes, and its holder lets go.
    const std::string fds = "/proc/" + std::to_string(waiter) + "/fd";
    auto waiterHasIt = [&] {
        for (const auto& fd : std::filesystem::directory_iterator(fds)) {
            std::error_code error;
            if (std::filesystem::read_symlink(fd.path(), error).filename() == FolderChangeLockName) return true;
        }
        return false;
    };
    for (int i = 0; i < 500 && !waiterHasIt(); ++i) usleep(10 * 1000);
    ASSERT_TRUE(waiterHasIt());
    ASSERT_EQ(unlink(FolderChangeLockName), 0);
    ASSERT_EQ(write(release[1], "y", 1), 1);
    waitpid(first, nullptr, 0);
    const pid_t newcomer = fork();
    if (newcomer == 0) {
        usleep(100 * 1000);
        FolderChangeLock lock;
        const bool ok = logged("C1") && usleep(300 * 1000) == 0 && logged("C2");
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(waiter, &status, 0);
    EXPECT_EQ(status, 0);
    waitpid(newcomer, &status, 0);
    EXPECT_EQ(status, 0);
    const Bytes log = ReadBytes("log");
    const std::string order(log.begin(), log.end());
    EXPECT_TRUE(order == "B1B2C1C2" || order == "C1C2B1B2") << order;
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// One change at a time in a process: a second lock taken while one is held
// (which would wait for itself) is a mistake.
#if !defined(NDEBUG) || defined(BRELOVKA_CHECKS)
TEST_F(FolderLockTest, ALockTakenWhileOneIsHeldStopsACheckingBuild)
{
    EXPECT_DEATH(
        {
            FolderChangeLock outer(".", "top list");
            FolderChangeLock inner(".", "sweep");
        },
        "the sweep takes brelovka.lock while this process holds it already");
}
#else
TEST_F(FolderLockTest, ALockTakenWhileOneIsHeldGoesAheadAtOnceInARelease)
{
    const std::string result = InChild([] {
        FolderChangeLock outer(".", "top list");
        const time_t start = time(nullptr);
        FolderChangeLock inner(".", "sweep");
        return std::string(outer.Held() ? "held" : "not held") + (time(nullptr) - start <= 1 ? ", at once" : ", waited");
    });
    EXPECT_EQ(result, "held, at once");
}
#endif

} // namespace
