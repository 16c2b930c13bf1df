// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DataFolder.h"

#include "common/Exception.h"
#include "common/Files.h"
#include "common/FolderLock.h"
#include "common/Language.h"
#include "common/LittleEndian.h"
#include "common/Random.h"
#include "common/RecordFile.h"
#include "common/Texts.h"
#include "common/TopList.h"

#include <vector>

namespace {

bool Exists(const std::string& path) { return KindOf(path) != FileKind::Missing; }

// mkdir -p: every missing folder on the way is made, for the user alone.
void MakeFolders(const std::string& folder)
{
    if (IsFolder(folder)) return;
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        // A drive ("C:") or a server's share is no folder to make.
        const bool root = part.size() == 2 && part[1] == ':';
        if (!part.empty() && part.back() != '/' && !root) {
            bool made = true;
            try {
                made = MakeFolder(part);
            } catch (const EInOutError& e) {
                if (!IsFolder(part)) throw Exception(Filled(R_("Cannot create the folder %s: %s"), {ShownPath(folder), e.what()}));
            }
            // A file on the way ($XDG_DATA_HOME naming one, say) is said as such.
            if (!made && IsRegularFile(part)) {
                const std::string notAFolder = Filled(R_("%s is not a folder"), {ShownPath(part)});
                throw Exception(part == folder ? notAFolder
                                               : Filled(R_("Cannot create the folder %s: %s"), {ShownPath(folder), notAFolder}));
            }
        }
        if (slash == std::string::npos) break;
    }
}

// Writes `bytes` to `name` as one record, through a temporary file.
void WriteWhole(const std::string& folder, const std::string& name, size_t recordSize,
                const std::vector<uint8_t>& bytes)
{
    try {
        RecordWriter file(name, recordSize);
        for (size_t i = 0; recordSize > 0 && i + recordSize <= bytes.size(); i += recordSize) file.Write(&bytes[i]);
        file.Test();
        file.Commit();
    } catch (const std::exception& e) {
        throw Exception(Filled(R_("Cannot write %s: %s"), {ShownPath(folder + "/" + name), e.what()}));
    }
}

} // namespace

std::string DataFolderPath(const std::string& dataDir)
{
    if (!dataDir.empty()) return IsAbsolutePath(dataDir) ? dataDir : CurrentFolder() + "/" + dataDir;
    return DefaultDataFolder();
}

void PrepareDataFolder(const std::string& folder)
{
    MakeFolders(folder);
    try {
        ChangeFolder(folder);
    } catch (const EInOutError& e) {
        throw Exception(Filled(R_("Cannot enter the folder %s: %s"), {ShownPath(folder), e.what()}));
    }
    // The game and cistomat may start together: one fills in, the other finds it done.
    FolderChangeLock lock(".", "fill in");

    if (!Exists("presetb.sav")) WriteWhole(folder, "presetb.sav", 1, {DefaultFullScreen, DefaultSoundOn});
    if (!Exists("presetr.sav")) {
        std::vector<uint8_t> speed(2);
        PutU16(speed.data(), DefaultSpeed);
        WriteWhole(folder, "presetr.sav", 2, speed);
    }
    if (!Exists(TopListFileName)) {
        Randomize();
        try {
            WriteTopList(TopListFileName, DefaultTopList());
        } catch (const std::exception& e) {
            throw Exception(Filled(R_("Cannot write %s: %s"), {ShownPath(folder + "/" + TopListFileName), e.what()}));
        }
    }
}
