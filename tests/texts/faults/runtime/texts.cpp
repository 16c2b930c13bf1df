// SPDX-License-Identifier: GPL-3.0-or-later
// Two marked runtime texts and one of the game's own, the sources of the
// runtime fixture catalogues beside this file.
puts(R_("New game"));
const char* quit = RN_("Quit");
puts(_("Nová hra"));
