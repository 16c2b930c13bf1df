// SPDX-License-Identifier: GPL-3.0-or-later
// A replay file as any bytes: read from the file, refused with its message or
// taken; a replay taken is written back to the same bytes, and one of up to
// 5000 ticks is played through the headless game to its end, verified, and
// then watched as the window shows it (every frame painted) for its first
// ticks, which must raise no error box.
#include "HeadlessGame.h"

#include "game/Menus.h"
#include "game/Replay.h"
#include "game/Verify.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HeadlessGame game(BRELOVKA_IMAGES_DIR);
    WriteFileBytes("fuzz.rpl", data, size);
    Replay replay;
    try {
        replay = ReadReplayFile("fuzz.rpl");
    } catch (const EReplayFormat& e) {
        if (std::strlen(e.what()) == 0) __builtin_trap();
        return 0;
    }
    const std::vector<uint8_t> again = EncodeReplay(replay);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
    if (replay.Result.Ticks > 5000) return 0;
    if (CheckReplay(replay).Played.Ticks > replay.Result.Ticks) __builtin_trap();

    TForm1& form = game.Form();
    game.BackToMainMenu();
    game.Errors.clear();
    form.WatchReplay(replay, ReplayPlay::BackToMainMenu, false);
    // Its first 240 ticks painted (a start that cannot be painted shows at
    // once), then Esc; a shorter one ends by itself after its last frame is
    // held a moment and a half.
    const uint32_t watched = std::min<uint32_t>(replay.Result.Ticks, 240) + 100;
    for (uint32_t n = 0; form.Replays.Playing() && n < watched; ++n) game.Tick(0);
    if (form.Replays.Playing() && replay.Result.Ticks > 240) game.Key(VK_ESCAPE);
    if (form.Replays.Playing() || !game.Errors.empty() || form.View.Screen != ScreenMainMenu) __builtin_trap();
    return 0;
}
