#!/usr/bin/env bash
# Start-up without presetb.sav: one error box captioned "Brelovka" comes up;
# Return closes it and the game goes on with a black main menu (no picture was
# loaded). It still answers keys: Space shows the top list, Esc leads back and
# Esc ends the program. The game does not make the missing file.
# Usage: failure_settings.sh brelovka cistomat brelovka-defaults
. "$(dirname "$0")/lib.sh"
e2e_begin failure_settings "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
rm "$dir/presetb.sav"
start_game "$dir"

close_error_box "$GAME_BOX_CAPTION" 20
wait_game_window
sleep 1.5 # a second box would come up right after the first
[ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "a second error box came up"
game_alive || fail "the game ended after the error box"
wait_screen 10 black-menu is_black || fail "the main menu is not black without its pictures"

press space
wait_screen 10 toplist is_toplist || fail "Space did not show the top list"
press Escape
wait_screen 10 black-menu-again is_black || fail "Esc on the top list did not go back to the black main menu"
[ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "an error box came up on the way"
[ -e "$dir/presetb.sav" ] && fail "the game made presetb.sav"
press Escape
wait_game_exit 15
pass
