// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IntentRecord.h"

#include "common/DataFolder.h"
#include "common/Files.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

const char* const Header = "brelovka commit";
const char* const Trailer = "end";
constexpr size_t MaxRecordSize = 4096;

CommitStepHook stepHook = nullptr;

void Step(const char* name)
{
    if (stepHook) stepHook(name);
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string InFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// Writes and syncs the record as every other file is written: a temporary,
// synced and renamed over, so a link in its place is replaced, never written
// through. On failure nothing of it is left, and it throws.
void WriteRecord(const std::string& path, const std::vector<std::pair<std::string, std::string>>& moves)
{
    std::string body = std::string(Header) + "\n";
    for (const auto& [temp, target] : moves) body += temp + " " + target + "\n";
    const std::string trailer = std::string(Trailer) + "\n";

    RecordWriter record(path, 1);
    for (char c : body) record.Write(reinterpret_cast<const uint8_t*>(&c));
    Step("record half written");
    for (char c : trailer) record.Write(reinterpret_cast<const uint8_t*>(&c));
    record.Test();
    record.Commit();
}

// The moves of a complete, well-formed record; nothing for a missing,
// incomplete or foreign one. A move is taken only for a target in `targets`
// and a temporary of that target, so an edited record cannot move other files.
std::vector<std::pair<std::string, std::string>> ReadRecord(const std::string& path,
                                                            const std::vector<std::string>& targets, bool& complete)
{
    complete = false;
    std::vector<std::pair<std::string, std::string>> moves;
    // Not through a link: the record is a file of ours, or nothing.
    if (KindOf(path) != FileKind::Regular) return moves;
    std::string text;
    try {
        const int fd = OpenRegularFile(path, false);
        uint8_t buffer[MaxRecordSize + 1];
        const size_t n = ReadFully(fd, buffer, sizeof buffer);
        CloseFileQuietly(fd);
        if (n <= MaxRecordSize) text.assign(reinterpret_cast<const char*>(buffer), n);
    } catch (const EInOutError&) {
        return moves;
    }

    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != Header) return {};
    while (std::getline(lines, line)) {
        if (line == Trailer) {
            complete = lines.peek() == EOF;
            if (!complete) return {};
            return moves;
        }
        size_t space = line.find(' ');
        if (space == std::string::npos) return {};
        std::string temp = line.substr(0, space), target = line.substr(space + 1);
        if (std::find(targets.begin(), targets.end(), target) == targets.end() || !IsTemporaryName(temp, target))
            return {};
        moves.emplace_back(temp, target);
    }
    return {}; // no trailer: the record was cut short
}

} // namespace

void SetCommitStepHook(CommitStepHook hook) { stepHook = hook; }

void CommitTogether(const std::string& intentPath, std::initializer_list<RecordWriter*> writers)
{
    Step("temporaries written");
    for (RecordWriter* writer : writers) writer->Finish();
    Step("temporaries synced");

    std::vector<std::pair<std::string, std::string>> moves;
    for (RecordWriter* writer : writers) moves.emplace_back(BaseName(writer->TempPath()), BaseName(writer->Path()));
    WriteRecord(intentPath, moves);
    Step("record written");

    // From here on the record holds the commit: the temporaries belong to it,
    // and a failure leaves them and the record for recovery to finish.
    for (RecordWriter* writer : writers) writer->committed_ = true;
    int n = 0;
    for (RecordWriter* writer : writers) {
        MoveOver(writer->tempPath_, writer->path_);
        const std::string step = "renamed " + std::to_string(++n);
        Step(step.c_str());
    }
    const std::string folder = FolderOf(intentPath);
    FlushFolder(folder);
    Step("folder flushed");
    RemoveFile(intentPath);
    Step("record removed");
    FlushFolder(folder);
}

void RecoverTogether(const std::string& intentPath, const std::vector<std::string>& targets)
{
    if (KindOf(intentPath) == FileKind::Missing) return;
    const std::string folder = FolderOf(intentPath);
    bool complete = false;
    const auto moves = ReadRecord(intentPath, targets, complete);
    if (complete) {
        // A temporary already gone was renamed before the crash.
        for (const auto& [temp, target] : moves) {
            const std::string from = InFolder(folder, temp);
            if (KindOf(from) == FileKind::Missing) continue;
            MoveOver(from, InFolder(folder, target));
        }
        FlushFolder(folder);
    }
    RemoveFile(intentPath, true);
    FlushFolder(folder);
}

namespace {

int SweepFolder(const std::string& folder, const std::vector<std::string>& targets, int depth)
{
    std::vector<std::string> strays, subfolders;
    for (const std::string& name : FolderNames(folder)) {
        bool ours = false;
        if (targets.empty()) {
            ours = IsTemporaryName(name);
            if (!ours && IsOwnFolder(InFolder(folder, name))) subfolders.push_back(name);
        } else {
            for (const std::string& target : targets) ours = ours || IsTemporaryName(name, target);
        }
        if (ours) strays.push_back(name);
    }
    int removed = 0;
    for (const std::string& name : strays) {
        const std::string path = InFolder(folder, name);
        if (KindOf(path) != FileKind::Regular) continue;
        try {
            RemoveFile(path);
            ++removed;
        } catch (const EInOutError&) {
        }
    }
    // One level down: the temporaries of files kept in a folder of their own
    // (the menu pictures, the replays); only in a real folder of the player's,
    // never through a link.
    if (targets.empty() && depth > 0)
        for (const std::string& name : subfolders) removed += SweepFolder(InFolder(folder, name), targets, depth - 1);
    return removed;
}

} // namespace

int RemoveStrayTemporaries(const std::string& folder, const std::vector<std::string>& targets)
{
    return SweepFolder(folder, targets, 1);
}
