// SPDX-License-Identifier: GPL-3.0-or-later
// The replays of the game in the window, as one object that the game loop
// owns: it records every game played, from its start through its suspends to
// its end, or it plays a replay in place of the keyboard, to be watched in
// the window or verified headless. The tick itself is the game's own
// (game/Playfield.cpp); this gives it its keys and looks after it.
#pragma once

#include "common/TopList.h"
#include "game/GameState.h"
#include "game/Replay.h"
#include "game/ScreenState.h"
#include "game/Settings.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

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
    enum WatchEnd { BackToTopList, BackToMainMenu, Closes };
    bool Watching = false;
    bool Demo = false;
    bool Ended = false;
    int Hold = 0;
    int SpeedUp = 1;
    WatchEnd End = BackToTopList;
    // The game and the screen that the watching interrupted.
    ReplayStart SavedGame;
    ScreenState SavedView;
    ByteBool SavedSoundOn;
    bool SavedTimer = false;
};

class ReplaySession {
public:
    // Recording. A game begins (new or loaded) as `game` stands now.
    void BeginRecording(const GameState& game, ReplayOrigin origin);
    // The keys of the tick about to run, and after it the check values.
    void RecordKeys(uint8_t keys);
    // A suspended game goes on at `speed`.
    void RecordResume(uint16_t speed);
    // The game has ended: its replay is finished, and waits to be kept, as
    // the replay of its top-five entry before the entry goes into the top
    // list, then as the last game's, whatever the top list's file. A replay
    // that cannot be kept costs the player nothing but the replay: stderr
    // says so, nothing throws, and SayNotKept tells the player once a run.
    void FinishRecording(const GameState& game);
    void KeepForEntry(const TopListEntry& entry);
    // As the last game's; the game's own replays of entries no longer in
    // `list` (the top list on the disk, as the game's end read or wrote it)
    // go. Without a list (one that could not be read), kept all the same,
    // and nothing goes.
    void KeepAsLast(const TTopList& list);
    void KeepAsLast();
    // Throws, the first time in a run that one was not kept, why: the
    // message and the file on its second line.
    void SayNotKept();

    // Playing. The game is set to the replay's start; the next tick is its first.
    void BeginPlaying(const Replay& replay, GameState& game);
    bool Playing() const { return bool(play_); }
    ReplayPlay& Played() { return *play_; }
    const ReplayPlay& Played() const { return *play_; }
    // Reads the records up to the next tick's keys (a resume sets the game's
    // speed, a check value is compared); false at the replay's end.
    bool NextPlayTick(GameState& game);
    // The keys of that tick.
    uint8_t PlayedKeys();
    // Ends the playing; what it was, for what it interrupted.
    std::unique_ptr<ReplayPlay> StopPlaying() { return std::move(play_); }

    // After every tick, played or recorded.
    void AfterTick(const GameState& game);

    // Watched in the window: the demo, or a replay, with "4x" while fast.
    bool ShowingDemo() const { return play_ && play_->Demo; }
    // Watched alone (--replay), the replay has ended and waits for a key.
    bool WaitingAfterReplay() const;
    // What the playfield says of a replay on it: "DEMO" or the replay's
    // mark, with "4x" while fast; "" for a game.
    std::string Mark() const;

private:
    void Compare(const GameState& game, const ReplayRecord& check);

    ReplayRecorder recorder_;
    void NotKept(const std::exception& e);

    std::vector<uint8_t> ended_; // the finished game's replay, until kept
    std::exception_ptr notKept_; // why one was not kept, until said
    bool notKeptSaid_ = false;
    std::unique_ptr<ReplayPlay> play_;
};
