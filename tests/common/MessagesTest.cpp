// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "common/Exception.h"

namespace {

TEST(InOutErrorFromErrno, MapsErrnoToCodeAndMessage)
{
    // Several errno values share one code and message: EACCES, EPERM and EROFS all give 5. A
    // number without an entry of its own is kept as the code, with its name in brackets, or bare
    // when there is no name for it, as with EHWPOISON. So EIO, which is 5 on Linux, has the same
    // code as a denied access, and only the message tells them apart. The plain numbers expected
    // here are those of Linux.
    struct Case {
        int err;
        int code;
        const char* message;
    } cases[] = {
        {ENOENT, 2, "File not found"},      {ENOTDIR, 3, "Invalid filename"},  {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"}, {EACCES, 5, "File access denied"}, {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},   {ENOSPC, 101, "Disk full"},        {EFBIG, 101, "Disk full"},
        {EDQUOT, 101, "Disk full"},
        // A socket or a device with nothing behind it is no file, as in the record files.
        {ENXIO, 5, "File access denied"},
        // Any other number, with its name.
        {EISDIR, 21, "I/O error 21 (is a directory)"},
        {EIO, 5, "I/O error 5 (input/output error)"},
        {ENAMETOOLONG, 36, "I/O error 36 (file name too long)"},
        {ELOOP, 40, "I/O error 40 (too many levels of symbolic links)"},
        {EHWPOISON, 133, "I/O error 133"},
    };
    for (const Case& c : cases) {
        EInOutError error = InOutErrorFromErrno(c.err);
        EXPECT_EQ(error.ErrorCode, c.code) << "errno " << c.err;
        EXPECT_STREQ(error.what(), c.message) << "errno " << c.err;
    }
}

TEST(InOutErrorFromErrno, IsCaughtAsTheProgramsOwnException)
{
    // The handler matches only if the thrown type derives from Exception; otherwise the error
    // would leave the test uncaught.
    try {
        throw InOutErrorFromErrno(ENOENT);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

// A failure of a file is shown with the file's path on a line of its own;
// the full stop rule is that of the first line.
TEST(ErrorBoxText, NamesTheFileOnASecondLine)
{
    // The error is made without a path, which is filled in afterwards, as a caller that knows the
    // file can do.
    EInOutError named = ReadBeyondEndError();
    named.File = "/home/pavla/.local/share/brelovka/presetb.sav";
    EXPECT_EQ(MessageWithFile(named), "Read beyond end of file\n/home/pavla/.local/share/brelovka/presetb.sav");
    EXPECT_EQ(ErrorBoxText(MessageWithFile(named)),
              "Read beyond end of file.\n/home/pavla/.local/share/brelovka/presetb.sav");
    EXPECT_EQ(MessageWithFile(DiskFullError()), "Disk full") << "no file known";
    // An exception of a type without a file gives its message alone.
    EXPECT_EQ(MessageWithFile(std::runtime_error("List index out of bounds (5)")), "List index out of bounds (5)");
    // What ends the first line decides: it has its full stop already, and the path below never
    // gets one.
    EXPECT_EQ(ErrorBoxText("Disk full.\n/a/b"), "Disk full.\n/a/b");
    // An empty first line gets no full stop, since there is no last byte to judge by.
    EXPECT_EQ(ErrorBoxText("\n/a/b"), "\n/a/b");
    // A long path is cut in its middle; the first line stays whole.
    const std::string folder(150, 'd');
    const std::string shown = ErrorBoxText("File access denied\n/" + folder + "/toplist.sav");
    EXPECT_EQ(shown.size(), ErrorBoxMaxText);
    // 18 bytes of message, the added full stop and the line break make 20.
    EXPECT_EQ(shown.substr(0, 20), "File access denied.\n");
    EXPECT_EQ(shown.substr(shown.size() - 12), "/toplist.sav");
}

TEST(ErrorBoxText, AddsAFullStopOnlyAfterBytesThatSortAfterIt)
{
    // The last byte is compared with '.', which is 0x2E. ')' (0x29), '!' (0x21) and '-' (0x2D)
    // sort before it and get nothing, nor does '.' itself. The bytes must be compared as unsigned:
    // as a signed char, 0xA1 would be negative and the Czech letter would lose its full stop.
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

// Whether no multi-byte character of `text` is cut.
bool WholeCharacters(const std::string& text)
{
    // Walks from lead byte to lead byte. For C5 BE the lead 0xC5 gives a length of 2, 0xBE passes
    // as a continuation byte, and the walk moves on by 2.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // A length of 0 means a continuation byte where a character should start, so its beginning
        // was cut off. Returning here also keeps the loop from standing still, and the second test
        // keeps the reads below within the text.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST(ErrorBoxText, TooLongATextIsCutInTheMiddleOfItsPath)
{
    // The string constructor can repeat only a single byte, so the two-byte letters are appended
    // in a loop, 6000 bytes in all.
    const std::string d5000(5000, 'd'), z3000 = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += "\xC5\xBE"; // a two-byte letter
        return s;
    }();
    std::string words;
    for (int i = 0; i < 100; ++i) words += "word ";
    // The full stop counts towards the limit: 119 letters and the stop make 120 and fit, 120
    // letters do not. For the long path, 14 bytes of "Cannot write /", 45 letters and the dots
    // make 62, and 34 letters with the 24 bytes of the ending make 58, together 120. A size of 0
    // leaves the exact length unchecked, since a cut that keeps two-byte letters whole may come
    // out shorter.
    struct Case {
        const char* name;
        std::string message, start, end;
        size_t size;
    } cases[] = {
        {"the longest that fits", std::string(119, 'a'), std::string(119, 'a'), ".", 120},
        {"one byte more", std::string(120, 'a'), "aaaa", "aaaa.", 120},
        {"a path of 5000 characters", "Cannot write /" + d5000 + "/presetb.sav: Disk full",
         "Cannot write /" + std::string(45, 'd') + "...", std::string(34, 'd') + "/presetb.sav: Disk full.", 120},
        {"a path of two-byte letters", "Cannot enter the folder /" + z3000 + ": File not found",
         "Cannot enter the folder /\xC5\xBE", "\xC5\xBE: File not found.", 0},
        {"many short words", "Cannot write " + words + "x", "Cannot write word", "word word x.", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = ErrorBoxText(c.message);
        EXPECT_LE(shown.size(), ErrorBoxMaxText);
        if (c.size) {
            EXPECT_EQ(shown.size(), c.size);
        }
        EXPECT_EQ(shown.substr(0, c.start.size()), c.start);
        // An ASSERT, because with a shorter text the subtraction below would wrap round and substr
        // would throw.
        ASSERT_GE(shown.size(), c.end.size());
        EXPECT_EQ(shown.substr(shown.size() - c.end.size()), c.end);
        // None of the messages contains three dots itself, so finding them means that the text was
        // cut, which must happen from 120 bytes on.
        EXPECT_EQ(shown.find("...") != std::string::npos, c.message.size() >= 120);
        EXPECT_TRUE(WholeCharacters(shown));
    }
}

TEST(TitleFromProgramPath, NameBeforeTheFirstDotInTitleCase)
{
    // Everything up to the last slash is dropped, then everything from the first dot on, so
    // "brelovka.tar.gz" leaves "brelovka". The first letter is raised and the others lowered; a
    // digit in front stays and nothing after it is raised. A path ending in a slash or a name
    // starting with a dot leaves nothing, and the title is empty.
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
