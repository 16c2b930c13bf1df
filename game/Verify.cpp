// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Verify.h"

#include "game/ReplaySession.h"

namespace {

// Leaves out the ticks, which the mismatch message adds for the recorded side only: its opening
// "tick N" already gives the played count.
std::string Counters(const ReplayResult& r)
{
    return "score " + std::to_string(r.Score) + ", caught " + std::to_string(r.Caught) + ", shot down " +
           std::to_string(r.ShotDown) + ", missed " + std::to_string(r.Missed);
}

std::string Ending(const ReplayResult& r) { return r.Finished ? ", ended" : ", not ended"; }

} // namespace

ReplayCheck CheckReplay(const Replay& replay, const GameWorld& world)
{
    ReplayCheck check;
    ReplaySession session;
    session.BeginPlaying(replay, check.Game);
    ReplayPlay& p = session.Played();
    bool ended = false;
    // A mismatch that the session itself notes in p also stops the loop, so the first difference
    // is the one kept.
    while (p.Mismatch.empty() && session.NextPlayTick(check.Game)) {
        // Tested only once a further tick has been fetched: a replay whose last tick ends the game
        // passes, one with a single tick more does not.
        if (ended) {
            p.Mismatch = "tick " + std::to_string(p.Ticks) + ": the game has ended, the replay goes on";
            break;
        }
        // TickGame throws on a picture index past its list, for one; caught here, that becomes a
        // mismatch naming its tick, and the counters reached so far are still reported.
        try {
            TickGame(check.Game, session.PlayedKeys(), world, nullptr);
        } catch (const std::exception& e) {
            p.Mismatch = "tick " + std::to_string(p.Ticks) + ": " + e.what();
            break;
        }
        session.AfterTick(check.Game);
        ended = check.Game.Over();
    }
    check.Mismatch = p.Mismatch;
    check.Played = ResultOf(check.Game, ended, p.Ticks);
    const ReplayResult& r = replay.Result;
    // Compared only if no tick differed. Keys that run out before the game is over leave ended
    // false, so a recording marked as finished differs here.
    if (check.Mismatch.empty() && !(check.Played == r))
        check.Mismatch = "tick " + std::to_string(p.Ticks) + ": the result differs: " + Counters(check.Played) +
                         Ending(check.Played) + "; recorded " + Counters(r) + ", ticks " + std::to_string(r.Ticks) +
                         Ending(r);
    return check;
}

int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err)
{
    Replay replay;
    try {
        replay = ReadReplayFile(path);
    } catch (const std::exception& e) {
        std::fprintf(err, "brelovka: %s: %s\n", path.c_str(), e.what());
        return 2;
    }
    // Outside the try above, so that 2 stands for a failed read alone.
    const ReplayCheck check = CheckReplay(replay);
    const ReplayResult& r = check.Played;
    std::fprintf(out, "score %d\ncaught %d\nshot down %d\nmissed %d\nticks %u\n", int(r.Score), int(r.Caught),
                 int(r.ShotDown), int(r.Missed), unsigned(r.Ticks));
    if (check.Mismatch.empty()) {
        std::fprintf(out, "ok\n");
        return 0;
    }
    std::fprintf(out, "differs at %s\n", check.Mismatch.c_str());
    return 1;
}
