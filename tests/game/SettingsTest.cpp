// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files: presetb.sav (full screen, sound; one byte each) and
// presetr.sav (the speed, 16 bits), read into the fields and written back.
#include "GameFixture.h"

#include <cstdio>

namespace {

// Checks reading and writing of the two settings files byte by byte, for whole, overlong, short,
// missing and locked files. A test writes raw bytes with WriteBytes, puts known values in the
// fields with Preset, runs a form method through ErrorOf or a key press, then compares Fields,
// ReadBytes and FolderEntries with what is expected. Preset has to come before the read, since
// only values unlike those in the files show how far a failed read got. The order under test is
// full screen, sound, speed, and a failure leaves the earlier steps done.
class SettingsTest : public GameTest {
protected:
    // Fields that no read should touch unless it gets that far.
    void Preset(uint8_t fullScreen, uint8_t sound, uint16_t speed)
    {
        // FromByte keeps the byte as given, so a flag can hold 0x55 or 7 and not just 0 or 1.
        form->Settings.FullScreenOn = ByteBool::FromByte(fullScreen);
        form->Settings.SoundOn = ByteBool::FromByte(sound);
        form->Game.Speed = speed;
    }

    // "full screen byte, sound byte, speed" of the fields.
    std::string Fields()
    {
        // Prints the raw bytes, not their truth values, so a flag of 7 shows as "7" and differs
        // from "1".
        return std::to_string(form->Settings.FullScreenOn.Byte) + ", " + std::to_string(form->Settings.SoundOn.Byte) +
               ", " + std::to_string(form->Game.Speed);
    }

    // Compared as a whole list, names in order, so a leftover temporary file or a lost file fails
    // the test.
    const std::vector<std::string> StartFolder = {"brelovka.lock", "presetb.sav", "presetr.sav", "toplist.sav"};
};

TEST_F(SettingsTest, BytesAreReadAsTheyStandAndWrittenBackUnchanged)
{
    struct Case {
        Bytes flags;
        // Low byte first: {0x34, 0x12} is 0x1234, that is 4660.
        Bytes speed;
        bool fullScreen;
        bool sound;
        uint16_t speedLevel;
    } cases[] = {
        {{0x01, 0x00}, {0x03, 0x00}, true, false, 3},
        {{0x00, 0x01}, {0x03, 0x00}, false, true, 3},
        {{0x07, 0x00}, {0x03, 0x00}, true, false, 3}, // 07 counts as set and stays 07
        {{0x00, 0xFF}, {0x0F, 0x00}, false, true, 15},
        {{0x00, 0x00}, {0x10, 0x00}, false, false, 16}, // above what the options screen sets
        {{0x02, 0x80}, {0x00, 0x00}, true, true, 0},    // speed 0 is read as it is
        {{0x01, 0x01}, {0x34, 0x12}, true, true, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("presetb " + std::to_string(c.flags[0]) + " " + std::to_string(c.flags[1]) + ", presetr " +
                     std::to_string(c.speed[0]) + " " + std::to_string(c.speed[1]));
        WriteBytes("presetb.sav", c.flags);
        WriteBytes("presetr.sav", c.speed);
        // No case holds 0x55 or 555, so a field that the read skips cannot match by chance.
        Preset(0x55, 0x55, 555);

        EXPECT_EQ(ErrorOf([&] { form->CtiNastaveni(); }), "no exception");
        EXPECT_EQ(bool(form->Settings.FullScreenOn), c.fullScreen);
        EXPECT_EQ(bool(form->Settings.SoundOn), c.sound);
        EXPECT_EQ(form->Settings.FullScreenOn.Byte, c.flags[0]);
        EXPECT_EQ(form->Settings.SoundOn.Byte, c.flags[1]);
        EXPECT_EQ(form->Game.Speed, c.speedLevel);

        // Written from the fields, not copied from the old files.
        WriteBytes("presetb.sav", {0xEE, 0xEE});
        // No case uses 0xEE, so a write that leaves a byte of the old file in place shows.
        WriteBytes("presetr.sav", {0xEE, 0xEE});
        EXPECT_EQ(ErrorOf([&] { form->UlozNastaveni(); }), "no exception");
        EXPECT_EQ(ReadBytes("presetb.sav"), c.flags);
        EXPECT_EQ(ReadBytes("presetr.sav"), c.speed);
        EXPECT_EQ(FolderEntries(), StartFolder);
    }
}

TEST_F(SettingsTest, SpeedAloneIsReadBySpeedReading)
{
    WriteBytes("presetb.sav", {0x01, 0x01});
    WriteBytes("presetr.sav", {0x09, 0x00});
    Preset(0, 0, 4);
    EXPECT_EQ(ErrorOf([&] { form->CtiRychlost(); }), "no exception");
    // The flags file holds 1 and 1; reading it as well would give "1, 1, 9".
    EXPECT_EQ(Fields(), "0, 0, 9");
}

TEST_F(SettingsTest, OnlyTheFirstTwoBytesCountAndTheNextWriteDropsTheRest)
{
    WriteBytes("presetb.sav", {0x00, 0x01, 0x01, 0x09, 0x09});
    WriteBytes("presetr.sav", {0x05, 0x00, 0xAA, 0xBB, 0xCC});
    // The form reads the settings while it is created, so both files must be written before this.
    Create();
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(Fields(), "0, 1, 5");

    // A key on the options screen reads and writes both files.
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_EQ(form->View.Screen, 3);
    // Moving the bar changes no setting, yet it stores both files, which cuts each from five bytes
    // to two.
    Key(VK_DOWN);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0x00, 0x01}));
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{0x05, 0x00}));
}

