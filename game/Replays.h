// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game keeps its replays, and the bundled demo.
#pragma once

#include "common/TopList.h"
#include "game/Form1.h"
#include "game/Replay.h"

#include <cstdio>
#include <string>
#include <vector>

// In the data folder: "replays/last.rpl", the last finished game, and
// "replays/top-<the entry's 16 bytes in hex>.rpl" for each top-five entry.
std::string LastReplayFile();
std::string ReplayFileOfEntry(const TopListEntry& entry);

// The replays folder is the player's too: the game writes there only while it
// is a real folder of the player's (common/DataFolder.h), never through a
// link, and it removes only files it made: its own replays of entries that
// left the top five, and its own temporaries. Every other file there stays.
// When the folder cannot be used, stderr says so once and no replay is kept.

// Keeps a finished game's replay as the replay of `entry`, before the entry
// goes into the top list, so that an entry never stands there without its
// replay. Throws EInOutError.
void KeepEntryReplay(const std::vector<uint8_t>& bytes, const TopListEntry& entry);

// Keeps a finished game's replay as the last one, and removes the game's own
// replays of entries not in `list` and its temporaries left by a crash.
// Throws EInOutError.
void KeepFinishedReplay(const std::vector<uint8_t>& bytes, const TTopList& list);
// For tests: a replays folder that is not the player's own is said again, as
// in a new run.
void ForgetReplayFolderRefusal();

// Whether `name` is a bare name the game gives a file of the replays folder:
// "last.rpl", "top-" with 32 hex digits and ".rpl", or a temporary of one.
bool IsOwnReplayName(const std::string& name);

// --verify: plays the replay file headless and prints its result; 0 when it
// matches its recording, 1 when not, 2 when the file is no readable replay.
int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err);

// Whether a replay file is kept at `path`.
bool ReplayKept(const std::string& path);

// The demo game built into the program.
Replay DemoReplay();

// A replay being played in place of a game, and what it interrupted.
struct ReplayPlay {
    Replay Data;
    size_t Next = 0;      // the record to read next
    uint32_t RunLeft = 0; // ticks left with the current keys
    uint8_t Keys = 0;
    uint32_t Ticks = 0; // ticks played
    std::string Mismatch;

    // Watching in the window.
    bool Watching = false;
    bool Demo = false;
    bool Ended = false;
    int Hold = 0;
    int SpeedUp = 1;
    TForm1::WatchEnd End = TForm1::WatchBackToTopList;
    // The game and the screen that the watching interrupted.
    ReplayStart SavedGame;
    int8_t SavedScreen = 0, SavedMenuItem = 0;
    int32_t SavedCursorY = 0;
    ByteBool SavedSoundOn;
    bool SavedCanResume = false, SavedTimer = false;
};

