// SPDX-License-Identifier: GPL-3.0-or-later
// The language in the browser (common/Language.h): the page's address asks
// first (?lang=cs, ?lang=en, as --lang does), then the browser's languages
// (navigator.languages): Czech for Czech, English for anything else. Under
// node, where there is no page, the environment's locale decides as on Linux.
// The catalogues are read by GNU libintl (dist/web/deps.sh), told the
// language through the environment as on Windows.
#include "common/Language.h"

#include "common/Texts.h"

#include <emscripten.h>

#include <cstdlib>
#include <list>
#include <memory>
#include <string>

namespace {

// The value of ?lang= in the page's address, else "".
EM_JS(char*, PageLanguageParameter, (), {
    var value = "";
    if (typeof location == "object") value = new URLSearchParams(location.search).get("lang") || "";
    return allocateUTF8(value);
});

// The browser's preferred languages, the first first, as "cs-CZ,en"; "-" when
// there is no browser (node).
EM_JS(char*, BrowserLanguages, (), {
    var list = "-";
    if (typeof navigator == "object" && navigator.languages) list = navigator.languages.join(",");
    else if (typeof navigator == "object" && navigator.language) list = navigator.language;
    return allocateUTF8(list);
});

// The environment of the process that runs the program under node.
EM_JS(char*, NodeEnvironment, (const char* name), {
    var value = null;
    if (typeof process == "object" && process.env) value = process.env[UTF8ToString(name)];
    return value == null ? 0 : allocateUTF8(value);
});

std::string Taken(char* text)
{
    const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
    return text ? std::string(text) : std::string();
}

} // namespace

std::string SystemLanguage(const std::vector<std::string>& available)
{
    const std::string asked = Taken(PageLanguageParameter());
    if (!asked.empty()) {
        const std::string language = LanguageOfName(asked, available);
        if (!language.empty()) return language;
    }
    const std::string browser = Taken(BrowserLanguages());
    if (browser == "-") {
        std::list<std::string> values; // the values stay where they are while gettext's order is read
        return LanguageFromEnvironment(available, [&values](const char* name) -> const char* {
            values.push_back(Taken(NodeEnvironment(name)));
            return values.back().empty() ? nullptr : values.back().c_str();
        });
    }
    const std::string first = browser.substr(0, browser.find(','));
    // A browser that names no language gets the game's own, as no locale does.
    const bool czech = first.empty() || (first.compare(0, 2, "cs") == 0 && (first.size() == 2 || first[2] == '-'));
    if (czech || available.size() < 2) return OwnLanguage;
    for (const std::string& language : available)
        if (language == "en") return language;
    return OwnLanguage;
}

LanguageChoice SystemLanguageChoice() { return LocaleLanguageChoice; }

void SwitchCatalogues(const std::string& language, const std::string& folder)
{
    for (const char* domain : {BRELOVKA_TEXT_DOMAIN, BRELOVKA_RUNTIME_DOMAIN}) {
        bindtextdomain(domain, folder.c_str());
        bind_textdomain_codeset(domain, "UTF-8");
    }
    // libintl takes the language from the environment, LC_ALL first; the
    // C library's own locale does not change.
    setenv("LC_ALL", language.c_str(), 1);
    setenv("LANGUAGE", language.c_str(), 1);
    // Setting the domain again makes gettext forget the texts of the language before.
    textdomain(BRELOVKA_TEXT_DOMAIN);
}
