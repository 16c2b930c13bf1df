#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Docks match a running window to its menu entry: the class in each window's
# WM_CLASS (xprop) is the StartupWMClass of the program's desktop entry, and
# the game's is the entry's name (the file name without .desktop), which is
# also its app id on Wayland.
# Usage: window_class.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin window_class "$@"
command -v xprop >/dev/null || fail "xprop is not installed (./test.sh installs it)"
start_display

# The class of a window: the second string of WM_CLASS = "name", "class".
window_class() {
  xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'
}
# StartupWMClass of an entry in dist/.
entry_class() { sed -n 's/^StartupWMClass=//p' "$E2E_ROOT/dist/$1.desktop"; }

game_entry=io.github.brelovka.brelovka
[ "$(entry_class "$game_entry")" = "$game_entry" ] ||
  fail "the game's StartupWMClass is '$(entry_class "$game_entry")', not the entry's name $game_entry"

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game_to_menu "$dir"
got=$(window_class "$GAME_WIN")
log "game: $(xprop -id "$GAME_WIN" WM_CLASS)"
[ "$got" = "$(entry_class "$game_entry")" ] || fail "the game's window class is '$got', its entry says '$(entry_class "$game_entry")'"

start_cistomat "$dir"
got=$(window_class "$CISTOMAT_WIN")
log "cistomat: $(xprop -id "$CISTOMAT_WIN" WM_CLASS)"
[ -n "$got" ] && [ "$got" = "$(entry_class io.github.brelovka.cistomat)" ] ||
  fail "cistomat's window class is '$got', its entry says '$(entry_class io.github.brelovka.cistomat)'"

# Konec at the middle of the second button (16, 40).
click_in "$CISTOMAT_WIN" $((16 + 37)) $((40 + 12))
wait_cistomat_exit 15
press Escape
wait_game_exit 15
pass
