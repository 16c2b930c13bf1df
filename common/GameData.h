// SPDX-License-Identifier: GPL-3.0-or-later
// The game's installed data, and the one place that decides which file a menu
// picture is read from.
#pragma once

#include <string>

// The game's folder among the installed files, found from where the running
// program is: <bindir>/../share/brelovka as `cmake --install` lays it out,
// <prefix>/games/../share/games/brelovka in Debian's games layout; else the
// source tree's assets/ for a program run from its build folder.
std::string InstalledDataFolder();

// Replaces the folder above for this process (tests); an empty one brings
// back the search.
void SetInstalledDataFolder(const std::string& folder);

// The path to read menu picture `file` from, `file` being its name relative
// to a data folder ("images/menu.bmp"): `file` itself when the player's data
// folder (the working directory) has an entry by that name, whatever it is, so
// that the player's own picture wins and a broken one fails the start as
// before; else the installed picture when there is one; else `file` again, so
// that the failed open names the picture in the player's folder.
std::string MenuPicturePath(const std::string& file);

// The same for the pictures of `language`: for another language than the
// game's own, the player's own images/LANG/ picture when there is one, else
// the installed (or source tree's) images/LANG/ one; a picture the language
// has none of is the game's own, found as above. The player's data folder is
// `folder` where it is not yet the working directory.
std::string MenuPicturePath(const std::string& file, const std::string& language, const std::string& folder = ".");
// The lookup of a language's own picture alone, in the player's folder and in
// `pictures` (a folder holding LANG/ folders): `file` when neither has it.
std::string MenuPictureFile(const std::string& file, const std::string& language, const std::string& pictures,
                            const std::string& folder = ".");
