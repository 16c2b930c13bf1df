// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Exception.h"

#include "common/Files.h"

#include <algorithm>
#include <utility>

#include <cerrno>

EInOutError::EInOutError(int errorCode, const std::string& message)
    : Exception(message),
      ErrorCode(errorCode)
{
}

namespace {

// What the system calls an error number that has no text of its own above,
// in parentheses: the same in every locale and on every system.
std::string ErrnoName(int err)
{
    static const std::pair<int, const char*> names[] = {
        {EIO, "input/output error"},
        {ENAMETOOLONG, "file name too long"},
        {ELOOP, "too many levels of symbolic links"},
        {EISDIR, "is a directory"},
        {EBUSY, "device or resource busy"},
        {ETXTBSY, "text file busy"},
        {EEXIST, "file exists"},
        {EXDEV, "on another file system"},
        {EINVAL, "invalid argument"},
        {ENODEV, "no such device"},
        {ENOMEM, "out of memory"},
        {EOVERFLOW, "value too large"},
        {EAGAIN, "resource temporarily unavailable"},
        {EOPNOTSUPP, "operation not supported"},
#ifdef ESTALE // a network file system's: none in the Windows C runtime's codes
        {ESTALE, "stale file handle"},
#endif
        {ENOTCONN, "not connected"},
        {ENOTEMPTY, "folder not empty"},
        {EMLINK, "too many links"},
        {EINTR, "interrupted"},
        {EBADF, "bad file descriptor"},
    };
    for (const auto& [number, name] : names)
        if (number == err) return std::string(" (") + name + ")";
    return "";
}

} // namespace

EInOutError InOutErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
        return EInOutError(ErrorFileNotFound, "File not found");
    case ENOTDIR:
        return EInOutError(ErrorInvalidFilename, "Invalid filename");
    case EMFILE:
    case ENFILE:
        return EInOutError(ErrorTooManyOpenFiles, "Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDeniedError();
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT // a quota: none in the Windows C runtime's codes
    case EDQUOT:
#endif
        return DiskFullError();
    case ENXIO: // a socket, or a device with nothing behind it: not a file
        return AccessDeniedError();
    default:
        return EInOutError(err, "I/O error " + std::to_string(err) + ErrnoName(err));
    }
}

EInOutError ReadBeyondEndError() { return EInOutError(ErrorReadBeyondEnd, "Read beyond end of file"); }

EInOutError DiskFullError() { return EInOutError(ErrorDiskFull, "Disk full"); }

EInOutError AccessDeniedError() { return EInOutError(ErrorAccessDenied, "File access denied"); }

namespace {

bool ContinuesACharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `text` cut to `size` bytes in its middle, where "..." stands for what was
// left out; never inside a character.
std::string CutInTheMiddle(const std::string& text, size_t size)
{
    if (text.size() <= size) return text;
    const size_t kept = size - 3;
    size_t head = kept / 2, tail = text.size() - (kept - kept / 2);
    while (head > 0 && ContinuesACharacter(text[head])) --head;
    while (tail < text.size() && ContinuesACharacter(text[tail])) ++tail;
    return text.substr(0, head) + "..." + text.substr(tail);
}

} // namespace

std::string ShortenForErrorBox(const std::string& text)
{
    if (text.size() <= ErrorBoxMaxText) return text;
    // The longest word is the path as a rule: it is cut in its middle, so its
    // start and its file name stay.
    size_t best = 0, bestSize = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        if (end - at > bestSize) best = at, bestSize = end - at;
        at = end + 1;
    }
    const size_t over = text.size() - ErrorBoxMaxText;
    std::string shorter = text;
    if (bestSize >= over + 3 + 16)
        shorter = text.substr(0, best) + CutInTheMiddle(text.substr(best, bestSize), bestSize - over) +
                  text.substr(best + bestSize);
    return CutInTheMiddle(shorter, ErrorBoxMaxText);
}

std::string ErrorBoxText(const std::string& message)
{
    const size_t lineEnd = std::min(message.find('\n'), message.size());
    if (lineEnd > 0 && static_cast<unsigned char>(message[lineEnd - 1]) > '.')
        return ShortenForErrorBox(message.substr(0, lineEnd) + "." + message.substr(lineEnd));
    return ShortenForErrorBox(message);
}

std::string MessageWithFile(const std::exception& e)
{
    const auto* known = dynamic_cast<const Exception*>(&e);
    if (!known || known->File.empty()) return e.what();
    return std::string(e.what()) + "\n" + ShownPath(known->File);
}

std::string TitleFromProgramPath(const std::string& path)
{
    std::string title = path.substr(path.rfind('/') + 1); // npos + 1 == 0
    title = title.substr(0, title.find('.'));
    for (size_t i = 0; i < title.size(); ++i) {
        char& c = title[i];
        if (i == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (i > 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return title;
}
