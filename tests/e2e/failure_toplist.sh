#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A top list that may not be written (and so not opened): Space on the main
# menu brings an error box captioned "Brelovka" and leaves the main menu on
# the screen; after Return the game goes on. Esc on the way back may report
# the same error once more; either way it ends on the main menu, which still
# answers keys. Once the file may be written again, Space shows the top list.
# The file is never changed.
# Usage: failure_toplist.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin failure_toplist "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
write_toplist "$dir/toplist.sav" 17 25000 16 20000 15 15000 14 10000 13 5000
cp "$dir/toplist.sav" "$E2E_TMP/toplist.before"
make_read_only "$dir/toplist.sav" || skip "toplist.sav cannot be made read-only here (see chattr.log)"
start_game_to_menu "$dir"

press space
close_error_box "$GAME_BOX_CAPTION" 10
focus "$GAME_WIN"
wait_screen 10 menu-kept is_main_menu || fail "the main menu is not on the screen after the failed top list"
game_alive || fail "the game ended after the error box"

press Escape
if wait_for 3 one_window "$GAME_BOX_CAPTION"; then
  log "Esc reported the unreadable top list again"
  close_error_box "$GAME_BOX_CAPTION" 5
  focus "$GAME_WIN"
fi
wait_screen 10 menu is_main_menu || fail "Esc did not lead to the main menu"
game_alive || fail "the game ended"
press Down
wait_screen 10 entry-2 main_menu_cursor_on 2 || fail "the main menu does not answer Down"
[ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "an unexpected error box"

make_writable "$dir/toplist.sav"
press space
wait_screen 10 toplist is_toplist || fail "Space did not show the top list once the file could be read"
cmp -s "$dir/toplist.sav" "$E2E_TMP/toplist.before" || fail "toplist.sav changed"
press Escape
wait_screen 10 menu-at-end is_main_menu || fail "Esc on the top list did not show the main menu"
press Escape
wait_game_exit 15
pass
