// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/Replay.h"

#include "assets/Catalogue.h"
#include "common/Files.h"
#include "common/LittleEndian.h"
#include "common/RecordFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <variant>

namespace {

// Eight characters without a closing zero, so sizeof gives just the bytes that are written and
// compared.
constexpr char kMagic[8] = {'B', 'R', 'L', 'R', 'E', 'P', 'L', 'Y'};
constexpr size_t kMaxVersionText = 32;
// Stands where a record's type byte would, so no ReplayRecord type may have this value.
constexpr char kEnd = 'E';

// Appends values to `out` with fixed widths and byte order, whatever the machine. EncodeReplay and
// DecodeReplay must name the same widths in the same order, as the file holds no field names or
// lengths apart from the version's.
class Writer {
public:
    void Bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v)
    {
        uint8_t b[2];
        PutU16(b, v);
        Bytes(b, 2);
    }
    void U32(uint32_t v)
    {
        uint8_t b[4];
        PutU32(b, v);
        Bytes(b, 4);
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void U64(uint64_t v)
    {
        uint8_t b[8];
        PutU64(b, v);
        Bytes(b, 8);
    }
    void F64(double v)
    {
        uint8_t b[8];
        PutF64(b, v);
        Bytes(b, 8);
    }
    // A field of the game state, by its type.
    void Put(int32_t v) { I32(v); }
    // The overload is chosen by the member's type in GameState, so changing that type changes the
    // bytes in the file and breaks the formats already written.
    void Put(uint16_t v) { U16(v); }
    void Put(double v) { F64(v); }
    void Put(bool v) { U8(v ? 1 : 0); }
    // A negative value keeps its bits: -1 is written as 255, and Reader's cast to int8_t makes it
    // -1 again.
    void Put(int8_t v) { U8(uint8_t(v)); }
    std::vector<uint8_t> out;
};

// Walks over bytes it does not own, so they must outlive it. All reads go through Take, which
// makes that the one place where the length is checked.
class Reader {
public:
    Reader(const uint8_t* data, size_t size)
        : p_(data),
          left_(size)
    {
    }
    const uint8_t* Take(size_t n, const char* what)
    {
        // Compares with what is left before moving, so a short file ends in an error and not in a
        // read past its end. `what` names the part for the message.
        if (n > left_) throw EReplayFormat(std::string("the replay is cut short in ") + what);
        const uint8_t* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    uint8_t U8(const char* what) { return *Take(1, what); }
    uint16_t U16(const char* what) { return GetU16(Take(2, what)); }
    uint32_t U32(const char* what) { return GetU32(Take(4, what)); }
    int32_t I32(const char* what) { return GetI32(Take(4, what)); }
    uint64_t U64(const char* what) { return GetU64(Take(8, what)); }
    double F64(const char* what) { return GetF64(Take(8, what)); }
    // A field of the game's starting state, by its type. Its one flag is
    // the rocket's, 0 or 1.
    void Get(int32_t& v) { v = I32(kStart); }
    void Get(uint16_t& v) { v = U16(kStart); }
    void Get(double& v) { v = F64(kStart); }
    // Bytes above 1 are refused rather than taken as true, so a flag has just one form in the
    // file.
    void Get(bool& v)
    {
        const uint8_t byte = U8(kStart);
        if (byte > 1) throw EReplayFormat("the replay has a bad rocket flag");
        v = byte != 0;
    }
    void Get(int8_t& v) { v = int8_t(U8(kStart)); }
    size_t Left() const { return left_; }
    static constexpr const char* kStart = "its starting state";

private:
    const uint8_t* p_;
    size_t left_;
};

// The fields of the starting state in the order that each format version
// writes them, frozen with the version (docs/replay-format.md): a field added
// to GameState goes into the layout of a new version, never into one that
// replays have been written in, so that every replay ever kept stays readable.
constexpr GameStateMember kStartOfFormat1[] = {
    &GameState::GradeSum,   &GameState::GradesCaught, &GameState::GradeY,       &GameState::TeacherX,
    &GameState::PlayerX,    &GameState::ShotY,        &GameState::ShotX,        &GameState::BlastX,
    &GameState::BlastY,     &GameState::FivesCaught,  &GameState::Missed,       &GameState::PlayerMaxX,
    &GameState::GradeIndex, &GameState::TeacherIndex, &GameState::StudentIndex, &GameState::ShotDown,
    &GameState::Speed,      &GameState::Score,        &GameState::PlayerY,      &GameState::Average,
    &GameState::ShotFlying, &GameState::BlastFrame,
};

// begin and end let a range-for walk one version's fields. The entry for version 0 has a count of
// 0, so that a format number can be used as the index without subtracting 1.
struct StartLayout {
    const GameStateMember* Fields;
    size_t Count;
    const GameStateMember* begin() const { return Fields; }
    const GameStateMember* end() const { return Fields + Count; }
};

// Indexed by format version, from 1.
constexpr StartLayout kStartLayouts[] = {
    {nullptr, 0},
    {kStartOfFormat1, std::size(kStartOfFormat1)},
};
// Raising the version without adding a layout stops the build here, and so does adding one without
// raising it. Two entries go with version 1.
static_assert(std::size(kStartLayouts) == kReplayFormatVersion + 1u, "every format version has its start's layout");

uint8_t Flag(Reader& in, const char* what)
{
    const uint8_t v = in.U8(what);
    if (v > 1) throw EReplayFormat(std::string("the replay has a bad ") + what);
    return v;
}

// `count` itself is already out of range: with 5 pictures, 0 to 4 pass. The value is unsigned, so
// there is no lower bound to check.
void Index(uint16_t value, int count, const char* what)
{
    if (value >= count) throw EReplayFormat(std::string("the replay's ") + what + " is out of range");
}

} // namespace

// The tick count comes from the caller, while the other figures are read from the game as it
// stands.
ReplayResult ResultOf(const GameState& game, bool finished, uint32_t ticks)
{
    ReplayResult result;
    result.Finished = finished;
    result.Score = game.Score;
    result.Caught = game.GradesCaught;
    result.ShotDown = game.ShotDown;
    result.Missed = game.Missed;
    result.Ticks = ticks;
    return result;
}

bool operator==(const ReplayResult& a, const ReplayResult& b)
{
    return a.Finished == b.Finished && a.Score == b.Score && a.Caught == b.Caught && a.ShotDown == b.ShotDown &&
           a.Missed == b.Missed && a.Ticks == b.Ticks;
}

// Takes the random generator's state along with the game. The same keys lead to the same game only
// if the random draws repeat as well.
ReplayStart ReplayStart::Now(const GameState& game, ReplayOrigin origin)
{
    return ReplayStart{game, origin, GameGenerator().State()};
}

void ReplayStart::Restore(GameState& game) const
{
    // Copies only the GameState part; the origin stays behind. The generator is set beside it, so
    // this call also changes the draws of whatever else uses GameGenerator.
    game = *this;
    GameGenerator().SetState(Generator);
}

bool ReplayStartHas(uint16_t format, GameStateMember member)
{
    // Comes before the lookup because `format` is the index into kStartLayouts.
    if (format < 1 || format > kReplayFormatVersion) return false;
    for (const GameStateMember& field : kStartLayouts[format])
        if (field == member) return true;
    return false;
}

// Writes the header, the start, the records and the result, in the order that DecodeReplay reads
// them. `format` may be an older version, whose layout then decides which fields of the start are
// written.
std::vector<uint8_t> EncodeReplay(const Replay& replay, uint16_t format)
{
    if (format < 1 || format > kReplayFormatVersion) throw EReplayFormat("no replay format " + std::to_string(format));
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.U16(format);
    // Cut to the 32 characters that DecodeReplay accepts, which also keeps the length within its
    // single byte.
    const std::string version = replay.GameVersion.substr(0, kMaxVersionText);
    w.U8(uint8_t(version.size()));
    w.Bytes(version.data(), version.size());

    const ReplayStart& s = replay.Start;
    w.U8(s.Origin);
    // Each layout entry is a variant of member pointers; visit hands over the real type, and that
    // picks the Put with the right width.
    for (const GameStateMember& field : kStartLayouts[format])
        std::visit([&](auto member) { w.Put(s.*member); }, field);
    w.U64(s.Generator.State);
    w.U64(s.Generator.Stream);
    w.U64(s.Generator.Draws);

    for (const ReplayRecord& r : replay.Records) {
        w.U8(uint8_t(r.Type));
        switch (r.Type) {
        case ReplayRecord::Keys:
            w.U8(r.KeyBits);
            w.U32(r.Ticks);
            break;
        case ReplayRecord::Check:
            w.U32(r.Ticks);
            w.I32(r.Score);
            w.U64(r.Draws);
            break;
        case ReplayRecord::Resume:
            w.U16(r.Speed);
            break;
        }
    }

    const ReplayResult& e = replay.Result;
    w.U8(uint8_t(kEnd));
    w.U8(e.Finished ? 1 : 0);
    w.I32(e.Score);
    w.I32(e.Caught);
    w.U16(e.ShotDown);
    w.I32(e.Missed);
    w.U32(e.Ticks);
    return w.out;
}

Replay DecodeReplay(const uint8_t* data, size_t size)
{
    // The length is tested first so that memcmp does not read past a short file. This error alone
    // passes true, which sets a foreign file apart from a damaged replay.
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        throw EReplayFormat("not a replay of Brelovka", true);
    // Stands after the magic, so a big file of another kind is reported as no replay and not as
    // one that is too big. ReadReplayBytes hands over one byte above the limit for this check to
    // find.
    if (size > kMaxReplayBytes) throw EReplayFormat("the replay is too big");
    Reader in(data + sizeof kMagic, size - sizeof kMagic);
    const uint16_t format = in.U16("its header");
    if (format < 1 || format > kReplayFormatVersion)
        throw EReplayFormat("the replay's format " + std::to_string(format) + " is not known (this game reads " +
                            (kReplayFormatVersion == 1 ? "1" : "1 to " + std::to_string(kReplayFormatVersion)) + ")");

    Replay replay;
    const uint8_t versionLength = in.U8("its header");
    if (versionLength == 0 || versionLength > kMaxVersionText) throw EReplayFormat("the replay has a bad game version");
    const uint8_t* version = in.Take(versionLength, "its header");
    // Allows the visible ASCII characters from "!" to "~", so the version has no spaces, control
    // characters or line ends.
    for (size_t i = 0; i < versionLength; ++i)
        if (version[i] < 0x21 || version[i] > 0x7e) throw EReplayFormat("the replay has a bad game version");
    replay.GameVersion.assign(reinterpret_cast<const char*>(version), versionLength);

    const char* start = Reader::kStart;
    ReplayStart& s = replay.Start;
    s.Origin = in.U8(start);
    if (s.Origin >= kReplayOrigins) throw EReplayFormat("the replay has a bad origin");
    for (const GameStateMember& field : kStartLayouts[format])
        std::visit([&](auto member) { in.Get(s.*member); }, field);
    s.Generator.State = in.U64(start);
    s.Generator.Stream = in.U64(start);
    s.Generator.Draws = in.U64(start);
    // These numbers come from the file and pick entries of the catalogue, so they are checked
    // before the start is handed on.
    Index(s.GradeIndex, Catalogue::Grades, "grade");
    Index(s.TeacherIndex, Catalogue::Teachers, "teacher");
    Index(s.StudentIndex, Catalogue::Students, "student");
    if (s.Generator.Stream % 2 == 0) throw EReplayFormat("the replay has a bad generator state");
    // A blast counts its frames down to 0, and -1 is none; a game moves at a
    // speed of 1 at least (a new or loaded game takes 0 as 1).
    if (s.BlastFrame < -1 || s.BlastFrame > Catalogue::BlastFrames.Last())
        throw EReplayFormat("the replay's blast frame is out of range");
    if (s.Speed == 0) throw EReplayFormat("the replay's speed is out of range");

    // The sum of the key runs so far, never above kMaxReplayTicks. The check values and the result
    // are held against it.
    uint32_t ticks = 0;
    for (;;) {
        // Only the end byte leaves the loop normally. A file that stops earlier makes this read
        // throw, so a cut recording is not taken for a whole one.
        const char kind = char(in.U8("its ticks (no end)"));
        if (kind == kEnd) break;
        ReplayRecord r;
        switch (kind) {
        case ReplayRecord::Keys:
            r.Type = ReplayRecord::Keys;
            r.KeyBits = in.U8("its ticks");
            r.Ticks = in.U32("its ticks");
            // A comparison by size catches stray bits only because the three flags are meant to
            // fill the lowest bits; a new flag must join this mask.
            if (r.KeyBits > (TickLeft | TickRight | TickUp)) throw EReplayFormat("the replay has bad keys");
            // Subtracting from the limit avoids the sum `ticks + r.Ticks`, which could wrap around
            // in 32 bits. The difference cannot wrap, as `ticks` is never above the limit.
            if (r.Ticks == 0 || r.Ticks > kMaxReplayTicks - ticks)
                throw EReplayFormat("the replay's ticks are too many or none");
            ticks += r.Ticks;
            break;
        case ReplayRecord::Check:
            r.Type = ReplayRecord::Check;
            r.Ticks = in.U32("its check values");
            r.Score = in.I32("its check values");
            r.Draws = in.U64("its check values");
            // A check belongs right after the tick it describes: after runs of 30 and 20 ticks it
            // must say 50.
            if (r.Ticks != ticks) throw EReplayFormat("the replay has a check value out of place");
            break;
        case ReplayRecord::Resume:
            r.Type = ReplayRecord::Resume;
            r.Speed = in.U16("its ticks");
            if (r.Speed == 0) throw EReplayFormat("the replay's speed is out of range");
            break;
        default:
            throw EReplayFormat("the replay has an unknown record");
        }
        replay.Records.push_back(r);
    }

    const char* end = "its result";
    ReplayResult& e = replay.Result;
    e.Finished = Flag(in, "result") != 0;
    e.Score = in.I32(end);
    e.Caught = in.I32(end);
    e.ShotDown = in.U16(end);
    e.Missed = in.I32(end);
    e.Ticks = in.U32(end);
    if (e.Ticks != ticks) throw EReplayFormat("the replay's result does not count its ticks");
    // Bytes after the result are an error, so the end byte and the result must close the file.
    if (in.Left() != 0) throw EReplayFormat("the replay goes on after its result");
    return replay;
}

Replay ReadReplayFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadReplayBytes(path);
    try {
        return DecodeReplay(bytes.data(), bytes.size());
    } catch (Exception& e) {
        // Caught by reference and rethrown with a plain throw, so the added path and the
        // exception's own type both reach the caller. A path that is already set is kept.
        if (e.File.empty()) e.File = FullPath(path);
        throw;
    }
}

