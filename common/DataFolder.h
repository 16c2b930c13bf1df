// SPDX-License-Identifier: GPL-3.0-or-later
// The folder where the game and cistomat keep their files: the settings, the
// top list and the saved game (and the player's own menu pictures, if any). Both programs choose it,
// fill in what is missing and change into it before anything else of their
// start-up; from then on every file is a name relative to it.
#pragma once

#include <cstdint>
#include <string>

// The settings a new data folder gets: the window, sound on, starting speed 3.
constexpr bool DefaultFullScreen = false;
constexpr bool DefaultSoundOn = true;
constexpr uint16_t DefaultSpeed = 3;

// The folder to use: `dataDir` when given (not empty; a relative one is taken
// from the current folder), else DefaultDataFolder(). Throws Exception when
// there is none.
std::string DataFolderPath(const std::string& dataDir);

// The system's place for the game's files (DataFolderPosix.cpp,
// DataFolderWindows.cpp). On Linux $XDG_DATA_HOME/brelovka when that is an
// absolute path, else $HOME/.local/share/brelovka; Exception without HOME. On
// Windows the folder beside the program when "portable.txt" is there (a
// portable copy), else the one SDL's GetPrefPath gives:
// %APPDATA%/brelovka.
std::string DefaultDataFolder();

// Makes `folder` and its parents where missing (mode 0700), changes into it,
// and puts in what is missing there: presetb.sav (windowed, sound on),
// presetr.sav (speed 3) and the default top list. The menu pictures are not
// copied: the game reads them from the installed data unless the player put
// their own into images/ (see GameData.h). A name that is there, whatever it
// is, is never touched; every file is written whole or not at all. Throws
// Exception with a message naming the folder or the file.
void PrepareDataFolder(const std::string& folder);

// Whether the programs may write into the folder `path` inside the data folder
// and remove their own files there: a real folder of this user's. A symbolic
// link (to a folder elsewhere, or to the data folder itself) is never
// followed for writing or removing, nor is anything else in a folder's place.
// Every folder that the programs write below the data folder is checked here
// before each change.
bool IsOwnFolder(const std::string& path);
