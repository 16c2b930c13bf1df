// SPDX-License-Identifier: GPL-3.0-or-later
// Replays in the game: every game played is recorded from its start, through
// suspends, to its end, and kept in the data folder's "replays" folder; a
// replay is played through the game's own tick, watched in the window (from
// the command line, from the top five, or as the demo) or verified headless.
#include "game/Replays.h"

#include "assets/Embedded.h"
#include "common/CommandLine.h"
#include "common/DataFolder.h"
#include "common/Files.h"
#include "common/RecordFile.h"
#include "common/Texts.h"
#include "game/Form1.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

constexpr int kWatchSpeedUp = 4;
constexpr int kHoldFrames = 90; // the last frame stays a moment and a half
constexpr uint64_t kDemoIdleMs = 30000;
// The end-to-end tests shorten the idle time before the demo with this
// variable (milliseconds); it is no setting for players.
const char* const kDemoIdleVariable = "BRELOVKA_TEST_DEMO_IDLE_MS";
constexpr uint64_t kDemoLookMs = 1500; // the most one look of the demo timer counts

const char* const kReplayFolder = "replays";

uint64_t DemoIdleLimitMs()
{
    const char* text = std::getenv(kDemoIdleVariable);
    if (!text || !*text) return kDemoIdleMs;
    char* end = nullptr;
    const unsigned long long ms = std::strtoull(text, &end, 10);
    return *end == '\0' && text[0] != '-' ? uint64_t(ms) : kDemoIdleMs;
}

ReplayStart StartOf(const TForm1& f, ReplayOrigin origin)
{
    ReplayStart s;
    s.Origin = origin;
    s.GradeSum = f.GradeSum;
    s.GradesCaught = f.GradesCaught;
    s.GradeY = f.GradeY;
    s.TeacherX = f.TeacherX;
    s.PlayerX = f.PlayerX;
    s.ShotY = f.ShotY;
    s.ShotX = f.ShotX;
    s.BlastX = f.BlastX;
    s.BlastY = f.BlastY;
    s.FivesCaught = f.FivesCaught;
    s.Missed = f.Missed;
    s.PlayerMaxX = f.PlayerMaxX;
    s.GradeIndex = f.GradeIndex;
    s.TeacherIndex = f.TeacherIndex;
    s.StudentIndex = f.StudentIndex;
    s.ShotDown = f.ShotDown;
    s.Speed = f.Speed;
    s.Score = f.Score;
    s.PlayerY = f.PlayerY;
    s.Average = f.Average;
    s.ShotFlying = f.ShotFlying;
    s.BlastFrame = f.BlastFrame;
    s.Generator = GameGenerator().State();
    return s;
}

void ApplyStart(TForm1& f, const ReplayStart& s)
{
    f.GradeSum = s.GradeSum;
    f.GradesCaught = s.GradesCaught;
    f.GradeY = s.GradeY;
    f.TeacherX = s.TeacherX;
    f.PlayerX = s.PlayerX;
    f.ShotY = s.ShotY;
    f.ShotX = s.ShotX;
    f.BlastX = s.BlastX;
    f.BlastY = s.BlastY;
    f.FivesCaught = s.FivesCaught;
    f.Missed = s.Missed;
    f.PlayerMaxX = s.PlayerMaxX;
    f.GradeIndex = s.GradeIndex;
    f.TeacherIndex = s.TeacherIndex;
    f.StudentIndex = s.StudentIndex;
    f.ShotDown = s.ShotDown;
    f.Speed = s.Speed;
    f.Score = s.Score;
    f.PlayerY = s.PlayerY;
    f.Average = s.Average;
    f.ShotFlying = s.ShotFlying;
    f.BlastFrame = s.BlastFrame;
    GameGenerator().SetState(s.Generator);
}

std::string Hex(const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

} // namespace

std::string ReplayFileOfEntry(const TopListEntry& entry)
{
    uint8_t record[TopListRecordSize];
    EncodeTopListEntry(entry, record);
    return std::string(kReplayFolder) + "/top-" + Hex(record, sizeof record) + ".rpl";
}

std::string LastReplayFile() { return std::string(kReplayFolder) + "/last.rpl"; }

Replay DemoReplay() { return DecodeReplay(DemoReplayFile.Data, DemoReplayFile.Size); }

