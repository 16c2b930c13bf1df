#!/usr/bin/env bash
# A whole game to its 15th miss, at speed 15 so that it is short: the student
# stands still, the game ends by itself, its result goes into toplist.sav
# (still five records, 80 bytes) and the top list is shown, its first row,
# the game's, framed.
# Usage: whole_game.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin whole_game "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
write_bytes "$dir/presetr.sav" 0f 00
# A list that any result enters at the top: the new entry lands first and
# pushes the others down.
write_toplist "$dir/toplist.sav" 5 -1000000 6 -1000001 7 -1000002 8 -1000003 9 -1000004
cp "$dir/toplist.sav" "$E2E_TMP/toplist.before"
start_game_to_menu "$dir"

press Return
wait_screen 10 student-choice is_student_choice || fail "no student choice"
press Return
wait_screen 10 playfield is_playfield || fail "no playfield"
log "the game runs; waiting for its end"

toplist_changed() { ! cmp -s "$dir/toplist.sav" "$E2E_TMP/toplist.before"; }
wait_for 90 toplist_changed || fail "toplist.sav did not change within 90 s"
wait_screen 10 toplist is_toplist || fail "the top list is not shown at the end of the game"
# The row the game entered, the first, stands in a yellow frame.
framed_first_row() { [ "$(count_colour "$1" 2x24+436+97 "$YELLOW")" -ge 40 ]; }
framed_first_row "$LAST_SHOT" || fail "the game's row (the first) is not framed"

size=$(file_size "$dir/toplist.sav")
[ "$size" = 80 ] || fail "toplist.sav has $size bytes, not 80"
log "toplist.sav: $(file_bytes "$dir/toplist.sav")"
read -r student score average <<<"$(toplist_entry "$dir/toplist.sav" 1)"
log "entry 1: student $student, score $score, average $average"
[ "$student" = 2 ] || fail "entry 1 is student $student, not the student played (2)"
# Every score change is a multiple of 50 x Speed, and the speed stays 15
# unless 50 grades are caught.
[ $((score % 750)) = 0 ] || fail "score $score is not a multiple of 750"
[ "$score" -gt -300000 ] && [ "$score" -lt 300000 ] || fail "score $score is out of reach"
awk -v a="$average" 'BEGIN { exit !(a == 0 || (a >= 1 && a <= 5)) }' || fail "average $average"
awk -v a="$average" 'BEGIN { h = a * 100; exit !(h - int(h + 0.5) < 1e-6 && int(h + 0.5) - h < 1e-6) }' ||
  fail "average $average is not in hundredths"
# The old entries moved down by one; the last one dropped out.
for n in 2 3 4 5; do
  old=$(dd if="$E2E_TMP/toplist.before" bs=16 skip=$((n - 2)) count=1 2>/dev/null | od -An -tx1)
  new=$(dd if="$dir/toplist.sav" bs=16 skip=$((n - 1)) count=1 2>/dev/null | od -An -tx1)
  [ "$old" = "$new" ] || fail "entry $n is not the old entry $((n - 1))"
done

# The game is over: keys on the top list repaint it, Esc leads to the main menu.
press Down
wait_screen 10 toplist-again is_toplist || fail "a key on the top list did not keep it"
press Escape
wait_screen 10 menu is_main_menu || fail "Esc on the top list did not show the main menu"
# Nothing to continue or save: entry 6 does nothing.
press Down Down Down Down Down
wait_screen 10 entry-6 main_menu_cursor_on 6 || fail "the cursor is not on entry 6"
press Return
sleep 1 # time to act on it, if it did
wait_screen 5 still-menu is_main_menu || fail "entry 6 left the main menu after a finished game"
press Escape
wait_game_exit 15
pass
