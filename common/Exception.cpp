// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Exception.h"

#include <cerrno>

EInOutError::EInOutError(int errorCode, const std::string& message)
    : Exception(message),
      ErrorCode(errorCode)
{
}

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
    case EDQUOT:
        return DiskFullError();
    default:
        return EInOutError(err, "I/O error " + std::to_string(err));
    }
}

EInOutError ReadBeyondEndError() { return EInOutError(ErrorReadBeyondEnd, "Read beyond end of file"); }

EInOutError DiskFullError() { return EInOutError(ErrorDiskFull, "Disk full"); }

EInOutError AccessDeniedError() { return EInOutError(ErrorAccessDenied, "File access denied"); }

std::string ErrorBoxText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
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
