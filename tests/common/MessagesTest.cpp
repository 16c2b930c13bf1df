// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>

#include "common/Exception.h"

namespace {

TEST(InOutErrorFromErrno, MapsErrnoToCodeAndMessage)
{
    struct Case {
        int err;
        int code;
        const char* message;
    } cases[] = {
        {ENOENT, 2, "File not found"},      {ENOTDIR, 3, "Invalid filename"},  {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"}, {EACCES, 5, "File access denied"}, {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},   {ENOSPC, 101, "Disk full"},        {EFBIG, 101, "Disk full"},
        {EDQUOT, 101, "Disk full"},         {EISDIR, 21, "I/O error 21"},      {EIO, 5, "I/O error 5"},
        {ENAMETOOLONG, 36, "I/O error 36"},
    };
    for (const Case& c : cases) {
        EInOutError error = InOutErrorFromErrno(c.err);
        EXPECT_EQ(error.ErrorCode, c.code) << "errno " << c.err;
        EXPECT_STREQ(error.what(), c.message) << "errno " << c.err;
    }
}

TEST(InOutErrorFromErrno, IsCaughtAsTheProgramsOwnException)
{
    try {
        throw InOutErrorFromErrno(ENOENT);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterBytesThatSortAfterIt)
{
    struct Case {
        std::string message, shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"I/O error 21", "I/O error 21."}, // '1' sorts after '.'
        {"List index out of bounds (25)", "List index out of bounds (25)"},
        {"Disk full.", "Disk full."},
        {"Stop!", "Stop!"},
        {"a-", "a-"},
        {"a/", "a/."}, // '/' is the byte right after '.'
        {"", ""},
        {".", "."},
        {"Zuvez\xC3\xA1", "Zuvez\xC3\xA1."}, // a UTF-8 letter: high bytes sort after '.' too
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << '"' << c.message << '"';
}

TEST(TitleFromProgramPath, NameBeforeTheFirstDotInTitleCase)
{
    struct Case {
        std::string path, title;
    } cases[] = {
        {"/usr/bin/brelovka", "Brelovka"},
        {"CISTOMAT.EXE", "Cistomat"},
        {"./build/resetter/cistomat", "Cistomat"},
        {"/opt/my.games/brelovka.tar.gz", "Brelovka"}, // dots in folders do not count
        {"bReLoVkA", "Brelovka"},
        {"2048game", "2048game"},
        {"/usr/bin/", ""},
        {".hidden", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleFromProgramPath(c.path), c.title) << '"' << c.path << '"';
}

} // namespace
