// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

// The folder holding `path`, for flushing it after a rename.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {

const char TemporaryMark[] = ".brelovka-tmp-";
constexpr size_t MarkLength = sizeof TemporaryMark - 1;
constexpr size_t RandomLength = 6; // mkstemp's XXXXXX

ReplaceHook replaceHook = nullptr;

} // namespace

std::string TemporaryTemplate(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, base) + "." + path.substr(base) + TemporaryMark + std::string(RandomLength, 'X');
}

bool IsTemporaryName(const std::string& name, const std::string& target)
{
    // "." <target> ".brelovka-tmp-" <six letters or digits>, <target> not empty
    const size_t tail = MarkLength + RandomLength;
    if (name.size() < 2 + tail || name[0] != '.') return false;
    const size_t targetLength = name.size() - 1 - tail;
    if (name.compare(1 + targetLength, MarkLength, TemporaryMark) != 0) return false;
    if (!target.empty() && (targetLength != target.size() || name.compare(1, targetLength, target) != 0)) return false;
    if (name.find('/') != std::string::npos) return false;
    for (size_t i = name.size() - RandomLength; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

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

// Reads until `size` bytes came or the file ended; returns the count, or -1.
ssize_t ReadFully(int fd, uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// Writes all `size` bytes; returns the count written, smaller when the disk
// took no more, or -1 with errno set.
ssize_t WriteFully(int fd, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// close() that reports its failure; the descriptor is gone either way.
void CloseOrThrow(int fd)
{
    if (close(fd) != 0 && errno != EINTR) throw InOutErrorFromErrno(errno);
}

// Opens a record file that must be a regular file. Anything else (a folder, a
// FIFO, a device, a socket) is refused with "File access denied" before it is
// opened, where possible, and again after opening, without blocking on a FIFO.
int OpenRegular(const std::string& path, int flags)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw AccessDeniedError();
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

// The full path of `path`, relative to the working folder.
std::string FullPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    const std::string folder = here;
    const std::string name = path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Runs one step on the record file `path`; a failure it raises names the file.
template <class Step>
void NamingFile(const std::string& path, Step&& step)
{
    try {
        step();
    } catch (EInOutError& e) {
        if (e.File.empty()) e.File = FullPath(path);
        throw;
    }
}

} // namespace

void FlushFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw InOutErrorFromErrno(errno);
    // Some file systems cannot flush a folder at all (EINVAL); nothing to do then.
    int err = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    close(fd);
    if (err != 0) throw InOutErrorFromErrno(err);
}

// ---- RememberedFailure ----

void RememberedFailure::Remember(const EInOutError& error)
{
    if (failure_) return;
    failure_ = error;
    pending_ = true;
}

void RememberedFailure::ThrowPending()
{
    if (!pending_) return;
    pending_ = false;
    throw *failure_;
}

void RememberedFailure::ThrowIfFailed() const
{
    if (failure_) throw *failure_;
}

// ---- RecordReader ----

RecordReader::RecordReader(const std::string& path, size_t recordSize)
    : path_(path),
      recordSize_(recordSize),
      buffer_(recordSize)
{
    NamingFile(path_, [&] { fd_ = OpenRegular(path_, O_RDWR); });
}

RecordReader::~RecordReader()
{
    if (fd_ >= 0) close(fd_);
}

bool RecordReader::Read(uint8_t* record)
{
    if (failure_.Failed()) return false;
    ssize_t n = ReadFully(fd_, buffer_.data(), recordSize_);
    if (n < 0) {
        failure_.Remember(InOutErrorFromErrno(errno));
        return false;
    }
    if (static_cast<size_t>(n) < recordSize_) {
        failure_.Remember(ReadBeyondEndError());
        return false;
    }
    std::memcpy(record, buffer_.data(), recordSize_);
    return true;
}

void RecordReader::Test()
{
    NamingFile(path_, [&] { failure_.ThrowPending(); });
}

void RecordReader::Close()
{
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    NamingFile(path_, [&] { CloseOrThrow(fd); });
}

// ---- RecordWriter ----

RecordWriter::RecordWriter(const std::string& path, size_t recordSize)
    : path_(path),
      recordSize_(recordSize)
{
    NamingFile(path_, [&] { Open(); });
}

void RecordWriter::Open()
{
    const std::string& path = path_;
    // Ask for write access to the target itself first, without truncating it:
    // a file the user may not write is refused before anything is written.
    // Only a regular file (or none) may be replaced.
    mode_t mode;
    int target = -1;
    try {
        target = OpenRegular(path, O_WRONLY);
    } catch (const EInOutError& e) {
        if (e.ErrorCode != ErrorFileNotFound) throw;
    }
    if (target >= 0) {
        struct stat info;
        int err = fstat(target, &info) != 0 ? errno : 0;
        close(target);
        if (err != 0) throw InOutErrorFromErrno(err);
        mode = info.st_mode & 0777;
    } else {
        mode = 0666 & ~CurrentUmask();
    }

    std::string name = TemporaryTemplate(path);
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) throw InOutErrorFromErrno(errno);
    tempPath_ = name;
    if (fchmod(fd_, mode) != 0) {
        int err = errno;
        close(fd_);
        unlink(tempPath_.c_str());
        throw InOutErrorFromErrno(err);
    }
}

RecordWriter::~RecordWriter()
{
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(tempPath_.c_str());
}

bool RecordWriter::Write(const uint8_t* record)
{
    if (failure_.Failed()) return false;
    ssize_t n = WriteFully(fd_, record, recordSize_);
    if (n < 0) {
        failure_.Remember(InOutErrorFromErrno(errno));
        return false;
    }
    if (static_cast<size_t>(n) < recordSize_) {
        failure_.Remember(DiskFullError());
        return false;
    }
    return true;
}

void RecordWriter::Test()
{
    NamingFile(path_, [&] { failure_.ThrowPending(); });
}

void RecordWriter::Finish()
{
    if (finished_) return;
    NamingFile(path_, [&] { FinishFile(); });
}

void RecordWriter::FinishFile()
{
    failure_.ThrowIfFailed();
    if (fdatasync(fd_) != 0) throw InOutErrorFromErrno(errno);
    int fd = fd_;
    fd_ = -1;
    CloseOrThrow(fd);
    finished_ = true;
}

void SetReplaceHook(ReplaceHook hook) { replaceHook = hook; }

void RecordWriter::Commit()
{
    if (committed_) return;
    Finish();
    NamingFile(path_, [&] {
        if (replaceHook) replaceHook(path_, false);
        if (rename(tempPath_.c_str(), path_.c_str()) != 0) throw InOutErrorFromErrno(errno);
        committed_ = true;
        if (replaceHook) replaceHook(path_, true);
        FlushFolder(FolderOf(path_));
    });
}
