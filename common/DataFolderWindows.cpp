// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder's default place on Windows, and which folders in it are the
// player's own (common/DataFolder.h): beside the
// program for a portable copy, else the one SDL's GetPrefPath("", "brelovka")
// names, %APPDATA%\brelovka (asked for here through the same shell call, so
// that cistomat, which has no SDL, finds the same folder).
#include "common/DataFolder.h"

#include "common/Exception.h"
#include "common/Texts.h"
#include "common/Files.h"
#include "common/Utf16.h"

#include <windows.h>

#include <shlobj.h>

// The file whose presence beside the program makes a copy portable.
static const char PortableMarker[] = "portable.txt";

std::string DefaultDataFolder()
{
    const std::string program = ProgramPath();
    const std::string beside = program.substr(0, program.rfind('/'));
    if (!program.empty() && KindOf(beside + "/" + PortableMarker) == FileKind::Regular) return beside;
    wchar_t appData[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, appData) != S_OK)
        throw Exception(R_("Windows names no application data folder, so there is no folder for the game's files "
                           "(give one with --data-dir DIR)"));
    return Narrow(appData) + "/brelovka";
}

// A junction or a symbolic link (any reparse point) is not a folder of ours:
// KindOf tells it as Other.
bool IsOwnFolder(const std::string& path) { return KindOf(path) == FileKind::Folder; }
