// A replay file as any bytes: read from the file, refused with its message or
// taken; a replay taken is written back to the same bytes, and one of up to
// 5000 ticks is played through the headless game to its end.
#include "HeadlessGame.h"

#include "game/Replay.h"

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
    if (replay.Result.Ticks <= 5000) {
        game.Form().VerifyReplay(replay);
        if (game.Form().LastPlayTicks > replay.Result.Ticks) __builtin_trap();
    }
    return 0;
}
