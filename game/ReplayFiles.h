// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game keeps its replays: the data folder's "replays" folder, and
// which of its files are the game's own.
#pragma once

#include "common/TopList.h"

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

// Whether a replay file is kept at `path`.
bool ReplayKept(const std::string& path);