namespace {

// A replays folder that is not the player's own is said once a run.
bool replayFolderRefusalSaid = false;

// Writes `bytes` to `path` in the replays folder, made when missing. A folder
// that is not the player's own is never written into: said once.
void WriteIntoReplayFolder(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A folder made for a replay that could not be written goes again.
    bool made = false;
    try {
        made = MakeFolder(kReplayFolder);
    } catch (const EInOutError&) {
    }
    if (!IsOwnFolder(kReplayFolder)) {
        if (!replayFolderRefusalSaid)
            std::fprintf(stderr,
                         "brelovka: %s is not a real folder (a link, or another kind of file), so no replay is kept\n",
                         kReplayFolder);
        replayFolderRefusalSaid = true;
        return;
    }
    try {
        WriteReplayFile(path, bytes);
    } catch (...) {
        if (made) RemoveEmptyFolder(kReplayFolder);
        throw;
    }
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

void ForgetReplayFolderRefusal() { replayFolderRefusalSaid = false; }

bool IsOwnReplayName(const std::string& name)
{
    // A temporary: "." <the name it is for> ".brelovka-tmp-" <six characters>.
    if (IsTemporaryName(name)) return IsOwnReplayName(name.substr(1, name.rfind(".brelovka-tmp-") - 1));
    if (name == "last.rpl") return true;
    const std::string head = "top-", tail = ".rpl";
    constexpr size_t hexDigits = 2 * TopListRecordSize;
    if (name.size() != head.size() + hexDigits + tail.size()) return false;
    if (name.compare(0, head.size(), head) != 0 || name.compare(head.size() + hexDigits, tail.size(), tail) != 0)
        return false;
    return std::all_of(name.begin() + long(head.size()), name.begin() + long(head.size() + hexDigits), IsHexDigit);
}

void KeepEntryReplay(const std::vector<uint8_t>& bytes, const TopListEntry& entry)
{
    WriteIntoReplayFolder(ReplayFileOfEntry(entry), bytes);
}

void KeepFinishedReplay(const std::vector<uint8_t>& bytes, const TTopList& list)
{
    WriteIntoReplayFolder(LastReplayFile(), bytes);
    if (!IsOwnFolder(kReplayFolder)) return;
    std::set<std::string> keep = {LastReplayFile()};
    for (const TopListEntry& e : list) keep.insert(ReplayFileOfEntry(e));
    // What goes: the game's own replays of entries that left the top five,
    // and its temporaries that a crash left behind; nothing of another name.
    for (const std::string& name : FolderNames(kReplayFolder)) {
        const std::string path = std::string(kReplayFolder) + "/" + name;
        if (IsOwnReplayName(name) && !keep.count(path) && KindOf(path) == FileKind::Regular) {
            try {
                RemoveFile(path);
            } catch (const EInOutError&) {
            }
        }
    }
}

TForm1::~TForm1() = default;

bool TForm1::ShowingDemo() const { return Play && Play->Demo; }

void TForm1::StartRecording(ReplayOrigin origin) { Recorder.Begin(StartOf(*this, origin), ProjectVersion()); }

void TForm1::ResumeRecording()
{
    if (Recorder.Active())
        Recorder.Resume(Speed);
    else
        StartRecording(ReplayContinuedGame);
}

uint8_t TForm1::TickKeys()
{
    if (Play) {
        --Play->RunLeft;
        ++Play->Ticks;
        return Play->Keys;
    }
    uint8_t down = 0;
    if (GetAsyncKeyState(VK_LEFT) < 0) down |= TickLeft;
    if (GetAsyncKeyState(VK_RIGHT) < 0) down |= TickRight;
    if (GetAsyncKeyState(VK_UP) < 0) down |= TickUp;
    HeldOver &= down; // let go: counts again from the next press
    const uint8_t keys = uint8_t(down & ~HeldOver);
    Recorder.Tick(keys);
    return keys;
}

void TForm1::TickDone()
{
    if (Play)
        CheckPlay();
    else
        Recorder.AfterTick(Score, GameGenerator().State().Draws);
}

void TForm1::FinishReplay()
{
    EndedReplay.clear();
    ReplayResult result;
    result.Finished = true;
    result.Score = Score;
    result.Caught = GradesCaught;
    result.ShotDown = ShotDown;
    result.Missed = Missed;
    Replay replay;
    if (Recorder.Finish(result, replay)) EndedReplay = EncodeReplay(replay);
}

// A replay that cannot be kept costs the player nothing but the replay.
void TForm1::KeepEnteredReplay(const TopListEntry& entry)
{
    if (EndedReplay.empty()) return;
    try {
        KeepEntryReplay(EndedReplay, entry);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brelovka: the replay was not kept: %s\n", e.what());
    }
}

void TForm1::KeepReplay()
{
    if (EndedReplay.empty()) return;
    try {
        TTopList list{};
        ReadTopList(TopListFileName, list);
        KeepFinishedReplay(EndedReplay, list);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brelovka: the replay was not kept: %s\n", e.what());
    }
    EndedReplay.clear();
}

void TForm1::BeginPlay(const Replay& replay)
{
    Play = std::make_unique<ReplayPlay>();
    Play->Data = replay;
    ApplyStart(*this, replay.Start);
}

namespace {

void Compare(TForm1& f, ReplayPlay& p, const ReplayRecord& check)
{
    if (!p.Mismatch.empty()) return;
    const uint64_t draws = GameGenerator().State().Draws;
    if (check.Score == f.Score && check.Draws == draws) return;
    p.Mismatch = "tick " + std::to_string(p.Ticks) + ": score " + std::to_string(f.Score) + ", draws " +
                 std::to_string(draws) + "; recorded score " + std::to_string(check.Score) + ", draws " +
                 std::to_string(check.Draws);
}

} // namespace

bool TForm1::NextPlayTick()
{
    ReplayPlay& p = *Play;
    while (p.RunLeft == 0) {
        if (p.Next >= p.Data.Records.size()) return false;
        const ReplayRecord& r = p.Data.Records[p.Next++];
        switch (r.Type) {
        case ReplayRecord::Keys:
            p.Keys = r.KeyBits;
            p.RunLeft = r.Ticks;
            break;
        case ReplayRecord::Check:
            Compare(*this, p, r);
            break;
        case ReplayRecord::Resume:
            // Continued from the main menu, at the speed of that moment.
            Speed = r.Speed;
            zobraz();
            break;
        }
    }
    return true;
}

void TForm1::CheckPlay()
{
    ReplayPlay& p = *Play;
    while (p.RunLeft == 0 && p.Next < p.Data.Records.size() && p.Data.Records[p.Next].Type == ReplayRecord::Check)
        Compare(*this, p, p.Data.Records[p.Next++]);
}

std::string TForm1::VerifyReplay(const Replay& replay)
{
    BeginPlay(replay);
    Painting = false;
    Screen = ScreenPlaying;
    bool ended = false;
    while (Play->Mismatch.empty() && NextPlayTick()) {
        if (ended) {
            Play->Mismatch = "tick " + std::to_string(Play->Ticks) + ": the game has ended, the replay goes on";
            break;
        }
        try {
            TimerTimer(1);
        } catch (const std::exception& e) {
            Play->Mismatch = "tick " + std::to_string(Play->Ticks) + ": " + e.what();
            break;
        }
        ended = Missed >= MissesPerGame;
    }
    std::string mismatch = Play->Mismatch;
    LastPlayTicks = Play->Ticks;
    const ReplayResult& r = replay.Result;
    if (mismatch.empty() && (r.Score != Score || r.Caught != GradesCaught || r.ShotDown != ShotDown ||
                             r.Missed != Missed || r.Ticks != Play->Ticks || r.Finished != ended))
        mismatch = "tick " + std::to_string(Play->Ticks) + ": the result differs: score " + std::to_string(Score) +
                   ", caught " + std::to_string(GradesCaught) + ", shot down " + std::to_string(ShotDown) +
                   ", missed " + std::to_string(Missed) + (ended ? ", ended" : ", not ended") +
                   "; recorded score " + std::to_string(r.Score) + ", caught " + std::to_string(r.Caught) +
                   ", shot down " + std::to_string(r.ShotDown) + ", missed " + std::to_string(r.Missed) + ", ticks " +
                   std::to_string(r.Ticks) + (r.Finished ? ", ended" : ", not ended");
    Play.reset();
    Painting = true;
    return mismatch;
}

void TForm1::WatchReplay(const Replay& replay, WatchEnd end, bool demo)
{
    // What the watching interrupts comes back as it was when it ends.
    const ReplayStart saved = StartOf(*this, ReplayNewGame);
    const int8_t screen = Screen, menuItem = MenuItem;
    const int32_t cursorY = CursorY;
    const ByteBool soundOn = SoundOn;
    const bool canResume = CanResume, timer = Timer.Enabled();

    BeginPlay(replay);
    ReplayPlay& p = *Play;
    p.Watching = true;
    p.Demo = demo;
    p.End = end;
    p.SavedGame = saved;
    p.SavedScreen = screen;
    p.SavedMenuItem = menuItem;
    p.SavedCursorY = cursorY;
    p.SavedSoundOn = soundOn;
    p.SavedCanResume = canResume;
    p.SavedTimer = timer;
    if (demo) SoundOn = false;
    Screen = ScreenPlaying;
    Timer.SetEnabled(true);
    // Before the window is up (--replay), the first tick paints.
    if (DXDraw1.CanDraw()) zobraz();
}

void TForm1::EndWatch()
{
    std::unique_ptr<ReplayPlay> p = std::move(Play);
    Painting = true;
    ApplyStart(*this, p->SavedGame);
    Screen = p->SavedScreen;
    MenuItem = p->SavedMenuItem;
    CursorY = p->SavedCursorY;
    SoundOn = p->SavedSoundOn;
    CanResume = p->SavedCanResume;
    Timer.SetEnabled(p->SavedTimer);
    DemoIdleMs = 0;
    DemoPollMs = App().Clock().NowMs();
    switch (p->End) {
    case WatchBackToTopList:
        ZobrazTopList();
        break;
    case WatchBackToMainMenu:
        scr1();
        break;
    case WatchCloses:
        Close();
        break;
    }
}

void TForm1::TimerEvent(int lag)
{
    if (Play && Play->Watching)
        WatchTick();
    else
        TimerTimer(lag);
}

void TForm1::WatchTick()
{
    ReplayPlay& p = *Play;
    if (p.Ended) {
        // The last frame again, at the pace of the display: for a moment, or,
        // watched alone, with its notice until a key.
        if (p.End != WatchCloses && ++p.Hold >= kHoldFrames)
            EndWatch();
        else
            zobraz();
        return;
    }
    for (int i = 0; i < p.SpeedUp && !p.Ended; ++i) {
        Painting = i + 1 == p.SpeedUp;
        if (!NextPlayTick()) {
            p.Ended = true;
            break;
        }
        try {
            TimerTimer(1);
        } catch (...) {
            // Said once: the watching ends with the next tick.
            p.Ended = true;
            p.Hold = kHoldFrames;
            Painting = true;
            throw;
        }
        if (Missed >= MissesPerGame) p.Ended = true;
    }
    Painting = true;
}

void TForm1::WatchKey(uint16_t Key, TShiftState Shift)
{
    // The demo gives way to any key, which does nothing else.
    if (Play->Demo) {
        EndWatch();
        return;
    }
    if ((Shift & ssAlt) && Key == VK_RETURN)
        FullScreen();
    else if (Key == VK_ESCAPE || WaitingAfterReplay())
        EndWatch();
    else if (Key == VK_SPACE)
        Play->SpeedUp = Play->SpeedUp == 1 ? kWatchSpeedUp : 1;
}

bool ReplayKept(const std::string& path)
{
    return IsRegularFile(path);
}

void TForm1::WatchKeptReplay(const std::string& path)
{
    if (!ReplayKept(path)) return; // none kept: the top five's marks say so
    WatchReplay(ReadReplayFile(path), WatchBackToTopList, false);
}

bool TForm1::WaitingAfterReplay() const { return Play && Play->Watching && Play->Ended && Play->End == WatchCloses; }

std::string TForm1::ReplayMark() const
{
    if (!Play || !Play->Watching) return "";
    std::string mark = Play->Demo ? _("DEMO") : _("ZÁZNAM");
    if (Play->SpeedUp > 1) mark += std::string("   ") + _("4x");
    return mark;
}

void TForm1::DemoTimerTimer()
{
    // Idle time counts while the main menu is up and the loop runs: a modal
    // error box, which holds the loop, counts for no more than one look.
    const uint64_t now = App().Clock().NowMs();
    const uint64_t since = now > DemoPollMs ? now - DemoPollMs : 0;
    DemoPollMs = now;
    if (!DemoOn || Play || Screen != ScreenMainMenu) {
        DemoIdleMs = 0;
        return;
    }
    DemoIdleMs += std::min<uint64_t>(since, kDemoLookMs);
    if (DemoIdleMs < DemoIdleLimitMs()) return;
    Replay demo;
    try {
        demo = DemoReplay();
    } catch (...) {
        DemoOn = false; // said once, not every second
        throw;
    }
    WatchReplay(demo, WatchBackToMainMenu, true);
}

void TForm1::WatchAlone(const Replay& replay)
{
    StartTimer.SetEnabled(false);
    DemoTimer.SetEnabled(false);
    if (DXSound1.AutoInitialize) DXSound1.Initialize(); // the replay's first sound comes at once
    SoundOn = true;
    SetDisplayMode(false); // the game's framed window, whatever a player's settings say
    WatchReplay(replay, WatchCloses, false);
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
    ChooseHeadlessDrivers();
    TSystemClock clock;
    TApplication app(clock);
    app.ErrorBox = [err](const std::string&, const std::string& text) { std::fprintf(err, "brelovka: %s\n", text.c_str()); };
    TForm1 form(app);
    const std::string mismatch = form.VerifyReplay(replay);
    std::fprintf(out, "score %d\ncaught %d\nshot down %d\nmissed %d\nticks %u\n", int(form.Score),
                 int(form.GradesCaught), int(form.ShotDown), int(form.Missed), unsigned(form.LastPlayTicks));
    if (mismatch.empty()) {
        std::fprintf(out, "ok\n");
        return 0;
    }
    std::fprintf(out, "differs at %s\n", mismatch.c_str());
    return 1;
}
