// SPDX-License-Identifier: GPL-3.0-or-later
// Marks a text that the player sees: _("...") gives it in the language in use
// (common/Language.h), P_(one, many, n) the form for the number n, and
// N_("...") only marks it for the catalogue.
#pragma once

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
