// SPDX-License-Identifier: GPL-3.0-or-later
// Locks of the data folder.
//
// One copy of the game per folder: the kernel's lock on the folder itself,
// held for as long as the game runs. A player cannot delete a folder that holds
// files, so the lock cannot be lost while the game runs.
//
// Short changes that the game and cistomat both make (the top list at a game's
// end, cistomat's reset, filling in a new folder, the sweep of temporaries at
// start) each hold the kernel's lock on the file "brelovka.lock" while they
// last, so neither overwrites the other's change nor removes the other's
// temporary. A lock taken on a file that was replaced or deleted meanwhile is
// let go and taken again on the file now there.
#pragma once

#include <string>

// Takes the one-copy lock of `folder` for as long as the process lives; the
// kernel lets go of it when the process ends, however it ends. False only when
// another process holds it; a folder that cannot be opened is not locked.
bool LockDataFolder(const std::string& folder);

// The short lock of the folder `folder`, held from construction to destruction;
// waits for another holder to finish, up to 10 s (FolderChangeLockWaitMs). A folder where the lock file
// cannot be made or opened (read-only, something else than a file in its
// place), or a holder that keeps it longer, leaves the change unlocked: it goes
// ahead as it would alone, and after a wait that ran out stderr says so in one
// line. A lock taken must be kept in a variable for the change it covers: a
// discarded temporary does not compile. One change at a time in a process: a
// lock taken while another is held is a mistake that the checking builds (a
// debug or sanitizer build) stop with abort(); elsewhere it goes ahead under
// the lock already held.
class FolderChangeLock {
public:
    [[nodiscard]] explicit FolderChangeLock(const std::string& folder = ".", const char* what = "change");
    ~FolderChangeLock();
    FolderChangeLock(const FolderChangeLock&) = delete;
    FolderChangeLock& operator=(const FolderChangeLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    bool counted_ = false; // counts as the change under way in this process
};

// Set by a program's handling of end signals (platform/EndSignals.h): called
// with true as a wait for another holder of the lock begins, and with false as
// it ends, so that an end signal meanwhile ends the program at once.
using LockWaitHook = void (*)(bool begins);
void SetLockWaitHook(LockWaitHook hook);

extern const char* const FolderChangeLockName; // "brelovka.lock"

// How long a change waits for another holder of the short lock before it goes
// ahead without it: 10000 ms. The programs keep it; tests shorten it.
void SetFolderChangeLockWaitMs(int ms);

// For tests only (the programs never set it): called with the name given to
// each FolderChangeLock (`what`) just after it is taken, so that a test can
// hold one side of two overlapping changes for as long as it likes.
using FolderChangeHook = void (*)(const char* what);
void SetFolderChangeHook(FolderChangeHook hook);