std::vector<uint8_t> ReadReplayBytes(const std::string& path)
{
    // The outer try adds the path to errors from opening as well as reading; the inner one closes
    // the descriptor, which exists only once the opening has succeeded.
    try {
        const int fd = OpenRegularFile(path, false);
        // One byte more than a replay may hold tells a file that is too big.
        std::vector<uint8_t> bytes(kMaxReplayBytes + 1);
        try {
            bytes.resize(ReadFully(fd, bytes.data(), bytes.size()));
        } catch (...) {
            CloseFileQuietly(fd);
            throw;
        }
        CloseFileQuietly(fd);
        return bytes;
    } catch (Exception& e) {
        if (e.File.empty()) e.File = FullPath(path);
        throw;
    }
}

// Takes bytes that are already encoded, so an encoding error comes before any file is touched. As
// with the preferences, Commit is reached only if Write and Test have not thrown.
void WriteReplayFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    RecordWriter file(path, bytes.size());
    file.Write(bytes.data());
    file.Test();
    file.Commit();
}

namespace {

// The bytes each part takes in the file, to stop a recording before it outgrows one.
constexpr size_t kHeadBytes = 8 + 2 + 1 + 32 + 101 + 20;
// Must match what EncodeReplay writes, type byte included: keys 1 + 1 + 4, check 1 + 4 + 4 + 8,
// resume 1 + 2. The closing 20 of the head is the end byte and the result, 1 + 1 + 4 + 4 + 2 + 4 +
// 4.
constexpr size_t kKeysBytes = 6, kCheckBytes = 17, kResumeBytes = 3;

} // namespace

