// SPDX-License-Identifier: GPL-3.0-or-later
// What Cistomat is for: putting the default top list in place of the one the
// game keeps in the current folder.
#pragma once

// Draws a fresh default list (reseeding the random generator from the clock)
// and replaces toplist.sav with it. Throws EInOutError; on failure the old
// file stays as it was.
void WriteDefaultTopList();
