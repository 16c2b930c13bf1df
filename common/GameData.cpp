// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GameData.h"

#include "common/Language.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string overridden;

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Search()
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        const std::string path(exe, size_t(n));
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
    static const std::string found = Search();
    return found;
}

void SetInstalledDataFolder(const std::string& folder) { overridden = folder; }

namespace {

// MenuPicturePath(file) with the player's data folder at `folder`.
std::string OwnOrInstalled(const std::string& file, const std::string& folder)
{
    struct stat st;
    if (lstat((folder + "/" + file).c_str(), &st) == 0) return file;
    const std::string installed = InstalledDataFolder() + "/" + file;
    if (lstat(installed.c_str(), &st) == 0) return installed;
    return file;
}

} // namespace

std::string MenuPicturePath(const std::string& file) { return OwnOrInstalled(file, "."); }

std::string MenuPictureFile(const std::string& file, const std::string& language, const std::string& pictures,
                            const std::string& folder)
{
    if (language == OwnLanguage) return file;
    struct stat st;
    const size_t slash = file.rfind('/');
    const std::string own = file.substr(0, slash + 1) + language + "/" + file.substr(slash + 1);
    if (lstat((folder + "/" + own).c_str(), &st) == 0) return own;
    const std::string installed = pictures + "/" + language + "/" + file.substr(slash + 1);
    return lstat(installed.c_str(), &st) == 0 ? installed : file;
}

std::string MenuPicturePath(const std::string& file, const std::string& language, const std::string& folder)
{
    const std::string found = MenuPictureFile(file, language, InstalledDataFolder() + "/images", folder);
    return found == file ? OwnOrInstalled(file, folder) : found;
}
