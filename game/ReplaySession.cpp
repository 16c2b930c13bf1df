// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ReplaySession.h"

#include "assets/Embedded.h"
#include "common/CommandLine.h"
#include "common/Random.h"
#include "common/Texts.h"
#include "game/ReplayFiles.h"

#include <cstdio>
#include <utility>

Replay DemoReplay() { return DecodeReplay(DemoReplayFile.Data, DemoReplayFile.Size); }

void ReplaySession::BeginRecording(const GameState& game, ReplayOrigin origin)
{
    // The generator's state goes into the start along with the game, so this has to run before the
    // first tick draws from the generator.
    recorder_.Begin(ReplayStart::Now(game, origin), ProjectVersion());
}

void ReplaySession::RecordKeys(uint8_t keys) { recorder_.Tick(keys); }

void ReplaySession::RecordResume(uint16_t speed) { recorder_.Resume(speed); }

void ReplaySession::FinishRecording(const GameState& game)
{
    // Emptied first, so that when the recorder has nothing to give, the keeping calls return at
    // once and don't store an earlier game's replay under this game's entry.
    ended_.clear();
    notKept_ = nullptr; // an earlier game's, said or not, is not this one's
    Replay replay;
    // The session counts no ticks of its own while recording, so it passes 0 for them.
    if (recorder_.Finish(ResultOf(game, true, 0), replay)) ended_ = EncodeReplay(replay);
}

void ReplaySession::NotKept(const std::exception& e)
{
    // The folder's refusal says it all; a failed write says what failed.
    Exception said = dynamic_cast<const EReplayNotKept*>(&e)
                         ? Exception(e.what())
                         : Exception(Filled(R_("The replay was not kept: %s"), {e.what()}));
    // `said` was built from text alone, so the file has to be carried over for SayNotKept's
    // message.
    if (const auto* known = dynamic_cast<const Exception*>(&e)) said.File = known->File;
    std::fprintf(stderr, "brelovka: %s\n", MessageWithFile(said).c_str());
    // The first failure wins: if both the entry's and the last game's replay fail, the entry's
    // reason stays. Once one has been said, later failures reach stderr only.
    if (!notKept_ && !notKeptSaid_) notKept_ = std::make_exception_ptr(said);
}

void ReplaySession::KeepForEntry(const TopListEntry& entry)
{
    if (ended_.empty()) return;
    try {
        // The bytes stay in ended_, because KeepAsLast still needs them.
        KeepEntryReplay(ended_, entry);
    } catch (const std::exception& e) {
        NotKept(e);
    }
}

void ReplaySession::KeepAsLast(const TTopList& list)
{
    if (ended_.empty()) return;
    // This empties ended_, so the test above must come first. A failed write is caught inside, and
    // the sweep still runs.
    KeepAsLast();
    SweepReplays(list);
}

void ReplaySession::KeepAsLast()
{
    if (ended_.empty()) return;
    try {
        KeepLastReplay(ended_);
    } catch (const std::exception& e) {
        NotKept(e);
    }
    ended_.clear();
}

void ReplaySession::SayNotKept()
{
    if (!notKept_) return;
    notKeptSaid_ = true;
    // The exchange clears notKept_ before the throw, so the next call returns quietly.
    std::rethrow_exception(std::exchange(notKept_, nullptr));
}

void ReplaySession::BeginPlaying(const Replay& replay, GameState& game)
{
    play_ = std::make_unique<ReplayPlay>();
    play_->Data = replay;
    replay.Start.Restore(game);
}

bool ReplaySession::NextPlayTick(GameState& game)
{
    ReplayPlay& p = *play_;
    // Reads on until a run of keys is loaded. With Check, Resume, Keys for 300 ticks next, one
    // call compares, sets the speed, loads RunLeft = 300 and returns true. Further calls read
    // nothing until PlayedKeys has used up the run.
    while (p.RunLeft == 0) {
        if (p.Next >= p.Data.Records.size()) return false;
        const ReplayRecord& r = p.Data.Records[p.Next++];
        switch (r.Type) {
        case ReplayRecord::Keys:
            p.Keys = r.KeyBits;
            p.RunLeft = r.Ticks;
            break;
        case ReplayRecord::Check:
            Compare(game, r);
            break;
        case ReplayRecord::Resume:
            // Continued from the main menu, at the speed of that moment.
            game.Speed = r.Speed;
            break;
        }
    }
    return true;
}

uint8_t ReplaySession::PlayedKeys()
{
    // Call only after NextPlayTick returned true: RunLeft is unsigned and would wrap from 0 to
    // 4294967295.
    --play_->RunLeft;
    ++play_->Ticks;
    return play_->Keys;
}

void ReplaySession::AfterTick(const GameState& game)
{
    if (!play_) {
        recorder_.AfterTick(game.Score, GameGenerator().State().Draws);
        return;
    }
    // The check values recorded after this tick.
    ReplayPlay& p = *play_;
    // Stops at the first Keys or Resume record and leaves it to NextPlayTick, so a new speed takes
    // effect only when the next tick is asked for.
    while (p.RunLeft == 0 && p.Next < p.Data.Records.size() && p.Data.Records[p.Next].Type == ReplayRecord::Check)
        Compare(game, p.Data.Records[p.Next++]);
}

void ReplaySession::Compare(const GameState& game, const ReplayRecord& check)
{
    ReplayPlay& p = *play_;
    // Only the first difference is kept, as later ones may merely follow from it.
    if (!p.Mismatch.empty()) return;
    const uint64_t draws = GameGenerator().State().Draws;
    // The draw count can reveal a game that has diverged while its score still agrees.
    if (check.Score == game.Score && check.Draws == draws) return;
    p.Mismatch = "tick " + std::to_string(p.Ticks) + ": score " + std::to_string(game.Score) + ", draws " +
                 std::to_string(draws) + "; recorded score " + std::to_string(check.Score) + ", draws " +
                 std::to_string(check.Draws);
}

bool ReplaySession::WaitingAfterReplay() const
{
    return play_ && play_->Watching && play_->Ended && play_->End == ReplayPlay::Closes;
}

std::string ReplaySession::Mark() const
{
    if (!play_ || !play_->Watching) return "";
    std::string mark = play_->Demo ? _("DEMO") : _("ZÁZNAM");
    if (play_->SpeedUp > 1) mark += std::string("   ") + _("4x");
    return mark;
}
