#!/usr/bin/env bash
# A broken menu picture (images/menu.bmp holding text): one error box
# captioned "Brelovka" at start-up; after Return the game goes on without its
# menu pictures (a black main menu), shows the top list on Space, goes back
# on Esc and ends on Esc.
# Usage: failure_picture.sh brelovka cistomat brelovka-defaults
. "$(dirname "$0")/lib.sh"
e2e_begin failure_picture "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
echo "this is not a picture" >"$dir/images/menu.bmp"
start_game "$dir"

close_error_box "$GAME_BOX_CAPTION" 20
wait_game_window
sleep 1.5 # a second box would come up right after the first
[ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "a second error box came up"
game_alive || fail "the game ended after the error box"
wait_screen 10 black-menu is_black || fail "the main menu is not black without its picture"

press space
wait_screen 10 toplist is_toplist || fail "Space did not show the top list"
press Escape
wait_screen 10 black-menu-again is_black || fail "Esc on the top list did not go back to the main menu"
press Escape
wait_game_exit 15
pass
