// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game keeps its replays: the data folder's "replays" folder, and
// which of its files are the game's own.
#pragma once

#include "common/Exception.h"
#include "common/TopList.h"

#include <string>
#include <vector>

// In the data folder: "replays/last.rpl", the last finished game, and
// "replays/top-<the entry's 16 bytes in hex>.rpl" for each top-five entry.
std::string LastReplayFile();
std::string ReplayFileOfEntry(const TopListEntry& entry);

// The replays folder is the player's too: the game writes there only while it
// is a real folder of the player's (common/DataFolder.h), never through a
// link, and it removes only the replays of entries that it made there itself,
// whatever their names: the record "replays.sav" in the data folder lists
// each of them, by its entry and a hash of its bytes, from before the file is
// written until after it is removed. A file that is not listed there, or
// whose bytes are no longer those written, is the player's and stays.

// Keeps a finished game's replay as the replay of `entry`, before the entry
// goes into the top list, so that an entry never stands there without its
// replay. Throws Exception: EInOutError, or EReplayNotKept.
void KeepEntryReplay(const std::vector<uint8_t>& bytes, const TopListEntry& entry);

// Keeps a finished game's replay as the last one. Throws as KeepEntryReplay.
void KeepLastReplay(const std::vector<uint8_t>& bytes);

// Removes the game's own replays of entries not in `list` (after a game's
// end, and at the start for those that a kill during one left). Quiet: what
// cannot be removed or read stays.
void SweepReplays(const TTopList& list);
// The same with the top list as its file holds it; nothing when it cannot be
// read.
void SweepReplays();

// A replays folder that the game does not write into (a link, or another kind
// of file, in its place); File is its full path.
class EReplayNotKept : public Exception {
public:
    EReplayNotKept();
};

// The name of a replay that the player takes out of the game:
// "brelovka-<date>-zak-<the student, 01 to 20>-<score>.rpl", date as
// YYYY-MM-DD.
std::string ExportedReplayName(const std::string& date, uint16_t studentIndex, int32_t score);
// Copies the kept replay at `path`, byte for byte, into the replays folder
// under its exported name for `date`, the student and score of the game it
// holds; returns that file's path in the data folder. The copy is the
// player's: the game never lists it as its own, so never removes it. Throws
// EInOutError, EReplayFormat (a damaged replay is not copied) or
// EReplayNotKept.
std::string ExportReplay(const std::string& path, const std::string& date);
// Today's date where the player is, as YYYY-MM-DD.
std::string TodaysDate();

// Whether a replay file is kept at `path`.
bool ReplayKept(const std::string& path);