// Drops a recording that was not finished. The head, with the longest version and the result, is
// counted from the start, so there is always room left to close the file.
void ReplayRecorder::Begin(const ReplayStart& start, const std::string& gameVersion)
{
    replay_ = Replay{};
    replay_.GameVersion = gameVersion;
    replay_.Start = start;
    active_ = true;
    tooLong_ = false;
    bytes_ = kHeadBytes;
}

// To be called once for each game tick, before AfterTick, with the keys that the tick is given.
// Without an active recording, or once it is too long, it does nothing.
void ReplayRecorder::Tick(uint8_t keys)
{
    if (!active_ || tooLong_) return;
    // Tested before counting, so a game of exactly kMaxReplayTicks is still kept, the same limit
    // that DecodeReplay sets.
    if (replay_.Result.Ticks >= kMaxReplayTicks) {
        tooLong_ = true;
        return;
    }
    ++replay_.Result.Ticks;
    std::vector<ReplayRecord>& records = replay_.Records;
    // Joins equal keys into one run: 1, 1, 1, 0 gives a run of 3 and a run of 1. Only the last
    // record is looked at, so a check or resume between two ticks starts a new run and keeps its
    // place among them.
    if (!records.empty() && records.back().Type == ReplayRecord::Keys && records.back().KeyBits == keys) {
        ++records.back().Ticks;
        return;
    }
    ReplayRecord run;
    run.Type = ReplayRecord::Keys;
    run.KeyBits = keys;
    run.Ticks = 1;
    records.push_back(run);
    bytes_ += kKeysBytes;
    // The record is already added, but that does not matter: once this flag is set, Finish
    // discards the whole recording.
    if (bytes_ > kMaxReplayBytes) tooLong_ = true;
}

