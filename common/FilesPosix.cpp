// SPDX-License-Identifier: GPL-3.0-or-later
// The calls on files and folders (common/Files.h) on Linux: POSIX and /proc.
#include "common/Files.h"

#include "common/Exception.h"
#include "common/RecordFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// The process umask. /proc tells it without changing it; the fallback briefly
// sets it, which another thread creating a file at that moment could notice.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

FileKind KindOf(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return FileKind::Missing;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    return S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool MakeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0) return true;
    if (errno == EEXIST) return false;
    throw InOutErrorFromErrno(errno);
}

void RemoveEmptyFolder(const std::string& path) { rmdir(path.c_str()); }

void ChangeFolder(const std::string& path)
{
    if (chdir(path.c_str()) != 0) throw InOutErrorFromErrno(errno);
}

std::string CurrentFolder()
{
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string ShownPath(std::string path) { return path; }

std::string ProgramPath()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    return n > 0 ? std::string(exe, size_t(n)) : "";
}

// A record file must be a regular file. Anything else (a folder, a FIFO, a
// device, a socket) is refused with "File access denied" before it is opened,
// where possible, and again after opening, without blocking on a FIFO.
int OpenRegularFile(const std::string& path, bool forWriting)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw AccessDeniedError();
    int fd = open(path.c_str(), (forWriting ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A folder (EISDIR), a FIFO without a reader or a socket (ENXIO) that
        // came in place of the file between the two looks.
        if (errno == EISDIR || errno == ENXIO) throw AccessDeniedError();
        throw InOutErrorFromErrno(errno);
    }
    int err = fstat(fd, &info) != 0 ? errno : 0;
    if (err != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        if (err != 0) throw InOutErrorFromErrno(err);
        throw AccessDeniedError();
    }
    return fd;
}

int CreateTemporaryFor(const std::string& target, std::string& tempPath)
{
    // Ask for write access to the target itself first, without truncating it:
    // a file the user may not write is refused before anything is written.
    // Only a regular file (or none) may be replaced.
    mode_t mode;
    int fd = -1;
    try {
        fd = OpenRegularFile(target, true);
    } catch (const EInOutError& e) {
        if (e.ErrorCode != ErrorFileNotFound) throw;
    }
    if (fd >= 0) {
        struct stat info;
        int err = fstat(fd, &info) != 0 ? errno : 0;
        close(fd);
        if (err != 0) throw InOutErrorFromErrno(err);
        mode = info.st_mode & 0777;
    } else {
        mode = 0666 & ~CurrentUmask();
    }

    std::string name = TemporaryTemplate(target);
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw InOutErrorFromErrno(errno);
    if (fchmod(fd, mode) != 0) {
        int err = errno;
        close(fd);
        unlink(name.c_str());
        throw InOutErrorFromErrno(err);
    }
    tempPath = name;
    return fd;
}

size_t ReadFully(int fd, uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw InOutErrorFromErrno(errno);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t WriteFully(int fd, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw InOutErrorFromErrno(errno);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

uint64_t FileSize(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0) throw InOutErrorFromErrno(errno);
    return uint64_t(info.st_size);
}

void Rewind(int fd)
{
    if (lseek(fd, 0, SEEK_SET) != 0) throw InOutErrorFromErrno(errno);
}

void SyncFile(int fd)
{
    if (fdatasync(fd) != 0) throw InOutErrorFromErrno(errno);
}

// close() that reports its failure; the descriptor is gone either way.
void CloseFile(int fd)
{
    if (close(fd) != 0 && errno != EINTR) throw InOutErrorFromErrno(errno);
}

void CloseFileQuietly(int fd) { close(fd); }

void MoveOver(const std::string& from, const std::string& to)
{
    if (rename(from.c_str(), to.c_str()) != 0) throw InOutErrorFromErrno(errno);
}

void RemoveFile(const std::string& path, bool missingIsFine)
{
    if (unlink(path.c_str()) != 0 && !(missingIsFine && errno == ENOENT)) throw InOutErrorFromErrno(errno);
}

namespace {
FolderFlushHook flushHook = nullptr;
} // namespace

void SetFolderFlushHook(FolderFlushHook hook) { flushHook = hook; }

void FlushFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw InOutErrorFromErrno(errno);
    // Some file systems cannot flush a folder at all (EINVAL); nothing to do then.
    int err = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    close(fd);
    if (err != 0) throw InOutErrorFromErrno(err);
    if (flushHook) flushHook(folder);
    FolderFlushed(folder);
}
