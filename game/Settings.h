// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings as the window holds them: the sound and full-screen
// flags of "presetb.sav" (the speed of "presetr.sav" is the game's Speed,
// game/GameState.h), and the copy that stands in for files that could not be
// read. The files themselves are read and written in game/Settings.cpp.
#pragma once

#include "game/Preferences.h"

#include <cstdint>

// A one-byte boolean that keeps the byte it holds: any byte but 0 counts as
// true, and a settings byte such as 07 is written back as 07 until toggled.
struct ByteBool {
    uint8_t Byte = 0;
    ByteBool() = default;
    ByteBool(bool value)
        : Byte(value ? 1 : 0)
    {
    }
    static ByteBool FromByte(uint8_t byte)
    {
        ByteBool b;
        b.Byte = byte;
        return b;
    }
    operator bool() const { return Byte != 0; }
};

struct PlayerSettings {
    ByteBool SoundOn;
    ByteBool FullScreenOn;
    // The settings page's: the volume and the keys (brelovka.ini).
    Preferences Prefs;
    // The settings when a file of theirs could not be read at the start: the
    // intact file's values and the defaults of the damaged one's, then the
    // player's changes while they cannot be written. The files stay as they
    // are until a setting changes.
    struct {
        bool Unread = false;
        ByteBool FullScreenOn;
        ByteBool SoundOn;
        uint16_t Speed = 0;
    } InMemory;
};
