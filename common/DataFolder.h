// The folder where the game and cistomat keep their files: the settings, the
// top list, the saved game and the menu pictures. Both programs choose it,
// fill in what is missing and change into it before anything else of their
// start-up; from then on every file is a name relative to it.
#pragma once

#include <string>

// The folder to use: `dataDir` when given (not empty; a relative one is taken
// from the current folder), else $XDG_DATA_HOME/brelovka when that is an
// absolute path, else $HOME/.local/share/brelovka. Throws Exception when there
// is none (no HOME).
std::string DataFolderPath(const std::string& dataDir);

// Where the menu pictures come from: share/brelovka/images beside the
// installed program (<prefix>/bin/../share/brelovka/images), else the source
// tree's assets/images for a program run from its build folder.
std::string MenuPicturesSource();

// The menu picture `file` ("images/menu.bmp") to load for `language`: for
// another language than the game's own, the player's own in images/LANG/ of
// the data folder (the working folder), else `pictures`/LANG/ when there is
// one; otherwise, and for the game's own language, `file` itself.
std::string MenuPictureFile(const std::string& file, const std::string& language, const std::string& pictures);
std::string MenuPictureFile(const std::string& file, const std::string& language);

// Makes `folder` and its parents where missing (mode 0700), changes into it,
// and puts in what is missing there: images/ with the six menu pictures
// copied from `pictures`, presetb.sav (windowed, sound on), presetr.sav
// (speed 3) and the default top list. A name that is there, whatever it is,
// is never touched; every file is written whole or not at all. A picture
// missing from `pictures` is left out (the game then reports it). Throws
// Exception with a message naming the folder or the file.
void PrepareDataFolder(const std::string& folder, const std::string& pictures = MenuPicturesSource());
