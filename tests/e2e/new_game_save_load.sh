#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a saved game, Nahrát hru reports "File not found" and Uložit hru does
# nothing. A new game: the student choice, Enter; held arrows move the student, Up
# fires a rocket; Esc suspends; main-menu entry 3 saves (fi.sav, fw.sav,
# fli.sav with 48, 10 and 4 bytes); Esc ends the program. Started again,
# entry 2 loads the game (the playfield with the student where it was saved),
# Esc suspends, entry 6 continues, and the game ticks on.
# Usage: new_game_save_load.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin new_game_save_load "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game_to_menu "$dir"

# Before any game: entry 3 saves nothing (no suspended game), and entry 2
# reports that there is no saved game and stays on the main menu.
press Down Down Return
sleep 1 # time to write, if it did
for f in fi.sav fw.sav fli.sav; do [ -e "$dir/$f" ] && fail "Uložit hru without a game wrote $f"; done
[ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "Uložit hru without a game showed an error box"
press Up Return
close_error_box "$GAME_BOX_CAPTION" 10
focus "$GAME_WIN"
wait_screen 10 no-saved-game is_main_menu || fail "the main menu is gone after the failed load"
main_menu_cursor_on "$LAST_SHOT" 2 || fail "the cursor left Nahrát hru"
press Up

# Nová hra: the student choice, then Enter on its first entry starts a game.
press Return
wait_screen 10 student-choice is_student_choice || fail "Enter on Nová hra did not show the student choice"
press Return
wait_screen 10 playfield is_playfield || fail "Enter on Hrát did not show the playfield"

# The arrows move the student; a step is Speed + 2 = 5 pixels a tick.
student_at_rest start
read -r before _ <<<"$STUDENT_SPAN"
if [ "$before" -lt 280 ]; then order=(Right Left); else order=(Left Right); fi
for key in "${order[@]}"; do
  move_student "$key" 0.5
  from=$MOVED_FROM to=$MOVED_TO
  log "$key: the student's centre went from $from to $to"
  case $key in
    Right) [ "$to" -ge $((from + 20)) ] || fail "holding Right did not move the student right ($from -> $to)" ;;
    Left) [ "$to" -le $((from - 20)) ] || fail "holding Left did not move the student left ($from -> $to)" ;;
  esac
done

rocket_rises || fail "Up fired no rocket"

# Esc suspends the game; entry 3 saves it.
press Escape
wait_screen 10 suspended is_main_menu || fail "Esc during the game did not show the main menu"
rm -f "$dir/fi.sav" "$dir/fw.sav" "$dir/fli.sav"
press Down Down Return
saved_files_complete() {
  [ "$(file_size "$dir/fi.sav")" = 48 ] && [ "$(file_size "$dir/fw.sav")" = 10 ] &&
    [ "$(file_size "$dir/fli.sav")" = 4 ]
}
wait_for 10 saved_files_complete ||
  fail "saved files: fi.sav $(file_size "$dir/fi.sav"), fw.sav $(file_size "$dir/fw.sav"), fli.sav $(file_size "$dir/fli.sav") bytes"
cp "$dir/fi.sav" "$dir/fw.sav" "$dir/fli.sav" "$E2E_TMP/"
log "fi.sav: $(file_bytes "$dir/fi.sav")"
log "fw.sav: $(file_bytes "$dir/fw.sav")"
log "fli.sav: $(file_bytes "$dir/fli.sav")"
[ "$(le_int "$dir/fw.sav" 4 2)" = 2 ] || fail "fw.sav holds student $(le_int "$dir/fw.sav" 4 2), not 2"
[ "$(le_int "$dir/fw.sav" 8 2)" = 3 ] || fail "fw.sav holds speed $(le_int "$dir/fw.sav" 8 2), not 3"
saved_x=$(le_int "$dir/fi.sav" 16 4)
[ "$(le_int "$dir/fi.sav" 44 4)" = 566 ] || fail "fi.sav holds PlayerMaxX $(le_int "$dir/fi.sav" 44 4), not 566"
[ "$saved_x" -ge -5 ] && [ "$saved_x" -le 571 ] || fail "fi.sav holds PlayerX $saved_x"
missed=$(le_int "$dir/fi.sav" 40 4)
[ "$missed" -ge 0 ] && [ "$missed" -lt 15 ] || fail "fi.sav holds $missed misses"
saved_confirmation() {
  [ "$(count_colour "$1" 120x18+40+400 'r + g + b < 150')" -ge \
    $(($(count_colour "$MENU_PICTURES/menu.bmp" 120x18+40+400 'r + g + b < 150') + 30)) ]
}
wait_screen 5 saved saved_confirmation || fail "no 'Hra uložena' at (40, 400)"

# Esc on the main menu ends the program.
press Escape
wait_game_exit 15

# Started again: entry 2 loads the saved game and resumes it.
start_game_to_menu "$dir"
press Down Return
wait_screen 10 loaded is_playfield || fail "Nahrát hru did not show the playfield"
student_at_rest loaded
read -r x0 x1 <<<"$STUDENT_SPAN"
log "loaded: the student spans columns $x0-$x1, saved at PlayerX $saved_x"
[ "$x0" -ge $((saved_x - 1)) ] && [ "$x1" -le $((saved_x + 74)) ] ||
  fail "the loaded student stands at $x0-$x1, not where it was saved ($saved_x)"
for f in fi.sav fw.sav fli.sav; do
  cmp -s "$dir/$f" "$E2E_TMP/$f" || fail "loading changed $f"
done

# Esc suspends it again; entry 6 continues it, and it goes on ticking.
press Escape
wait_screen 10 suspended-again is_main_menu || fail "Esc did not show the main menu"
press Down Down Down Down Down
wait_screen 10 entry-6 main_menu_cursor_on 6 || fail "the cursor is not on entry 6"
press Return
wait_screen 10 continued is_playfield || fail "Pokračovat did not show the playfield"
first=$LAST_SHOT
ticks_on() { screens_differ "$first" "$1" 20; }
wait_screen 10 ticking ticks_on || fail "the continued game does not move"

press Escape
wait_screen 10 menu-at-end is_main_menu || fail "Esc did not suspend the game"
press Escape
wait_game_exit 15
pass
