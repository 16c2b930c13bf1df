// SPDX-License-Identifier: GPL-3.0-or-later
// A replay: a game as its starting state and the keys of each tick, with
// check values on the way and the result at the end. The file layout is in
// docs/replay-format.md; this is its only reader and writer.
#pragma once

#include "common/Exception.h"
#include "common/Random.h"
#include "game/GameState.h"
#include "game/Simulation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the recorded game came to be played. The layout has room for a third
// origin, 2, a game continued without a recording of its start; the game
// never writes it, and reads it as it reads the others.
enum ReplayOrigin : uint8_t { ReplayNewGame = 0, ReplayLoadedGame = 1 };
constexpr uint8_t kReplayOrigins = 3;

// The game state at the first tick, how that game came to be, and the
// generator's state. The game and the game's generator (GameGenerator) are
// taken and put back together as this one value, never one without the other.
struct ReplayStart : GameState {
    uint8_t Origin = ReplayNewGame;
    RandomState Generator;

    // `game` as it stands now, with the game's generator as it stands.
    static ReplayStart Now(const GameState& game, ReplayOrigin origin);
    // The game and the game's generator set to this.
    void Restore(GameState& game) const;
};

// One record after the start.
struct ReplayRecord {
    enum Kind : char { Keys = 'K', Check = 'C', Resume = 'R' };
    Kind Type = Keys;
    uint8_t KeyBits = 0; // Keys: the keys held
    uint16_t Speed = 0;  // Resume: the speed the game goes on with
    uint32_t Ticks = 0;  // Keys: how many ticks; Check: the ticks played so far
    int32_t Score = 0;   // Check: the score after those ticks
    uint64_t Draws = 0;  // Check: the generator's draws after them
};

struct ReplayResult {
    bool Finished = false; // ended by its last miss, not abandoned
    int32_t Score = 0;
    int32_t Caught = 0;
    uint16_t ShotDown = 0;
    int32_t Missed = 0;
    uint32_t Ticks = 0;
};

// A game's result as it stands: its four counters, whether it ended, its ticks.
ReplayResult ResultOf(const GameState& game, bool finished, uint32_t ticks);
bool operator==(const ReplayResult& a, const ReplayResult& b);

struct Replay {
    std::string GameVersion;
    ReplayStart Start;
    std::vector<ReplayRecord> Records;
    ReplayResult Result;
};

// What a replay file may hold at most: bigger files and longer games are refused.
constexpr size_t kMaxReplayBytes = size_t(1) << 20;
constexpr uint32_t kMaxReplayTicks = uint32_t(1) << 23; // 38 hours at 60 ticks a second
// Ticks between two check values: five seconds of play.
constexpr uint32_t kReplayCheckTicks = 300;

// A file refused as a replay. NotAReplay: it does not even begin like one.
class EReplayFormat : public Exception {
public:
    EReplayFormat(const std::string& message, bool notAReplay = false)
        : Exception(message),
          NotAReplay(notAReplay)
    {
    }
    bool NotAReplay;
};

// The format version that the game writes; it reads every one from 1 up to it.
constexpr uint16_t kReplayFormatVersion = 1;
// Whether a format version's start holds that field of the game state.
bool ReplayStartHas(uint16_t format, GameStateMember member);

// The replay in the layout of `format` (the one the game writes, unless a
// test asks for an earlier one).
std::vector<uint8_t> EncodeReplay(const Replay& replay, uint16_t format = kReplayFormatVersion);
// Throws EReplayFormat for anything that is not a well-formed replay of a
// format version from 1 to kReplayFormatVersion.
Replay DecodeReplay(const uint8_t* data, size_t size);

// Reads a replay file (any regular file that may be read; at most
// kMaxReplayBytes are looked at). Throws EInOutError or EReplayFormat, with
// the file's full path as its File.
Replay ReadReplayFile(const std::string& path);
// The bytes of a replay file as ReadReplayFile reads them, one more than
// kMaxReplayBytes at most. Throws EInOutError, with the file's full path.
std::vector<uint8_t> ReadReplayBytes(const std::string& path);
// Replaces `path` with `bytes` the way every file of the game is written:
// a temporary file, synced, renamed. Throws EInOutError.
void WriteReplayFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Records the game in play, tick by tick, in memory; the replay is made when
// it ends. A game too long for a replay file stops being recorded.
class ReplayRecorder {
public:
    void Begin(const ReplayStart& start, const std::string& gameVersion);
    bool Active() const { return active_; }
    // The keys of the tick about to run.
    void Tick(uint8_t keys);
    // After the tick: a check value at every kReplayCheckTicks-th tick.
    void AfterTick(int32_t score, uint64_t draws);
    // The game was suspended and goes on at `speed`.
    void Resume(uint16_t speed);
    // Ends the recording with its result; false when there was none to keep.
    bool Finish(const ReplayResult& result, Replay& into);

private:
    bool active_ = false;
    bool tooLong_ = false;
    size_t bytes_ = 0;
    Replay replay_;
};
