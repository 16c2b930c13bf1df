// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

const char* const FolderChangeLockName = "brelovka.lock";

namespace {

FolderChangeHook changeHook = nullptr;
LockWaitHook waitHook = nullptr;
int waitMs = 10000;
int changesUnderWay = 0; // FolderChangeLocks alive in this process

#if !defined(NDEBUG) || defined(BRELOVKA_CHECKS)
constexpr bool kRefuseNesting = true;
#else
constexpr bool kRefuseNesting = false;
#endif

int Flock(int fd, int operation)
{
    int result;
    do result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Waits for the lock of `fd`, but not for ever: a holder that keeps it longer
// than any change lasts (a stuck process) does not stop the game; the change
// then goes ahead as it would alone, and stderr says so.
bool WaitForLock(int fd, const char* what)
{
    if (Flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    constexpr int StepMs = 10;
    const int LongestMs = waitMs;
    if (waitHook) waitHook(true);
    bool taken = false, failed = false;
    for (int waited = 0; waited < LongestMs && !taken && !failed; waited += StepMs) {
        usleep(StepMs * 1000);
        taken = Flock(fd, LOCK_EX | LOCK_NB) == 0;
        failed = !taken && errno != EWOULDBLOCK;
    }
    if (waitHook) waitHook(false);
    if (!taken && !failed)
        std::fprintf(stderr, "%s: %s was held by another process for %g s; the %s goes ahead without it\n",
                     program_invocation_short_name, FolderChangeLockName, LongestMs / 1000.0, what);
    return taken;
}

} // namespace

void SetFolderChangeHook(FolderChangeHook hook) { changeHook = hook; }

void SetFolderChangeLockWaitMs(int ms) { waitMs = ms; }

void SetLockWaitHook(LockWaitHook hook) { waitHook = hook; }

bool LockDataFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return !held;
    }
    return true; // the descriptor stays open, and the lock with it, until the process ends
}

FolderChangeLock::FolderChangeLock(const std::string& folder, const char* what)
{
    if (changesUnderWay > 0) {
        if (kRefuseNesting) {
            std::fprintf(stderr, "%s: the %s takes %s while this process holds it already\n",
                         program_invocation_short_name, what, FolderChangeLockName);
            std::abort();
        }
        return; // covered by the change under way
    }
    ++changesUnderWay;
    counted_ = true;
    const std::string path = folder + "/" + FolderChangeLockName;
    for (;;) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) return;
        struct stat held, now;
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || !WaitForLock(fd, what)) {
            close(fd);
            return;
        }
        // The file locked must still be the one of that name, or the next
        // taker would lock another one.
        if (lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
            fd_ = fd;
            break;
        }
        close(fd);
    }
    if (changeHook) changeHook(what);
}

FolderChangeLock::~FolderChangeLock()
{
    if (fd_ >= 0) close(fd_); // closing lets go of the lock
    if (counted_) --changesUnderWay;
}
