// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's face on Linux (platform/Text.h): what fontconfig finds.
#include "platform/Text.h"

#include "common/Exception.h"

#include <fontconfig/fontconfig.h>

namespace {

// The file of the best match for `pattern`, if that face covers Czech.
std::string MatchCzechFace(const char* pattern)
{
    std::string file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return file;
    // Both substitutions must come before the match: they add the configured aliases and the
    // defaults that it relies on.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        // Both pointers refer to data owned by the match, so the path is copied into the string
        // before the match is destroyed.
        FcChar8* path = nullptr;
        FcLangSet* langs = nullptr;
        // Fontconfig returns the nearest face even when it lacks the requested language, hence the
        // check of its language set.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("cs")) == FcLangEqual)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

} // namespace

const std::string& CanvasFontFile()
{
    // The search runs once; an empty result is kept too, so later calls throw again without
    // searching.
    static const std::string file = [] {
        std::string f = MatchCzechFace("MS Sans Serif:lang=cs");
        if (f.empty()) f = MatchCzechFace("sans-serif:lang=cs");
        return f;
    }();
    if (file.empty())
        throw Exception("No font with the Czech letters is installed (fontconfig found none for sans-serif:lang=cs)");
    return file;
}
