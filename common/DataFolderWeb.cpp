// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder in the browser (common/DataFolder.h): /brelovka, where the
// page mounts the site's folder in IndexedDB before the game's first step.
// Every folder of the page's file system is the player's own. Each completed
// change is written through to IndexedDB by the page (DataFolderWeb.js).
#include "common/DataFolder.h"
#include "common/Files.h"

#include <emscripten.h>

#include <sys/stat.h>

std::string DefaultDataFolder() { return "/brelovka"; }

bool IsOwnFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

EM_JS(void, TellDataFolderFlushed, (const char* folder), {
    if (typeof BrelovkaDataFolder == "object") BrelovkaDataFolder.flushed(UTF8ToString(folder));
});

void FolderFlushed(const std::string& folder) { TellDataFolderFlushed(folder.c_str()); }
