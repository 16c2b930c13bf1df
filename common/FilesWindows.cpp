// SPDX-License-Identifier: GPL-3.0-or-later
// The calls on files and folders (common/Files.h) on Windows: the wide-char
// calls of the Windows API, every path turned from UTF-8 into UTF-16 on the
// way in and back on the way out ('\' becomes '/'). A replacement is a
// complete temporary file, flushed with FlushFileBuffers and moved into place
// with MoveFileExW (replace, write through). A name that is a reparse point
// (a symbolic link, a junction) is never opened as a record file; the move
// replaces the name itself, so another name of the old file (a hard link) or
// what a reparse point leads to keeps the old contents, as on Linux.
#include "common/Files.h"

#include "common/Exception.h"
#include "common/RecordFile.h"
#include "common/Utf16.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace {

// The failure of the last Windows call as EInOutError, through the errno code
// of the same meaning.
EInOutError LastError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return InOutErrorFromErrno(ENOENT);
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_PATHNAME:
        return InOutErrorFromErrno(ENOTDIR);
    case ERROR_TOO_MANY_OPEN_FILES:
        return InOutErrorFromErrno(EMFILE);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return InOutErrorFromErrno(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return InOutErrorFromErrno(ENOSPC);
    default:
        return InOutErrorFromErrno(EIO);
    }
}

HANDLE Handle(int file) { return reinterpret_cast<HANDLE>(_get_osfhandle(file)); }

// A C runtime descriptor over `handle`, which it then owns.
int Descriptor(HANDLE handle)
{
    const int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (file < 0) {
        CloseHandle(handle);
        throw InOutErrorFromErrno(EMFILE);
    }
    return file;
}

// Opens `path` without following a reparse point; only a regular file passes.
HANDLE OpenRegular(const std::string& path, DWORD access)
{
    const DWORD before = GetFileAttributesW(Wide(path).c_str());
    if (before != INVALID_FILE_ATTRIBUTES &&
        (before & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
        throw AccessDeniedError();
    // Windows refuses to write a read-only file; said here too, as Wine run
    // by root would let it pass.
    if (before != INVALID_FILE_ATTRIBUTES && (before & FILE_ATTRIBUTE_READONLY) && (access & GENERIC_WRITE))
        throw AccessDeniedError();
    HANDLE handle = CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw LastError();
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info);
    const bool regular = known && GetFileType(handle) == FILE_TYPE_DISK &&
                         !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (!regular) {
        const EInOutError error = known ? AccessDeniedError() : LastError();
        CloseHandle(handle);
        throw error;
    }
    return handle;
}

} // namespace

FileKind KindOf(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) return FileKind::Other;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const std::string& path)
{
    // The attributes of what a reparse point leads to, as stat() follows a link.
    HANDLE handle = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool regular = GetFileInformationByHandle(handle, &info) && GetFileType(handle) == FILE_TYPE_DISK &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(handle);
    return regular;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Narrow(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool MakeFolder(const std::string& path)
{
    // The folder inherits the access of its parent: under the user's profile,
    // only the user's.
    if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
    throw LastError();
}

void RemoveEmptyFolder(const std::string& path) { RemoveDirectoryW(Wide(path).c_str()); }

void ChangeFolder(const std::string& path)
{
    if (!SetCurrentDirectoryW(Wide(path).c_str())) throw LastError();
}

std::string CurrentFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(size, L'\0');
    const DWORD got = size ? GetCurrentDirectoryW(size, buffer.data()) : 0;
    if (got == 0 || got >= size) return ".";
    buffer.resize(got);
    return Narrow(buffer);
}

bool IsAbsolutePath(const std::string& path)
{
    // "C:/...", "C:\...", and "//server/share" or "\\server\share".
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\')) return true;
    return path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\');
}

std::string ShownPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (got == 0) return "";
        if (got < path.size()) {
            path.resize(got);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

int OpenRegularFile(const std::string& path, bool forWriting)
{
    const DWORD access = GENERIC_READ | (forWriting ? GENERIC_WRITE : 0);
    return Descriptor(OpenRegular(path, access));
}

int CreateTemporaryFor(const std::string& target, std::string& tempPath)
{
    // Write access to the target itself first, without truncating it: a
    // read-only file is refused before anything is written. Only a regular
    // file (or none) may be replaced.
    try {
        CloseHandle(OpenRegular(target, GENERIC_READ | GENERIC_WRITE));
    } catch (const EInOutError& e) {
        if (e.ErrorCode != ErrorFileNotFound) throw;
    }

    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}() ^ GetCurrentProcessId()};
    const std::string pattern = TemporaryTemplate(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        for (size_t i = name.size() - 6; i < name.size(); ++i) name[i] = letters[random() % (sizeof letters - 1)];
        HANDLE handle = CreateFileW(Wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            throw LastError();
        }
        tempPath = name;
        return Descriptor(handle);
    }
    throw InOutErrorFromErrno(EEXIST);
}

size_t ReadFully(int file, uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        const DWORD ask = DWORD(std::min<size_t>(size - done, 1u << 30));
        if (!::ReadFile(Handle(file), data + done, ask, &n, nullptr)) throw LastError();
        if (n == 0) break;
        done += n;
    }
    return done;
}

size_t WriteFully(int file, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        const DWORD ask = DWORD(std::min<size_t>(size - done, 1u << 30));
        if (!::WriteFile(Handle(file), data + done, ask, &n, nullptr)) {
            const DWORD code = GetLastError();
            if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) break;
            throw LastError();
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

uint64_t FileSize(int file)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(Handle(file), &size)) throw LastError();
    return uint64_t(size.QuadPart);
}

void Rewind(int file)
{
    if (_lseeki64(file, 0, SEEK_SET) != 0) throw InOutErrorFromErrno(EIO);
}

void SyncFile(int file)
{
    if (!FlushFileBuffers(Handle(file))) throw LastError();
}

void CloseFile(int file)
{
    if (_close(file) != 0) throw InOutErrorFromErrno(EIO);
}

void CloseFileQuietly(int file) { _close(file); }

void MoveOver(const std::string& from, const std::string& to)
{
    if (!MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw LastError();
}

void RemoveFile(const std::string& path, bool missingIsFine)
{
    if (DeleteFileW(Wide(path).c_str())) return;
    const DWORD code = GetLastError();
    if (missingIsFine && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) return;
    throw LastError();
}

namespace {
FolderFlushHook flushHook = nullptr;
} // namespace

void SetFolderFlushHook(FolderFlushHook hook) { flushHook = hook; }

void FlushFolder(const std::string& folder)
{
    if (flushHook) flushHook(folder);
}
