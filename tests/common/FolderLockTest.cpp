// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per data folder: the lock is held while its process lives and
// goes with it, however it ends.
#include <signal.h>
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
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"brelovka.lock"});
}

TEST_F(FolderLockTest, FolderWhereNoLockCanBeMadeIsNotLocked)
{
    ASSERT_EQ(symlink("/nowhere", "brelovka.lock"), 0);
    EXPECT_EQ(InChild([] { return std::string(LockDataFolder(".") ? "locked" : "refused"); }), "locked");
    EXPECT_EQ(InChild([] { return std::string(LockDataFolder("missing") ? "locked" : "refused"); }), "locked");
}

} // namespace
