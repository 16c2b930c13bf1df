// SPDX-License-Identifier: GPL-3.0-or-later
// The language on Windows (common/Language.h): the user's preferred UI
// languages (what SDL's GetPreferredLocales reports, asked for here directly so
// that cistomat, which has no SDL, chooses alike), and GNU libintl, given the
// catalogues' folder in UTF-16.
#include "common/Language.h"

#include "common/Texts.h"
#include "common/Utf16.h"

#include <windows.h>

#include <cstdlib>
#include <string>

std::string SystemLanguage(const std::vector<std::string>& available)
{
    ULONG count = 0, size = 0;
    std::wstring list;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        list.resize(size);
        if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, list.data(), &size)) list.clear();
    }
    // A list of names like "cs-CZ", each ended by a nul. The first decides:
    // Czech is the game's own language, any other gets English.
    const std::string first = Narrow(list.c_str());
    const bool czech = first.compare(0, 2, "cs") == 0 && (first.size() == 2 || first[2] == '-');
    if (czech || available.size() < 2) return OwnLanguage;
    for (const std::string& language : available)
        if (language == "en") return language;
    return OwnLanguage;
}

LanguageChoice SystemLanguageChoice()
{
    return {RN_("                  (without it, the Windows display language chooses:\n"
                "                  Czech for Czech, English for any other)\n"),
            RN_("from the Windows display language")};
}

void SwitchCatalogues(const std::string& language, const std::string& folder)
{
    for (const char* domain : {BRELOVKA_TEXT_DOMAIN, BRELOVKA_RUNTIME_DOMAIN}) {
        wbindtextdomain(domain, Wide(folder).c_str());
        bind_textdomain_codeset(domain, "UTF-8");
    }
    // libintl takes the language from the environment, LC_ALL first; the
    // C runtime's own locale does not change.
    _putenv_s("LC_ALL", language.c_str());
    _putenv_s("LANGUAGE", language.c_str());
    // Setting the domain again makes gettext forget the texts of the language before.
    textdomain(BRELOVKA_TEXT_DOMAIN);
}
