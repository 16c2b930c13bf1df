// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files: "presetb.sav" holds the full-screen and sound flags (one
// byte each, in that order), "presetr.sav" the speed (16 bits). A file that
// cannot be read at the start gives way to the defaults of its own settings
// alone (ReadSettingsAtStart).
#include "common/DataFolder.h"
#include "common/LittleEndian.h"
#include "common/RecordFile.h"
#include "common/Texts.h"
#include "game/Form1.h"

namespace {
const char* const FlagsFile = "presetb.sav";
const char* const SpeedFile = "presetr.sav";
} // namespace

void TForm1::CtiNastaveni()
{
    if (Settings.InMemory.Unread) {
        Settings.FullScreenOn = Settings.InMemory.FullScreenOn;
        Settings.SoundOn = Settings.InMemory.SoundOn;
        Game.Speed = Settings.InMemory.Speed;
        return;
    }
    CtiPrepinace();
    CtiRychlost();
}

void TForm1::CtiPrepinace()
{
    // Both flags are read before the test, so a one-byte file still sets the first.
    RecordReader flags(FlagsFile, 1);
    uint8_t byte = 0;
    if (flags.Read(&byte)) Settings.FullScreenOn = ByteBool::FromByte(byte);
    if (flags.Read(&byte)) Settings.SoundOn = ByteBool::FromByte(byte);
    flags.Test();
    flags.Close();
}

void TForm1::CtiRychlost()
{
    if (Settings.InMemory.Unread) {
        Game.Speed = Settings.InMemory.Speed;
        return;
    }
    RecordReader speed(SpeedFile, 2);
    uint8_t record[2];
    if (speed.Read(record)) Game.Speed = GetU16(record);
    speed.Test();
    speed.Close();
}

void TForm1::UlozPrepinace()
{
    RecordWriter flags(FlagsFile, 1);
    flags.Write(&Settings.FullScreenOn.Byte);
    flags.Write(&Settings.SoundOn.Byte);
    flags.Test();
    flags.Commit();
}

std::exception_ptr TForm1::ReadSettingsAtStart()
{
    // Each file apart: an intact one keeps its values, a damaged one gives
    // the defaults of its own settings. The first failure is the one said.
    std::exception_ptr failure;
    try {
        CtiPrepinace();
    } catch (const std::exception&) {
        failure = std::current_exception();
        Settings.FullScreenOn = DefaultFullScreen;
        Settings.SoundOn = DefaultSoundOn;
    }
    try {
        CtiRychlost();
    } catch (const std::exception&) {
        if (!failure) failure = std::current_exception();
        Game.Speed = DefaultSpeed;
    }
    if (failure) Settings.InMemory = {true, Settings.FullScreenOn, Settings.SoundOn, Game.Speed};
    return failure;
}

void TForm1::UlozNastaveni()
{
    // A file that could not be read is left for the player to look at until
    // a setting changes: then both files are written whole, the intact one's
    // values as they were read.
    if (Settings.InMemory.Unread) {
        if (Settings.FullScreenOn.Byte == Settings.InMemory.FullScreenOn.Byte &&
            Settings.SoundOn.Byte == Settings.InMemory.SoundOn.Byte && Game.Speed == Settings.InMemory.Speed)
            return;
        Settings.InMemory = {true, Settings.FullScreenOn, Settings.SoundOn, Game.Speed};
    }
    UlozPrepinace();
    RecordWriter speed(SpeedFile, 2);
    uint8_t record[2];
    PutU16(record, Game.Speed);
    speed.Write(record);
    speed.Test();
    speed.Commit();
    Settings.InMemory.Unread = false;
}

std::exception_ptr TForm1::ReadPreferencesAtStart()
{
    // A file that cannot be read, or damaged settings in it, are said once;
    // meanwhile the defaults stand where the file gave nothing good.
    std::exception_ptr failure;
    try {
        ReadPreferences read = ReadPreferencesFile(PreferencesFile);
        Settings.Prefs = read.Values;
        if (!read.Damaged.empty()) {
            std::string names;
            for (const std::string& name : read.Damaged) names += (names.empty() ? "" : ", ") + name;
            throw Exception(Filled(R_("%s: damaged, so the defaults stand for: %s"),
                                   {PreferencesFile, names}));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    DXSound1.SetVolume(Settings.Prefs.Volume);
    return failure;
}

void TForm1::WritePreferences() { WritePreferencesFile(PreferencesFile, Settings.Prefs); }
