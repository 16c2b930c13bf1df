// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder's default place on Linux, and which folders in it are the
// player's own (common/DataFolder.h).
#include "common/DataFolder.h"
#include "common/Files.h"

#include "common/Exception.h"
#include "common/Texts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

std::string DefaultDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/brelovka";
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0')
        throw Exception(R_("HOME is not set, so there is no folder for the game's files (give one with --data-dir DIR)"));
    return std::string(home) + "/.local/share/brelovka";
}

bool IsOwnFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

void FolderFlushed(const std::string&) {}
