// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Verify.h"

#include "game/Form1.h"

// Reads the replay before anything of the game is made, then plays it through the form's own tick
// and prints the totals the play reached, so they appear on a mismatch too.
int VerifyReplayFile(const std::string& path, std::FILE* out, std::FILE* err)
{
    Replay replay;
    try {
        replay = ReadReplayFile(path);
    } catch (const std::exception& e) {
        std::fprintf(err, "brelovka: %s: %s\n", path.c_str(), e.what());
        return 2;
    }
    ChooseHeadlessDrivers();
    TSystemClock clock;
    TApplication app(clock);
    app.ErrorBox = [err](const std::string&, const std::string& text) {
        std::fprintf(err, "brelovka: %s\n", text.c_str());
    };
    TForm1 form(app);
    const std::string mismatch = form.VerifyReplay(replay);
    // VerifyReplay leaves Game as the last tick left it but ends the play, so the tick count comes
    // from LastPlayTicks, copied beforehand.
    std::fprintf(out, "score %d\ncaught %d\nshot down %d\nmissed %d\nticks %u\n", int(form.Game.Score),
                 int(form.Game.GradesCaught), int(form.Game.ShotDown), int(form.Game.Missed),
                 unsigned(form.LastPlayTicks));
    if (mismatch.empty()) {
        std::fprintf(out, "ok\n");
        return 0;
    }
    std::fprintf(out, "differs at %s\n", mismatch.c_str());
    return 1;
}
