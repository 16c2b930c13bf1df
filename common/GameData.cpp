// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GameData.h"

#include "common/Files.h"
#include "common/Language.h"

namespace {

// Empty means no override. InstalledDataFolder checks it on each call.
std::string overridden;

std::string Search()
{
    const std::string path = ProgramPath();
    if (!path.empty()) {
        // rfind + 1 keeps the slash: "/usr/games/x" gives "/usr/games/". A path with no slash
        // gives "", since npos + 1 wraps to 0.
        const std::string bindir = path.substr(0, path.rfind('/') + 1);
        for (const char* relative : {BRELOVKA_DATA_FROM_BIN, "../share/games/brelovka"})
            if (IsFolder(bindir + relative)) return bindir + relative;
    }
    return BRELOVKA_SOURCE_DATA;
}

} // namespace

std::string InstalledDataFolder()
{
    if (!overridden.empty()) return overridden;
    // The search runs once per process. The override is tested before this line, so setting or
    // clearing it still works after the result is cached.
    static const std::string found = Search();
    return found;
}

void SetInstalledDataFolder(const std::string& folder) { overridden = folder; }

namespace {

// The installed copy of the menu picture `path` (.../NAME.bmp), "" when there
// is none: the BMP, or first the PNG of that name where the installed
// pictures travel as PNG (the web build's site: BRELOVKA_INSTALLED_PICTURES
// is ".png" there). A player's own pictures are BMP.
std::string Installed(const std::string& path)
{
    const std::string bmp = ".bmp", form = BRELOVKA_INSTALLED_PICTURES;
    const bool isBmp = path.size() >= bmp.size() && path.compare(path.size() - bmp.size(), bmp.size(), bmp) == 0;
    if (isBmp && form != bmp) {
        const std::string other = path.substr(0, path.size() - bmp.size()) + form;
        if (KindOf(other) != FileKind::Missing) return other;
    }
    return KindOf(path) != FileKind::Missing ? path : "";
}

// MenuPicturePath(file) with the player's data folder at `folder`.
std::string OwnOrInstalled(const std::string& file, const std::string& folder)
{
    if (KindOf(folder + "/" + file) != FileKind::Missing) return file;
    const std::string installed = Installed(InstalledDataFolder() + "/" + file);
    return installed.empty() ? file : installed;
}

} // namespace

std::string MenuPicturePath(const std::string& file) { return OwnOrInstalled(file, "."); }

std::string MenuPictureFile(const std::string& file, const std::string& language, const std::string& pictures,
                            const std::string& folder)
{
    if (language == OwnLanguage) return file;
    const size_t slash = file.rfind('/');
    const std::string own = file.substr(0, slash + 1) + language + "/" + file.substr(slash + 1);
    if (KindOf(folder + "/" + own) != FileKind::Missing) return own;
    const std::string installed = Installed(pictures + "/" + language + "/" + file.substr(slash + 1));
    return installed.empty() ? file : installed;
}

std::string MenuPicturePath(const std::string& file, const std::string& language, const std::string& folder)
{
    const std::string found = MenuPictureFile(file, language, InstalledDataFolder() + "/images", folder);
    // Getting `file` back means the language has no picture of its own, so the general lookup
    // decides.
    return found == file ? OwnOrInstalled(file, folder) : found;
}
