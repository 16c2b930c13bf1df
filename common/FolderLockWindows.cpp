// SPDX-License-Identifier: GPL-3.0-or-later
// The locks of the data folder (common/FolderLock.h) on Windows: LockFileEx on
// the file "brelovka.lock", which Windows lets go of when the handle closes or
// the process ends, however it ends. The one-copy lock and the short lock are
// two separate bytes of it. The file is opened without FILE_SHARE_DELETE, so
// nobody removes or replaces it while a lock on it is held; a reparse point in
// its place is not followed.
#include "common/FolderLock.h"

#include "common/Utf16.h"

#include <windows.h>

#include <io.h>

const char* const FolderChangeLockName = "brelovka.lock";

namespace {

FolderChangeHook changeHook = nullptr;
int waitMs = 10000;

constexpr DWORD ChangeByte = 0, OneCopyByte = 1;

HANDLE OpenLockFile(const std::string& folder)
{
    const std::wstring path = Wide(folder + "/" + FolderChangeLockName);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
        return INVALID_HANDLE_VALUE;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

bool TryLock(HANDLE file, DWORD byte)
{
    OVERLAPPED at = {};
    at.Offset = byte;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

// Waits for the lock, but not for ever: a holder that keeps it longer than any
// change lasts (a stuck process) does not stop the game; the change then goes
// ahead as it would alone.
bool WaitForLock(HANDLE file)
{
    constexpr int StepMs = 10;
    const int LongestMs = waitMs;
    for (int waited = 0; waited <= LongestMs; waited += StepMs) {
        if (TryLock(file, ChangeByte)) return true;
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return false;
        Sleep(StepMs);
    }
    return false;
}

} // namespace

void SetFolderChangeHook(FolderChangeHook hook) { changeHook = hook; }

void SetFolderChangeLockWaitMs(int ms) { waitMs = ms; }

bool LockDataFolder(const std::string& folder)
{
    HANDLE file = OpenLockFile(folder);
    if (file == INVALID_HANDLE_VALUE) return true;
    if (!TryLock(file, OneCopyByte)) {
        const bool held = GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
        CloseHandle(file);
        return !held;
    }
    return true; // the handle stays open, and the lock with it, until the process ends
}

FolderChangeLock::FolderChangeLock(const std::string& folder, const char* what)
{
    HANDLE file = OpenLockFile(folder);
    if (file == INVALID_HANDLE_VALUE) return;
    if (!WaitForLock(file)) {
        CloseHandle(file);
        return;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (fd_ < 0) {
        CloseHandle(file);
        return;
    }
    if (changeHook) changeHook(what);
}

FolderChangeLock::~FolderChangeLock()
{
    if (fd_ >= 0) _close(fd_); // closing lets go of the lock
}
