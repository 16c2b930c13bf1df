// SPDX-License-Identifier: GPL-3.0-or-later
// The calls on files and folders that differ between systems, behind one small
// interface: FilesPosix.cpp for Linux, FilesWindows.cpp for Windows (the build
// picks one). Paths are UTF-8 with '/' between names on every system; the
// Windows side turns them into UTF-16 at each call, so a folder under a user
// name like "Štěpán" works. Failures are EInOutError, as record files raise.
//
// An open file is a small int (a descriptor; on Windows a C runtime one over
// the system's handle), so the code above keeps one type on both systems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a name is, without following a link (or, on Windows, any reparse
// point: such a name is Other, never written through or swept).
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOf(const std::string& path);
// Whether `path` is a folder, or a regular file, following links.
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);

// The names in `folder`, "." and ".." left out; none when it cannot be read.
std::vector<std::string> FolderNames(const std::string& folder);

// Makes the folder `path` (only the user may enter it); false when a name is
// there already, EInOutError for any other failure.
bool MakeFolder(const std::string& path);
void RemoveEmptyFolder(const std::string& path); // quietly does nothing on failure
// Makes `path` the current folder; EInOutError on failure.
void ChangeFolder(const std::string& path);
// The current folder ("." when it cannot be told).
std::string CurrentFolder();
// Whether `path` does not depend on the current folder.
bool IsAbsolutePath(const std::string& path);
// The path of the running program ("" when it cannot be told).
std::string ProgramPath();
// `path` as the system writes paths for its users: on Windows with
// backslashes, as its own folders are shown.
std::string ShownPath(std::string path);

// Opens an existing regular file for reading (and writing too, when
// `forWriting`); anything else (a folder, a FIFO, a device, a link on Windows)
// is refused with "File access denied" without blocking on it.
int OpenRegularFile(const std::string& path, bool forWriting);
// Refuses a target that may not be written (it stays as it was), then creates
// a new temporary file named after TemporaryTemplate(target), with the target's
// permissions where it has any; `tempPath` gets its name.
int CreateTemporaryFor(const std::string& target, std::string& tempPath);
// Reads until `size` bytes came or the file ended: the count; EInOutError on
// failure.
size_t ReadFully(int file, uint8_t* data, size_t size);
// Writes all `size` bytes: the count written, smaller when the disk took no
// more; EInOutError on failure.
size_t WriteFully(int file, const uint8_t* data, size_t size);
// The file's size in bytes, and a move back to its start; EInOutError on
// failure.
uint64_t FileSize(int file);
void Rewind(int file);
// Flushes the file's data to the disk; EInOutError on failure.
void SyncFile(int file);
// Closes the file, throwing its failure (the file is closed either way), or
// quietly.
void CloseFile(int file);
void CloseFileQuietly(int file);

// Puts the file `from` in the place of `to` in one step, replacing what was
// there (a link in its place is replaced, never written through), and makes
// the change reach the disk as far as the system allows that on its own.
void MoveOver(const std::string& from, const std::string& to);
// Removes the file `path`; one already gone counts as removed when
// `missingIsFine`. EInOutError otherwise.
void RemoveFile(const std::string& path, bool missingIsFine = false);
// Flushes a folder's entries to the disk (nothing to do where the system has
// no such thing: Windows writes a replacement through with the file).
void FlushFolder(const std::string& folder);
// Called by FlushFolder once the folder's entries are on the disk: every
// change before it is complete. In the browser the page then writes the data
// folder through to IndexedDB (DataFolderWeb.cpp); elsewhere nothing.
void FolderFlushed(const std::string& folder);
// For tests: called with the folder each time FlushFolder has flushed one.
using FolderFlushHook = void (*)(const std::string& folder);
void SetFolderFlushHook(FolderFlushHook hook);
