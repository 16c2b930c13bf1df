// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows seams (common/Files.h, FolderLock.h, DataFolder.h, Utf16.h), run
// under Wine: record files in a folder whose name has Czech letters, a
// replacement over an existing file, a read-only file refused, the sweep that
// takes only our temporaries, the one-copy lock let go when its holder is
// ended by TerminateProcess, and a commit of two files ended at each of its
// steps and recovered by the next start. Every file is checked with the
// wide-char calls of Windows itself, not through the code under test.
#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/Exception.h"
#include "common/Files.h"
#include "common/FolderLock.h"
#include "common/IntentRecord.h"
#include "common/RecordFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// "Štěpán", written out by its code points.
const wchar_t CzechName[] = L"\u0160t\u011bp\u00e1n";
const char CzechNameUtf8[] = "\xC5\xA0t\xC4\x9Bp\xC3\xA1n";

Bytes ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::wstring> Names(const fs::path& folder)
{
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder "…\Temp\brelovka-<pid>-<n>\Štěpán" per test; `Utf8` is its path
// as the programs hold it (UTF-8, '/').
class WindowsSeams : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder a test: the one-copy lock that a test takes stays with
        // this process, and its folder with it.
        static int tests = 0;
        base_ = fs::temp_directory_path() /
                (L"brelovka-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++tests));
        folder_ = base_ / CzechName;
        std::error_code ignored;
        fs::remove_all(base_, ignored); // left by an earlier run's lock test
        fs::create_directories(folder_);
        ASSERT_TRUE(fs::is_directory(folder_) && fs::is_empty(folder_));
        std::string base = fs::path(base_).generic_u8string();
        Utf8 = base + "/" + CzechNameUtf8;
    }
    void TearDown() override
    {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(base_, ignored))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(base_, ignored);
    }

    fs::path base_, folder_;
    std::string Utf8;
};

TEST_F(WindowsSeams, RecordsGoIntoAFolderWithCzechLettersAndComeBack)
{
    {
        RecordWriter file(Utf8 + "/toplist.dat", 3);
        const uint8_t one[3] = {1, 2, 3}, two[3] = {0xC5, 0xA0, 0};
        file.Write(one);
        file.Write(two);
        file.Test();
        file.Commit();
    }
    // The folder named in UTF-16 by Windows holds exactly the file.
    EXPECT_EQ(Names(folder_), std::vector<std::wstring>{L"toplist.dat"});
    EXPECT_EQ(ReadAll(folder_ / L"toplist.dat"), (Bytes{1, 2, 3, 0xC5, 0xA0, 0}));

    RecordReader reader(Utf8 + "/toplist.dat", 3);
    uint8_t record[3];
    ASSERT_TRUE(reader.Read(record));
    EXPECT_EQ(Bytes(record, record + 3), (Bytes{1, 2, 3}));
    ASSERT_TRUE(reader.Read(record));
    EXPECT_EQ(Bytes(record, record + 3), (Bytes{0xC5, 0xA0, 0}));
    EXPECT_FALSE(reader.Read(record));
    reader.Close();
}

TEST_F(WindowsSeams, ACommitReplacesTheOldFileAndLeavesNoTemporary)
{
    WriteAll(folder_ / L"presetr.sav", {9, 9, 9, 9});
    RecordWriter file(Utf8 + "/presetr.sav", 2);
    const uint8_t speed[2] = {3, 0};
    file.Write(speed);
    // Until the commit the old file is untouched.
    file.Finish();
    EXPECT_EQ(ReadAll(folder_ / L"presetr.sav"), (Bytes{9, 9, 9, 9}));
    file.Commit();
    EXPECT_EQ(ReadAll(folder_ / L"presetr.sav"), (Bytes{3, 0}));
    EXPECT_EQ(Names(folder_), std::vector<std::wstring>{L"presetr.sav"});
}

TEST_F(WindowsSeams, AReadOnlyFileIsRefusedAndStaysAsItWas)
{
    WriteAll(folder_ / L"presetb.sav", {0, 1});
    ASSERT_TRUE(SetFileAttributesW((folder_ / L"presetb.sav").c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        RecordWriter file(Utf8 + "/presetb.sav", 2);
        FAIL() << "a read-only file was opened for writing";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ErrorAccessDenied);
        EXPECT_STREQ(e.what(), "File access denied");
        // The box names the file as Windows writes its paths.
        EXPECT_EQ(MessageWithFile(e), "File access denied\n" + (folder_ / L"presetb.sav").u8string());
    }
    EXPECT_EQ(ReadAll(folder_ / L"presetb.sav"), (Bytes{0, 1}));
    EXPECT_EQ(Names(folder_), std::vector<std::wstring>{L"presetb.sav"});
}

TEST_F(WindowsSeams, AMissingFileIsNotFoundAndAFolderIsNoRecordFile)
{
    fs::create_directory(folder_ / L"images");
    const struct {
        const char* name;
        int code;
    } cases[] = {{"/toplist.dat", ErrorFileNotFound}, {"/images", ErrorAccessDenied}};
    for (const auto& c : cases) {
        try {
            RecordReader reader(Utf8 + c.name, 1);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, c.code) << c.name;
        }
    }
}

