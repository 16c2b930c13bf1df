// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/RecordFile.h"

#include "common/Files.h"

#include <cstring>

// The folder holding `path`, for flushing it after a rename.
std::string FolderOf(const std::string& path)
{
    // "a.dat" gives ".", "/a.dat" gives "/" rather than an empty name, and "x/a.dat" gives "x".
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FullPath(const std::string& path)
{
    if (IsAbsolutePath(path)) return path;
    const std::string folder = CurrentFolder();
    const std::string name = path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
    // When the current folder comes back empty, the name is returned as it is; a folder that
    // already ends in a slash gets no second one.
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

namespace {

const char TemporaryMark[] = ".brelovka-tmp-";
// sizeof counts the closing nul, which is no part of the name.
constexpr size_t MarkLength = sizeof TemporaryMark - 1;
constexpr size_t RandomLength = 6; // mkstemp's XXXXXX

ReplaceHook replaceHook = nullptr;

// Runs one step on the record file `path`; a failure it raises names the file.
template <class Step>
void NamingFile(const std::string& path, Step&& step)
{
    try {
        step();
    } catch (EInOutError& e) {
        // The exception is caught by reference and rethrown as the same object, so the name set
        // here travels on. A name already present is kept.
        if (e.File.empty()) e.File = FullPath(path);
        throw;
    }
}

} // namespace

// "saves/a.dat" gives "saves/.a.dat.brelovka-tmp-XXXXXX": the temporary lies in its target's
// folder, so the later move does not cross file systems.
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
    // The tail is 14 + 6 = 20 characters, so the shortest name has 22: the dot, one character of
    // target and the tail. This also keeps the subtraction below from wrapping around.
    if (name.size() < 2 + tail || name[0] != '.') return false;
    // Measured from the end, so a target that contains the mark itself is still split correctly.
    // ".a.dat.brelovka-tmp-Ab12Cd" has 26 characters, which leaves 5 for "a.dat".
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

// ---- RememberedFailure ----

void RememberedFailure::Remember(const EInOutError& error)
{
    // The first failure is the one kept; later ones do not replace it.
    if (failure_) return;
    failure_ = error;
    pending_ = true;
}

// Reports a failure once. failure_ itself stays set, so reading or writing remains stopped and
// ThrowIfFailed still throws.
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
    NamingFile(path_, [&] { fd_ = OpenRegularFile(path_, true); });
}

RecordReader::~RecordReader()
{
    if (fd_ >= 0) CloseFileQuietly(fd_);
}

// Failures are not thrown here but remembered until Test. The record goes through buffer_, so the
// caller's bytes stay unchanged unless a whole record was read. Reading at the very end of the
// file counts as a failure too.
bool RecordReader::Read(uint8_t* record)
{
    if (failure_.Failed()) return false;
    size_t n;
    try {
        n = ReadFully(fd_, buffer_.data(), recordSize_);
    } catch (const EInOutError& e) {
        failure_.Remember(e);
        return false;
    }
    if (n < recordSize_) {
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
    // Cleared before closing, so that if CloseFile throws, the destructor does not close the same
    // descriptor again.
    fd_ = -1;
    NamingFile(path_, [&] { CloseFile(fd); });
}

// ---- RecordWriter ----

RecordWriter::RecordWriter(const std::string& path, size_t recordSize)
    : path_(path),
      recordSize_(recordSize)
{
    NamingFile(path_, [&] { Open(); });
}

void RecordWriter::Open() { fd_ = CreateTemporaryFor(path_, tempPath_); }

RecordWriter::~RecordWriter()
{
    if (fd_ >= 0) CloseFileQuietly(fd_);
    // Without a commit the temporary is removed and the target stays as it was. A failed removal
    // is swallowed, because an exception leaving a destructor would end the program.
    if (!committed_ && !tempPath_.empty()) {
        try {
            RemoveFile(tempPath_);
        } catch (const EInOutError&) {
        }
    }
}

bool RecordWriter::Write(const uint8_t* record)
{
    if (failure_.Failed()) return false;
    size_t n;
    try {
        n = WriteFully(fd_, record, recordSize_);
    } catch (const EInOutError& e) {
        failure_.Remember(e);
        return false;
    }
    // A short write without an error is taken as a full disk. After any failure further calls
    // write nothing, so no record can follow a gap.
    if (n < recordSize_) {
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
    // Throws even when Test has already reported the failure, so an incomplete file never reaches
    // the rename in Commit.
    failure_.ThrowIfFailed();
    // The data is synced before the rename; otherwise a crash could leave the target's name on
    // contents that never reached the disk.
    SyncFile(fd_);
    int fd = fd_;
    fd_ = -1;
    CloseFile(fd);
    finished_ = true;
}

void RecordWriter::Commit()
{
    if (committed_) return;
    Finish();
    NamingFile(path_, [&] {
        if (replaceHook) replaceHook(path_, false);
        MoveOver(tempPath_, path_);
        // Set as soon as the move succeeds, before the hook and the flush: the temporary's name is
        // gone by then, and the destructor must not try to remove it if one of them throws.
        committed_ = true;
        if (replaceHook) replaceHook(path_, true);
        FlushFolder(FolderOf(path_));
    });
}

void SetReplaceHook(ReplaceHook hook) { replaceHook = hook; }

// The hook is called with false before the removal and true after it, as in Commit; when the
// removal throws, the second call does not happen.
void RemoveOwnFile(const std::string& path)
{
    NamingFile(path, [&] {
        if (replaceHook) replaceHook(path, false);
        RemoveFile(path, true);
        if (replaceHook) replaceHook(path, true);
    });
}
