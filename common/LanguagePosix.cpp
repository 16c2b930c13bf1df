// SPDX-License-Identifier: GPL-3.0-or-later
// The language on Linux (common/Language.h): the locale's environment, and
// glibc's gettext.
#include "common/Language.h"

#include "common/Texts.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

bool NoLocale(const char* name)
{
    const std::string base = std::string(name).substr(0, std::string(name).find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

} // namespace

std::string SystemLanguage(const std::vector<std::string>& available)
{
    return LanguageFromEnvironment(available, [](const char* name) { return std::getenv(name); });
}

LanguageChoice SystemLanguageChoice() { return LocaleLanguageChoice; }

void SwitchCatalogues(const std::string& language, const std::string& folder)
{
    for (const char* domain : {BRELOVKA_TEXT_DOMAIN, BRELOVKA_RUNTIME_DOMAIN}) {
        bindtextdomain(domain, folder.c_str());
        bind_textdomain_codeset(domain, "UTF-8");
    }
    // gettext looks at LANGUAGE only under a locale other than C, and the
    // player's own locale may not be installed here: then C.UTF-8, which
    // every glibc has. Only the messages' category changes, so numbers keep
    // their format.
    const char* messages = std::setlocale(LC_MESSAGES, "");
    if (!messages || NoLocale(messages)) std::setlocale(LC_MESSAGES, "C.UTF-8");
    setenv("LANGUAGE", language.c_str(), 1);
    // Setting the domain again makes gettext forget the texts of the language before.
    textdomain(BRELOVKA_TEXT_DOMAIN);
}
