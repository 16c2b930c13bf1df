// SPDX-License-Identifier: GPL-3.0-or-later
// Exceptions shared by the game and the utility, and the few helpers that
// turn them into what the user sees.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Base of every exception the programs raise on purpose; what() is the exact
// message shown to the user.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The full path of the file it concerns, when known; the message itself
    // never holds it (MessageWithFile adds it).
    std::string File;
};

// A failed file operation. ErrorCode is one of the codes below or, for
// anything without a code of its own, the errno value itself.
class EInOutError : public Exception {
public:
    EInOutError(int errorCode, const std::string& message);
    int ErrorCode;
};

// The codes of the failures that have their own message.
constexpr int ErrorFileNotFound = 2;
constexpr int ErrorInvalidFilename = 3;
constexpr int ErrorTooManyOpenFiles = 4;
constexpr int ErrorAccessDenied = 5;
constexpr int ErrorReadBeyondEnd = 100;
constexpr int ErrorDiskFull = 101;

// ENOENT -> "File not found", ENOTDIR -> "Invalid filename",
// EMFILE/ENFILE -> "Too many open files", EACCES/EPERM/EROFS -> "File access
// denied", ENOSPC/EFBIG/EDQUOT -> "Disk full", anything else -> "I/O error n".
EInOutError InOutErrorFromErrno(int err);
EInOutError ReadBeyondEndError(); // a record read came back short
EInOutError DiskFullError();      // a record write came back short
EInOutError AccessDeniedError();  // not a file that may be read or written

// The text of an error box: the message with a full stop added when the last
// byte of its first line sorts after '.' (letters, digits); a first line
// ending in '.', ')', '!' or another byte up to '.' is shown as it is, and so
// is an empty one. Further lines follow as they are. A text longer than the
// window system can show is shortened (ShortenForErrorBox).
std::string ErrorBoxText(const std::string& message);

// What a box says of `e`: its message and, for an Exception whose file is
// known, the file's full path on a line of its own.
std::string MessageWithFile(const std::exception& e);

// The longest text an error box shows, in bytes.
constexpr size_t ErrorBoxMaxText = 120; // about 1100 pixels in either program
// `text` when it is at most ErrorBoxMaxText bytes long; else its longest word
// (the path, as a rule) cut in its middle to "...", and the whole cut in its
// middle should that not be enough. Never empty for a text that is not.
std::string ShortenForErrorBox(const std::string& text);

// The program's title from its path: the file name up to its first '.', with
// the first letter upper case and the rest lower case ("/x/CISTOMAT.EXE" ->
// "Cistomat"). Only ASCII letters change case, whatever the locale.
std::string TitleFromProgramPath(const std::string& path);
