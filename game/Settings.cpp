// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files: "presetb.sav" holds the full-screen and sound flags (one
// byte each, in that order), "presetr.sav" the speed (16 bits). Files that
// cannot be read at the start give way to the defaults (UseDefaultSettings).
#include "common/DataFolder.h"
#include "common/LittleEndian.h"
#include "common/RecordFile.h"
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
    // Both flags are read before the test, so a one-byte file still sets the first.
    RecordReader flags(FlagsFile, 1);
    uint8_t byte = 0;
    if (flags.Read(&byte)) Settings.FullScreenOn = ByteBool::FromByte(byte);
    if (flags.Read(&byte)) Settings.SoundOn = ByteBool::FromByte(byte);
    flags.Test();
    flags.Close();
    CtiRychlost();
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

void TForm1::UseDefaultSettings()
{
    Settings.FullScreenOn = DefaultFullScreen;
    Settings.SoundOn = DefaultSoundOn;
    Game.Speed = DefaultSpeed;
    Settings.InMemory = {true, Settings.FullScreenOn, Settings.SoundOn, Game.Speed};
}

void TForm1::UlozNastaveni()
{
    // Files that could not be read are left for the player to look at until
    // a setting differs from the defaults standing in for them.
    if (Settings.InMemory.Unread) {
        Settings.InMemory = {true, Settings.FullScreenOn, Settings.SoundOn, Game.Speed};
        if (Settings.FullScreenOn.Byte == uint8_t(DefaultFullScreen) &&
            Settings.SoundOn.Byte == uint8_t(DefaultSoundOn) && Game.Speed == DefaultSpeed)
            return;
    }
    RecordWriter flags(FlagsFile, 1);
    flags.Write(&Settings.FullScreenOn.Byte);
    flags.Write(&Settings.SoundOn.Byte);
    flags.Test();
    flags.Commit();

    RecordWriter speed(SpeedFile, 2);
    uint8_t record[2];
    PutU16(record, Game.Speed);
    speed.Write(record);
    speed.Test();
    speed.Commit();
    Settings.InMemory.Unread = false;
}