TEST_F(SettingsTest, OddFlagByteStaysOnTheOptionsScreenUntilToggled)
{
    WriteBytes("presetb.sav", {0x07, 0x00});
    Create();
    ASSERT_TRUE(errors.empty());
    Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_EQ(form->View.Screen, 3);

    // The steps build on each other: each key starts from the state the one before left. Moving
    // the bar keeps 07, but toggling goes by truth value, so 07 becomes 00 and then 01, never 07
    // again.
    struct Step {
        uint16_t key;
        const char* what;
        Bytes flags;
    } steps[] = {
        {VK_RETURN, "sound on", {0x07, 0x01}},
        {VK_DOWN, "to the full-screen entry", {0x07, 0x01}},
        {VK_UP, "back to the sound entry", {0x07, 0x01}},
        {VK_DOWN, "to the full-screen entry again", {0x07, 0x01}},
        {VK_RETURN, "full screen off", {0x00, 0x01}},
        {VK_RETURN, "full screen on", {0x01, 0x01}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Key(s.key);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(ReadBytes("presetb.sav"), s.flags);
        EXPECT_EQ(form->Settings.FullScreenOn.Byte, s.flags[0]);
    }
}

TEST_F(SettingsTest, OneByteFlagsFileSetsFullScreenOnly)
{
    WriteBytes("presetb.sav", {0x05});
    Preset(0, 9, 42);
    EXPECT_EQ(ErrorOf([&] { form->CtiNastaveni(); }), Error(100, "Read beyond end of file"));
    // The full-screen byte is stored before the sound byte is asked for, so 5 stays, while 9 and
    // 42 are still the preset values.
    EXPECT_EQ(Fields(), "5, 9, 42");
}

TEST_F(SettingsTest, MissingFileStopsTheReadingThere)
{
    struct Case {
        const char* missing;
        bool speedOnly; // CtiRychlost instead of CtiNastaveni
        const char* fields;
    } cases[] = {
        {"presetb.sav", false, "3, 4, 99"}, // nothing read
        {"presetr.sav", false, "1, 0, 99"}, // the flags read, the speed not
        {"presetr.sav", true, "3, 4, 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.missing) + (c.speedOnly ? ", speed only" : ""));
        // Both files are written anew for each case because the case before removed one of them.
        WriteBytes("presetb.sav", {0x01, 0x00});
        WriteBytes("presetr.sav", {0x0C, 0x00});
        std::remove(c.missing);
        Preset(3, 4, 99);
        EXPECT_EQ(ErrorOf([&] {
                      if (c.speedOnly)
                          form->CtiRychlost();
                      else
                          form->CtiNastaveni();
                  }),
                  Error(2, "File not found"));
        // A speed read from the file would show as 12 (0x0C) in place of 99.
        EXPECT_EQ(Fields(), c.fields);
    }
}

TEST_F(SettingsTest, ImmutableFlagsFileIsRefusedForReadingAndLeftAsItWas)
{
    WriteBytes("presetb.sav", {0x01, 0x00});
    ImmutableFlag flag("presetb.sav");
    // Setting the flag can fail, depending on the file system; the test is then skipped, not
    // failed.
    if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";

    Preset(0, 1, 7);
    EXPECT_EQ(ErrorOf([&] { form->CtiNastaveni(); }), Error(5, "File access denied"));
    EXPECT_EQ(Fields(), "0, 1, 7");

    EXPECT_EQ(ErrorOf([&] { form->UlozNastaveni(); }), Error(5, "File access denied"));
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0x01, 0x00}));
    // The speed field is 7, so a write that went on past the refused flags file would leave 07 00
    // here.
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{0x03, 0x00})) << "the speed comes after the flags";
    EXPECT_EQ(FolderEntries(), StartFolder);
}

TEST_F(SettingsTest, ImmutableSpeedFileIsLeftAsItWasAfterTheFlagsAreStored)
{
    WriteBytes("presetr.sav", {0x03, 0x00});
    ImmutableFlag flag("presetr.sav");
    if (!flag.Set()) GTEST_SKIP() << "the file system refuses the immutable flag";

    Preset(1, 1, 12);
    EXPECT_EQ(ErrorOf([&] { form->UlozNastaveni(); }), Error(5, "File access denied"));
    // The flags are written first and are not rolled back when the speed file is refused, so the
    // new flags stand beside the old speed 3, not 12.
    EXPECT_EQ(ReadBytes("presetb.sav"), (Bytes{0x01, 0x01}));
    EXPECT_EQ(ReadBytes("presetr.sav"), (Bytes{0x03, 0x00}));
    EXPECT_EQ(FolderEntries(), StartFolder);
}

} // namespace
