// SPDX-License-Identifier: GPL-3.0-or-later
// Files made of fixed-size records, in the way the game and the utility keep
// their data.
//
// Reading opens an existing file for reading and writing, so a missing or
// read-only file is refused even when only reading. Reads and writes never
// throw: they remember the first failure, which Test() then throws, so a loop
// over records looks like "Read(record); Test();".
//
// Writing never touches the old file until the new one is complete: records go
// to a temporary file next to the target, which replaces the target by rename
// on Commit() (or together with others, common/IntentRecord.h), so a link in
// the target's place is replaced, never written through. Reading and writing
// take regular files only: a folder, FIFO, device or socket is refused with
// "File access denied" without blocking. Whatever fails before, the old file
// stays as it was and the temporary file is removed.
//
// Every failure names its file (EInOutError::File, the full path).
//
// A temporary carries a mark that no file of a player has: that of
// "<folder>/<name>" is "<folder>/.<name>.brelovka-tmp-" and six letters or
// digits, so a sweep of leftovers can tell it from a player's "<name>.backup".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/Exception.h"

// The first failure of a series of reads or writes.
class RememberedFailure {
public:
    bool Failed() const { return failure_.has_value(); }
    void Remember(const EInOutError& error); // keeps only the first one
    void ThrowPending();                     // throws it once, if not thrown yet
    void ThrowIfFailed() const;              // throws it, however often asked

private:
    std::optional<EInOutError> failure_;
    bool pending_ = false;
};

class RecordReader {
public:
    // Opens the existing file `path`; throws EInOutError.
    RecordReader(const std::string& path, size_t recordSize);
    ~RecordReader(); // closes quietly if still open
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Reads one whole record into `record`. On a short read or an error it
    // leaves `record` as it was, remembers the failure and returns false; after
    // a failure, further reads do nothing and return false.
    bool Read(uint8_t* record);
    void Test();  // throws the first failure of Read, once
    void Close(); // throws if closing fails; closing again does nothing

private:
    std::string path_;
    int fd_ = -1;
    size_t recordSize_;
    std::vector<uint8_t> buffer_;
    RememberedFailure failure_;
};

class RecordWriter {
public:
    // Refuses a target that may not be written (it stays as it was), then
    // creates the temporary file; throws EInOutError.
    RecordWriter(const std::string& path, size_t recordSize);
    ~RecordWriter(); // removes the temporary file unless committed
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Appends one record. On failure ("Disk full" for a short write) it
    // remembers the failure and returns false; after a failure, further writes
    // do nothing and return false.
    bool Write(const uint8_t* record);
    void Test(); // throws the first failure of Write, once

    // Flushes the temporary file to the disk and closes it. Throws the failure
    // of any earlier Write, even one already thrown by Test(), since the file is
    // then incomplete. Finishing again does nothing.
    void Finish();

    // Finishes if not yet done, replaces the target with the new file and
    // flushes the folder. Committing again does nothing. Should only the flush
    // of the folder fail, the target has already been replaced when it throws.
    void Commit();

    const std::string& Path() const { return path_; }
    const std::string& TempPath() const { return tempPath_; }

private:
    friend void CommitTogether(const std::string& intentPath, std::initializer_list<RecordWriter*> writers);
    void Open();       // the constructor's work
    void FinishFile(); // Finish's work

    std::string path_;
    std::string tempPath_;
    size_t recordSize_;
    int fd_ = -1;
    bool finished_ = false;
    bool committed_ = false;
    RememberedFailure failure_;
};

// The template (mkstemp's) of the names of the temporaries of `path`.
std::string TemporaryTemplate(const std::string& path);
// Whether the bare name `name` is one of the temporaries of the bare name
// `target`, or of any name when `target` is empty.
bool IsTemporaryName(const std::string& name, const std::string& target = "");

// Removes a file that the programs made themselves (one already gone counts
// as removed), the way a file is replaced, with the hook below around it.
// Throws EInOutError naming the file.
void RemoveOwnFile(const std::string& path);

// For tests: called with the target's path just before a committed file
// replaces it, or RemoveOwnFile removes it (`replaced` false), and just after
// (true), so that a child process can die exactly there.
using ReplaceHook = void (*)(const std::string& path, bool replaced);
void SetReplaceHook(ReplaceHook hook);

// The folder holding `path` ("." for a bare name).
std::string FolderOf(const std::string& path);
// The full path of `path`, relative to the working folder.
std::string FullPath(const std::string& path);