TEST_F(WindowsSeams, TheSweepTakesOurTemporariesOnly)
{
    const std::vector<std::wstring> ours = {L".toplist.dat.brelovka-tmp-a1B2c3", L".presetr.sav.brelovka-tmp-XYZ789"};
    const std::vector<std::wstring> theirs = {L"toplist.dat", L"toplist.dat.backup", L".toplist.dat.brelovka-tmp-a1",
                                              L"notes.brelovka-tmp-abcdef"};
    for (const auto& name : ours) WriteAll(folder_ / name, {1});
    for (const auto& name : theirs) WriteAll(folder_ / name, {2});
    EXPECT_EQ(RemoveStrayTemporaries(Utf8), 2);
    std::vector<std::wstring> left = theirs;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(folder_), left);
}

TEST_F(WindowsSeams, DataDirWithCzechLettersIsFilledIn)
{
    const std::string folder = Utf8 + "/data";
    ASSERT_EQ(DataFolderPath(folder), folder);
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    PrepareDataFolder(folder);
    SetCurrentDirectoryW(before);
    // Windows sees the folder under its UTF-16 name, with the three files.
    EXPECT_EQ(Names(folder_ / L"data"), (std::vector<std::wstring>{L"brelovka.lock", L"presetb.sav", L"presetr.sav",
                                                                     L"toplist.sav"}));
    EXPECT_EQ(ReadAll(folder_ / L"data" / L"presetr.sav"), (Bytes{3, 0}));
}

// --help as a Windows player reads it: what chooses the language there, and
// the data folder with backslashes.
TEST_F(WindowsSeams, HelpNamesTheWindowsLanguageAndTheFolderWithBackslashes)
{
    const std::string folder = Utf8 + "/data";
    const char* argv[] = {"brelovka", "--help", "--data-dir", folder.c_str()};
    const CommandLine line = ParseCommandLine(4, argv);
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(AnswerCommandLine(line, ProgramHelp{"brelovka", "", ""}, out), 0);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += char(c);
    std::fclose(out);
    EXPECT_NE(text.find("\nData folder: " + (folder_ / L"data").u8string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(without it, the Windows display language chooses:"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLanguage: " + line.language + " (from the Windows display language)\n"), std::string::npos)
        << text;
    for (const char* linux : {"LC_ALL", "LANGUAGE", "locale chooses", "from the locale"})
        EXPECT_EQ(text.find(linux), std::string::npos) << linux;
}

// ---- child programs ended with TerminateProcess ----

class Child {
public:
    explicit Child(const std::wstring& arguments)
    {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE write;
        EXPECT_TRUE(CreatePipe(&read_, &write, &inherit, 0));
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start = {};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = write;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring line = L"\"" + fs::path(ChildProgram()).wstring() + L"\" " + arguments;
        EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info_))
            << "cannot start the child";
        CloseHandle(write);
    }
    ~Child()
    {
        if (info_.hProcess) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, INFINITE);
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
        CloseHandle(read_);
    }

    // The first line the child wrote ("" when it ended first), without the
    // C runtime's '\r'.
    std::string Line()
    {
        std::string line;
        char c;
        DWORD n;
        while (ReadFile(read_, &c, 1, &n, nullptr) && n == 1 && c != '\n')
            if (c != '\r') line += c;
        return line;
    }
    // Ends it as a crash would, and waits until Windows has let go of it.
    void Terminate()
    {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, INFINITE);
    }
    DWORD ExitCode()
    {
        WaitForSingleObject(info_.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }

private:
    static std::string ChildProgram()
    {
        const std::string self = ProgramPath();
        return self.substr(0, self.rfind('/') + 1) + "windows_child.exe";
    }

    HANDLE read_ = nullptr;
    PROCESS_INFORMATION info_ = {};
};

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

TEST_F(WindowsSeams, TheOneCopyLockIsLetGoWhenItsHolderIsTerminated)
{
    Child holder(L"lock " + Quoted(folder_));
    ASSERT_EQ(holder.Line(), "locked");
    EXPECT_FALSE(LockDataFolder(Utf8)) << "a second copy got the folder";
    holder.Terminate();
    EXPECT_TRUE(LockDataFolder(Utf8)) << "the lock outlived its holder";
}

TEST_F(WindowsSeams, ACommitEndedAtAnyStepIsWholeAfterTheNextStart)
{
    // Before the record is written the old pair stays; from then on the
    // next start finishes the new one. Never one file old and one new.
    const struct {
        const char* step;
        uint8_t expected;
    } steps[] = {{"temporaries written", 'O'}, {"temporaries synced", 'O'}, {"record half written", 'O'},
                 {"record written", 'N'},      {"renamed 1", 'N'},          {"renamed 2", 'N'},
                 {"folder flushed", 'N'},      {"record removed", 'N'}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
        WriteAll(folder_ / L"a.dat", {'O', 'O', 'O', 'O'});
        WriteAll(folder_ / L"b.dat", {'O', 'O', 'O', 'O'});
        std::wstring step(s.step, s.step + std::strlen(s.step));
        {
            Child commit(L"commit " + Quoted(folder_) + L" \"" + step + L"\"");
            ASSERT_EQ(commit.Line(), s.step);
            commit.Terminate();
        }
        Child recover(L"recover " + Quoted(folder_));
        ASSERT_EQ(recover.ExitCode(), 0u);
        const Bytes expected(4, s.expected);
        EXPECT_EQ(ReadAll(folder_ / L"a.dat"), expected);
        EXPECT_EQ(ReadAll(folder_ / L"b.dat"), expected);
        EXPECT_EQ(Names(folder_), (std::vector<std::wstring>{L"a.dat", L"b.dat"}));
    }
}

} // namespace
