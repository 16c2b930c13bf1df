#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cistomat while the game shows its top list, in the same folder: its
# Zuvez!!!! button writes the default list (students 17 to 13, scores 25000
# down to 5000); the game's screen does not change by itself, but the next
# key on the top list reads the file again and shows the new list. Konec
# ends cistomat.
# Usage: cistomat_reset.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin cistomat_reset "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
write_toplist "$dir/toplist.sav" 0 900 1 800 3 700 4 600 5 500
start_game_to_menu "$dir"

press space
wait_screen 10 old-list is_toplist || fail "Space did not show the top list"
old_list=$LAST_SHOT

# Zuvez!!!! at the middle of the first button (16, 16, 75 x 25).
start_cistomat "$dir"
click_in "$CISTOMAT_WIN" $((16 + 37)) $((16 + 12))
is_default_list() {
  [ "$(file_size "$dir/toplist.sav")" = 80 ] || return 1
  local n student score average
  for n in 1 2 3 4 5; do
    read -r student score average <<<"$(toplist_entry "$dir/toplist.sav" "$n")"
    [ "$student" = $((18 - n)) ] && [ "$score" = $((5000 * (6 - n))) ] || return 1
  done
}
wait_for 10 is_default_list || fail "toplist.sav is not the default list: $(file_bytes "$dir/toplist.sav")"
log "toplist.sav: $(file_bytes "$dir/toplist.sav")"
for n in 1 2 3 4 5; do
  off=$(((n - 1) * 16))
  [ "$(le_int "$dir/toplist.sav" $((off + 2)) 2)" = 0 ] || fail "record $n: reserved bytes are not 0"
  read -r _ _ average <<<"$(toplist_entry "$dir/toplist.sav" "$n")"
  awk -v a="$average" 'BEGIN { for (r = 0; r < 10; r++) if (a == 1 + r / 5) exit 0; exit 1 }' ||
    fail "record $n: average $average is not one of 1, 1.2, ..., 2.8"
done

# The game has not looked yet.
unchanged=$(shot unchanged)
[ "$(diff_count "$unchanged" "$old_list" -)" -le 20 ] || fail "the game's screen changed before a key was pressed"

# Konec at the middle of the second button (16, 40).
click_in "$CISTOMAT_WIN" $((16 + 37)) $((40 + 12))
wait_cistomat_exit 15
window_gone "$CISTOMAT_CAPTION" || fail "cistomat's window is still there"

# A key on the top list: the list is read again and drawn anew.
focus "$GAME_WIN"
press Down
new_list_shown() {
  is_toplist "$1" || return 1
  # the first row's score (25000 instead of 900) and student picture
  [ "$(diff_count "$1" "$old_list" 100x18+540+100)" -ge 20 ] || return 1
  [ "$(diff_count "$1" "$old_list" 74x110+20+50)" -ge 100 ]
}
wait_screen 10 new-list new_list_shown || fail "the top list on the screen did not change after a key"
# The rows for ranks stay where they were.
[ "$(diff_count "$LAST_SHOT" "$old_list" 10x18+9+100)" -le 5 ] || fail "the rank column moved"

press Escape
wait_screen 10 menu is_main_menu || fail "Esc on the top list did not show the main menu"
press Escape
wait_game_exit 15
pass
