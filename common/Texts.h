// SPDX-License-Identifier: GPL-3.0-or-later
// Marks a text that the player sees: _("...") gives it in the language in use
// (common/Language.h), P_(one, many, n) the form for the number n, and
// N_("...") only marks it for the catalogue.
#pragma once

#include <libintl.h>

#define BRELOVKA_TEXT_DOMAIN "brelovka"
#define _(text) dgettext(BRELOVKA_TEXT_DOMAIN, text)
#define P_(one, many, n) dngettext(BRELOVKA_TEXT_DOMAIN, one, many, n)
#define N_(text) text
