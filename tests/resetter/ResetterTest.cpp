// SPDX-License-Identifier: GPL-3.0-or-later
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/TopList.h"
#include "resetter/Form1.h"
#include "resetter/ResetTopList.h"

namespace {

class ResetterTest : public InTempDir {};

// What a reset list must look like, whatever the averages drawn.
void ExpectDefaultTopListFile()
{
    Bytes file = ReadBytes("toplist.sav");
    ASSERT_EQ(file.size(), 80u);
    std::set<double> averages;
    for (int r = 0; r < 10; ++r) averages.insert(1 + r / 5.0);
    for (int i = 0; i < TopListLength; ++i) {
        const uint8_t* record = file.data() + 16 * i;
        TopListEntry e = DecodeTopListEntry(record);
        EXPECT_EQ(e.StudentIndex, 17 - i);
        EXPECT_EQ(record[2], 0);
        EXPECT_EQ(record[3], 0);
        EXPECT_EQ(e.Score, 25000 - 5000 * i);
        EXPECT_EQ(averages.count(e.Average), 1u) << e.Average;
    }
}

TEST_F(ResetterTest, CreatesAMissingTopList)
{
    WriteDefaultTopList();
    ExpectDefaultTopListFile();
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"brelovka.lock", "toplist.sav"}));
}

TEST_F(ResetterTest, ReplacesALongerTopListWithExactlyFiveRecords)
{
    WriteBytes("toplist.sav", CountingBytes(100, 0x90));
    WriteDefaultTopList();
    ExpectDefaultTopListFile();
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"brelovka.lock", "toplist.sav"}));
}

TEST_F(ResetterTest, LeavesAnImmutableTopListAsItWas)
{
    WriteBytes("toplist.sav", CountingBytes(100, 0x90));
    ImmutableFlag flag("toplist.sav");
    if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";

    EXPECT_EQ(ErrorOf(WriteDefaultTopList), Error(5, "File access denied"));
    EXPECT_EQ(ReadBytes("toplist.sav"), CountingBytes(100, 0x90));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"brelovka.lock", "toplist.sav"}));
}

// The form's buttons, pressed through their callbacks; no display is needed
// as long as the window is never shown.
class FormTest : public InTempDir {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        form_.ShowError = [this](const std::string& message) { shown_.push_back(message); };
    }

    TForm1 form_;
    std::vector<std::string> shown_;
};

TEST_F(FormTest, Button1WritesTheDefaultTopListAndShowsNothing)
{
    form_.Button1->do_callback();
    ExpectDefaultTopListFile();
    EXPECT_TRUE(shown_.empty());
}

// The game's own settings file is the game's alone: a reset leaves it byte
// for byte, damaged or not.
TEST_F(FormTest, Button1LeavesTheGamesSettingsPageFileAlone)
{
    const Bytes ini = {'v', 'o', 'l', 'u', 'm', 'e', ' ', '=', ' ', '9', '9', '\r', '\n', 0xFF};
    WriteBytes("brelovka.ini", ini);
    form_.Button1->do_callback();
    ExpectDefaultTopListFile();
    EXPECT_EQ(ReadBytes("brelovka.ini"), ini);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"brelovka.ini", "brelovka.lock", "toplist.sav"}));
}

TEST_F(FormTest, Button1FailureIsShownAndTheFormStaysUsable)
{
    WriteBytes("toplist.sav", CountingBytes(100, 0x90));
    {
        ImmutableFlag flag("toplist.sav");
        if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";
        form_.Button1->do_callback();
        EXPECT_EQ(shown_, std::vector<std::string>{AboutFile("File access denied", "toplist.sav")});
        EXPECT_EQ(ReadBytes("toplist.sav"), CountingBytes(100, 0x90));
    }
    // Once the file may be written again, the next click succeeds.
    form_.Button1->do_callback();
    ExpectDefaultTopListFile();
    EXPECT_EQ(shown_.size(), 1u);
}

// The error box's text in lines that fit the screen; here every byte is 10
// pixels wide and a line at most 60.
TEST(ErrorBoxLines, BreakAtASpaceOrWithinAWordTooLong)
{
    auto tenEach = [](const std::string& line) { return 10.0 * double(line.size()); };
    struct Case {
        const char* text;
        const char* lines;
    } cases[] = {
        {"short", "short"},
        {"sixsix", "sixsix"},
        {"Cannot write /a/b", "Cannot\nwrite\n/a/b"},
        {"ab cd ef gh", "ab cd\nef gh"},
        {"ab /aaaaaaaaaaaaaa", "ab\n/aaaaa\naaaaaa\naaa"},
        {"abcdef ghijkl", "abcdef\nghijkl"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapToWidth(c.text, 60, tenEach), c.lines) << c.text;
    // A character of two bytes is never split: "č" is 20 pixels here.
    EXPECT_EQ(WrapToWidth("abcdečx", 60, tenEach), "abcde\nčx");
}

} // namespace
