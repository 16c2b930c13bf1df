#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Launch to the main menu: the window with its caption comes up, the menu
# picture is on it with the cursor bar on the first entry and the top-list
# hint written, and Esc ends the program with status 0.
# Usage: launch_menu.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin launch_menu "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game "$dir"
wait_game_window

read -r w h _ _ <<<"$(window_geometry "$GAME_WIN")"
[ "$w x $h" = "640 x 480" ] || fail "the client area is $w x $h, not 640 x 480"
[ "$(xdotool getwindowname "$GAME_WIN")" = "$GAME_CAPTION" ] || fail "wrong caption"

wait_screen 20 menu is_main_menu || fail "images/menu.bmp is not on the screen"
main_menu_cursor_on "$LAST_SHOT" 1 || fail "the cursor bar is not on the first entry"
main_menu_cursor_on "$LAST_SHOT" 2 && fail "a cursor bar on the second entry"
main_menu_hint_painted "$LAST_SHOT" || fail "no top-list hint at (40, 300)"
# A pixel well away from the bar and the hint is the picture's, in 16-bit colour.
read -r r g b <<<"$(pixel "$LAST_SHOT" 600 440)"
read -r pr pg pb <<<"$(pixel "$MENU_PICTURES/menu.bmp" 600 440)"
for d in $((r - pr)) $((g - pg)) $((b - pb)); do
  [ "${d#-}" -le 8 ] || fail "pixel (600, 440) is $r,$g,$b; the picture has $pr,$pg,$pb"
done

# Down moves the bar, Up brings it back.
press Down
wait_screen 10 menu-entry-2 main_menu_cursor_on 2 || fail "Down did not move the cursor to entry 2"
press Up
wait_screen 10 menu-entry-1 main_menu_cursor_on 1 || fail "Up did not move the cursor back to entry 1"

press Escape
wait_game_exit 15
window_gone "$GAME_CAPTION" || fail "the window is still there"
pass
