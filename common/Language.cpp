// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Language.h"

#include "common/Files.h"
#include "common/Texts.h"

#include <algorithm>

// Works out which language the texts should use and keeps track of the one in use. The catalogues
// in a folder give the list of available languages; a locale name, from the environment or the
// command line, is cut down to ll_CC and matched against that list, first whole and then by its
// language alone. UseLanguage hands the choice to the system's gettext and then records it in the
// one static string that CurrentLanguage reads.
const LanguageChoice LocaleLanguageChoice = {
    RN_("                  (without it, the locale chooses: LANGUAGE, LC_ALL,\n"
        "                  LC_MESSAGES, LANG; Czech for a Czech locale or none)\n"),
    RN_("from the locale"),
};

namespace {

std::string& Current()
{
    static std::string language = OwnLanguage;
    return language;
}

// "en_GB.UTF-8@euro" gives "en_GB".
std::string WithoutCodeset(const std::string& name) { return name.substr(0, name.find_first_of(".@")); }

// The codeset is cut off first, so "C.UTF-8" counts as no locale just as "C" does.
bool NoLocale(const std::string& name)
{
    const std::string base = WithoutCodeset(name);
    return base.empty() || base == "C" || base == "POSIX";
}

bool Has(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The language of one locale name among `available`, or "" when none.
std::string Match(const std::string& name, const std::vector<std::string>& available)
{
    const std::string full = WithoutCodeset(name);
    if (full.empty()) return "";
    if (Has(available, full)) return full;
    // With only "cs" and "en" available, "en_GB" fails above and is cut to "en" here. Without an
    // underscore find gives npos, and substr keeps the whole name.
    const std::string language = full.substr(0, full.find('_'));
    return Has(available, language) ? language : "";
}

// `folder` when it holds a catalogue (LANG/LC_MESSAGES/brelovka.mo) of ours,
// else ""; the languages of them all in `languages`.
std::string Catalogues(const std::string& folder, std::vector<std::string>* languages)
{
    size_t count = 0;
    for (const std::string& name : FolderNames(folder)) {
        if (name[0] == '.' || KindOf(folder + "/" + name + "/LC_MESSAGES/" BRELOVKA_TEXT_DOMAIN ".mo") == FileKind::Missing)
            continue;
        ++count;
        if (languages) languages->push_back(name);
    }
    return count > 0 ? folder : "";
}

} // namespace

std::string LocaleFolder()
{
    const std::string path = ProgramPath();
    if (!path.empty()) {
        // The slash stays in the folder part; in a path without one, npos + 1 is 0 and that part
        // is empty.
        const std::string installed = path.substr(0, path.rfind('/') + 1) + BRELOVKA_LOCALE_FROM_BIN;
        if (!Catalogues(installed, nullptr).empty()) return installed;
    }
    return BRELOVKA_BUILD_LOCALE;
}

std::vector<std::string> AvailableLanguages(const std::string& folder)
{
    std::vector<std::string> languages;
    Catalogues(folder, &languages);
    std::sort(languages.begin(), languages.end());
    // A catalogue for the game's own language would list it twice, so it is taken out before being
    // put first. The result therefore always has at least one entry.
    languages.erase(std::remove(languages.begin(), languages.end(), OwnLanguage), languages.end());
    languages.insert(languages.begin(), OwnLanguage);
    return languages;
}

std::string LanguageFromEnvironment(const std::vector<std::string>& available,
                                    const std::function<const char*(const char*)>& getenv)
{
    auto value = [&](const char* name) {
        const char* v = getenv(name);
        return std::string(v ? v : "");
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    // Decided before LANGUAGE is read: LANG=C with LANGUAGE=en still gives "cs".
    if (NoLocale(locale)) return OwnLanguage;

    const std::string list = value("LANGUAGE");
    // For "de:en" the entries start at 0 and 3, and start = 6 ends the loop. An empty entry
    // matches nothing and is passed over.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string match = Match(list.substr(start, end - start), available);
        if (!match.empty()) return match;
        start = end + 1;
    }
    const std::string match = Match(locale, available);
    if (!match.empty()) return match;
    return Has(available, "en") ? "en" : OwnLanguage;
}

std::string LanguageOfName(const std::string& name, const std::vector<std::string>& available)
{
    std::string full = WithoutCodeset(name);
    // Without a separator split is npos, so every letter is lowered: "EN" gives "en". With one,
    // "EN-gb" becomes "en_GB".
    const size_t split = full.find_first_of("_-");
    for (size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (i < split && c >= 'A' && c <= 'Z') full[i] = char(c - 'A' + 'a');
        if (split != std::string::npos && i > split && c >= 'a' && c <= 'z') full[i] = char(c - 'a' + 'A');
    }
    if (split != std::string::npos) full[split] = '_';
    return Match(full, available);
}

void UseLanguage(const std::string& language, const std::string& folder)
{
    SwitchCatalogues(language, folder);
    Current() = language;
}

const std::string& CurrentLanguage() { return Current(); }
