// SPDX-License-Identifier: GPL-3.0-or-later
// Marks a text that the player sees: _("...") gives it in the language in use
// (common/Language.h), P_(one, many, n) the form for the number n, and
// N_("...") only marks it for the catalogue. These are the game's own Czech
// texts, domain "brelovka". The programs' runtime texts (--help, the command
// line's errors, the data folder's and the display's errors) are written in
// English: R_("...") gives one in the language in use, from the domain
// "brelovka-runtime" (po/runtime/LANG.po), and RN_("...") only marks it.
#pragma once

#include <initializer_list>
#include <string>

#include <libintl.h>

// GNU libintl of a system without numbered printf arguments (Windows) puts its
// own printf family in place of the C library's under the same names, which
// breaks std::snprintf and the like; no text here numbers its arguments, so
// the names stay the standard functions.
#undef fprintf
#undef vfprintf
#undef printf
#undef vprintf
#undef sprintf
#undef vsprintf
#undef snprintf
#undef vsnprintf
#undef asprintf
#undef vasprintf
#undef fwprintf
#undef vfwprintf
#undef wprintf
#undef vwprintf
#undef swprintf
#undef vswprintf

#define BRELOVKA_TEXT_DOMAIN "brelovka"
#define _(text) dgettext(BRELOVKA_TEXT_DOMAIN, text)
#define P_(one, many, n) dngettext(BRELOVKA_TEXT_DOMAIN, one, many, n)
#define N_(text) text

#define BRELOVKA_RUNTIME_DOMAIN "brelovka-runtime"
#define R_(text) dgettext(BRELOVKA_RUNTIME_DOMAIN, text)
#define RN_(text) text

// `text` with its %s filled in by `items`, in order: for a translated text
// that names files and the like.
inline std::string Filled(const char* text, std::initializer_list<std::string> items)
{
    std::string out = text;
    size_t at = 0;
    for (const std::string& item : items) {
        at = out.find("%s", at);
        if (at == std::string::npos) break;
        out.replace(at, 2, item);
        at += item.size();
    }
    return out;
}