void ReplayRecorder::AfterTick(int32_t score, uint64_t draws)
{
    // Relies on Tick having just counted. A second call without a new tick would add the same
    // check again, and a call before the first tick would add one at 0.
    if (!active_ || tooLong_ || replay_.Result.Ticks % kReplayCheckTicks != 0) return;
    ReplayRecord check;
    check.Type = ReplayRecord::Check;
    check.Ticks = replay_.Result.Ticks;
    check.Score = score;
    check.Draws = draws;
    replay_.Records.push_back(check);
    bytes_ += kCheckBytes;
    if (bytes_ > kMaxReplayBytes) tooLong_ = true;
}

// Its place among the records tells at which tick the game went on. `speed` must not be 0, or
// DecodeReplay refuses the whole replay.
void ReplayRecorder::Resume(uint16_t speed)
{
    if (!active_ || tooLong_) return;
    ReplayRecord resume;
    resume.Type = ReplayRecord::Resume;
    resume.Speed = speed;
    replay_.Records.push_back(resume);
    bytes_ += kResumeBytes;
    if (bytes_ > kMaxReplayBytes) tooLong_ = true;
}

// Returns false and leaves `into` as it was when nothing was recorded or the recording grew too
// long. It ends the recording in either case, so a second call gives false.
bool ReplayRecorder::Finish(const ReplayResult& result, Replay& into)
{
    const bool keep = active_ && !tooLong_;
    active_ = false;
    if (!keep) return false;
    // The ticks are the recorder's own count.
    const uint32_t ticks = replay_.Result.Ticks;
    replay_.Result = result;
    // Put back over the count in `result`, because DecodeReplay demands that the result's ticks
    // equal the sum of the key runs.
    replay_.Result.Ticks = ticks;
    into = std::move(replay_);
    // A moved-from replay holds unspecified contents, so it is replaced with an empty one.
    replay_ = Replay{};
    return true;
}
