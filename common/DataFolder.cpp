// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DataFolder.h"

#include "common/Exception.h"
#include "common/FolderLock.h"
#include "common/Language.h"
#include "common/LittleEndian.h"
#include "common/Random.h"
#include "common/RecordFile.h"
#include "common/TopList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

std::string CurrentFolder()
{
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string ErrorText(int err) { return InOutErrorFromErrno(err).what(); }

// mkdir -p: every missing folder on the way is made with mode 0700.
void MakeFolders(const std::string& folder)
{
    struct stat st;
    if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw Exception("Cannot create the folder " + folder + ": " + ErrorText(errno));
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
        throw Exception("Cannot write " + folder + "/" + name + ": " + e.what());
    }
}

} // namespace

std::string DataFolderPath(const std::string& dataDir)
{
    if (!dataDir.empty()) return dataDir[0] == '/' ? dataDir : CurrentFolder() + "/" + dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/brelovka";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0')
        throw Exception("HOME is not set, so there is no folder for the game's files (give one with --data-dir DIR)");
    return std::string(home) + "/.local/share/brelovka";
}

void PrepareDataFolder(const std::string& folder)
{
    MakeFolders(folder);
    if (chdir(folder.c_str()) != 0) throw Exception("Cannot enter the folder " + folder + ": " + ErrorText(errno));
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
            throw Exception("Cannot write " + folder + "/" + TopListFileName + ": " + e.what());
        }
    }
}

bool IsOwnFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}
