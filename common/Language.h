// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the texts and the menu pictures. The Czech texts are the
// game's own and the message ids of the catalogues (GNU gettext, domain
// "brelovka"); every other language is a catalogue po/LANG.po, built into
// locale/LANG/LC_MESSAGES/brelovka.mo, and a folder of menu pictures. The
// runtime texts (help, errors) are English message ids of a second domain,
// "brelovka-runtime", whose catalogues (brelovka-runtime.mo beside them) are
// the other way round: Czech has one, English needs none.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The game's own language: the message ids themselves, no catalogue of the
// domain "brelovka".
inline constexpr const char* OwnLanguage = "cs";

// The folder of the compiled catalogues: share/locale beside the installed
// program when it holds one of ours, else the build tree's locale/.
std::string LocaleFolder();

// The languages there are: "cs" first, then one for every catalogue in
// `folder` (LANG of LANG/LC_MESSAGES/brelovka.mo), sorted.
std::vector<std::string> AvailableLanguages(const std::string& folder = LocaleFolder());

// The language that the environment asks for, the way gettext reads it: the
// locale is the first set one of LC_ALL, LC_MESSAGES and LANG; with none, or
// C or POSIX, the game's own language. Otherwise the first entry of LANGUAGE
// (a colon-separated list), then the locale, whose language is among
// `available` (as ll_CC, then as ll; a codeset or modifier does not count);
// English for any other.
std::string LanguageFromEnvironment(const std::vector<std::string>& available,
                                    const std::function<const char*(const char*)>& getenv);

// The language the system asks for (LanguagePosix.cpp, LanguageWindows.cpp):
// on Linux LanguageFromEnvironment's; on Windows the user's preferred UI
// languages, those SDL's GetPreferredLocales lists: Czech for Czech, else English.
std::string SystemLanguage(const std::vector<std::string>& available);

// How --help tells what chooses the language without --lang: lines of its
// options (indented as they are), and the words in its last line ("Language:
// cs (from the locale)"). Both are runtime texts, translated when printed.
struct LanguageChoice {
    const char* help;
    const char* origin;
};
// The locale's (Linux, and the web build under node).
extern const LanguageChoice LocaleLanguageChoice;
// This system's (LanguagePosix.cpp, LanguageWindows.cpp, LanguageWeb.cpp).
LanguageChoice SystemLanguageChoice();

// The language among `available` that a name given on the command line
// means, in any case and also as a locale name ("EN", "en_US", "cs_CZ.UTF-8",
// "en-GB"): as ll_CC, then as ll; "" when none.
std::string LanguageOfName(const std::string& name, const std::vector<std::string>& available);

// Makes the texts of `language` (one of AvailableLanguages(folder)) the ones
// that gettext gives from now on, in both domains. Touches LC_MESSAGES only, never the
// locale's number format, and works whether or not a locale of that language
// is installed on the machine.
void UseLanguage(const std::string& language, const std::string& folder = LocaleFolder());
// What UseLanguage asks of the system's gettext (LanguagePosix.cpp,
// LanguageWindows.cpp).
void SwitchCatalogues(const std::string& language, const std::string& folder);

// The language in use: the game's own until UseLanguage.
const std::string& CurrentLanguage();
