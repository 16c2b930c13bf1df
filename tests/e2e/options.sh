#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The options: main-menu entry 4 shows them; Enter on the first entry switches
# the sound on, Enter on the third raises the speed, and Esc goes back to the
# main menu. The window stays a window. After a new start presetb.sav and
# presetr.sav hold the new settings, and the options screen shows them as
# they were shown right after the change.
# Usage: options.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin options "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir" # windowed, sound off; the game adds speed 3
start_game_to_menu "$dir"
[ "$(file_bytes "$dir/presetb.sav")" = "00 00" ] || fail "presetb.sav is not 00 00 to start with"
[ "$(file_bytes "$dir/presetr.sav")" = "03 00" ] || fail "presetr.sav is not 03 00 to start with"

# The sound tick at (550, 145), the full-screen tick at (550, 181), the speed at (550, 220).
SOUND_TICK=30x30+550+145
SCREEN_TICK=30x30+550+181
SPEED_NUMBER=90x36+545+218
tick_shown() { [ "$(diff_count "$1" "$MENU_PICTURES/options.bmp" "$2")" -ge 30 ]; }
options_cursor_on() {
  local y=$((145 + ($2 - 1) * 36))
  [ "$(diff_count "$1" "$MENU_PICTURES/options.bmp" "300x28+120+$y")" -ge 200 ]
}
options_with_cursor() { is_options "$1" && options_cursor_on "$1" "$2"; }

press Down Down Down
wait_screen 10 entry-4 main_menu_cursor_on 4 || fail "the cursor is not on Nastavení"
press Return
wait_screen 10 options options_with_cursor 1 || fail "Enter on Nastavení did not show the options"
tick_shown "$LAST_SHOT" "$SOUND_TICK" && fail "a sound tick with the sound off"
tick_shown "$LAST_SHOT" "$SCREEN_TICK" && fail "a full-screen tick in a window"
speed3=$LAST_SHOT

# Enter on entry 1: the sound goes on, its tick appears, and it is stored at once.
press Return
sound_tick_on() { is_options "$1" && tick_shown "$1" "$SOUND_TICK"; }
wait_screen 10 sound-on sound_tick_on || fail "Enter on the sound entry showed no tick"
tick_shown "$LAST_SHOT" "$SCREEN_TICK" && fail "the full-screen tick appeared"
sound_stored() { [ "$(file_bytes "$dir/presetb.sav")" = "00 01" ]; }
wait_for 5 sound_stored || fail "presetb.sav holds $(file_bytes "$dir/presetb.sav"), not 00 01"

# Down Down Enter: entry 3 raises the speed from 3 to 4.
press Down Down
wait_screen 10 entry-3 options_with_cursor 3 || fail "the cursor is not on the speed entry"
before_speed=$LAST_SHOT
press Return
speed_changed() { is_options "$1" && [ "$(diff_count "$1" "$before_speed" "$SPEED_NUMBER")" -ge 10 ]; }
wait_screen 10 speed-4 speed_changed || fail "Enter on the speed entry did not change the number"
speed4=$LAST_SHOT
speed_stored() { [ "$(file_bytes "$dir/presetr.sav")" = "04 00" ]; }
wait_for 5 speed_stored || fail "presetr.sav holds $(file_bytes "$dir/presetr.sav"), not 04 00"

# Esc: back to the main menu, still a 640 x 480 window.
press Escape
wait_screen 10 back is_main_menu || fail "Esc on the options did not show the main menu"
main_menu_cursor_on "$LAST_SHOT" 1 || fail "the cursor is not back on entry 1"
read -r w h _ _ <<<"$(window_geometry "$GAME_WIN")"
[ "$w x $h" = "640 x 480" ] || fail "the window is $w x $h after the options"
press Escape
wait_game_exit 15
[ "$(file_bytes "$dir/presetb.sav")" = "00 01" ] || fail "presetb.sav: $(file_bytes "$dir/presetb.sav"), not 00 01"
[ "$(file_bytes "$dir/presetr.sav")" = "04 00" ] || fail "presetr.sav: $(file_bytes "$dir/presetr.sav"), not 04 00"

# A new start reads them: the options show the sound tick and speed 4, just
# as right after the change, and not speed 3.
start_game_to_menu "$dir"
read -r w h _ _ <<<"$(window_geometry "$GAME_WIN")"
[ "$w x $h" = "640 x 480" ] || fail "the game came back as $w x $h"
press Down Down Down Return
wait_screen 10 reopened options_with_cursor 1 || fail "the options did not come up again"
tick_shown "$LAST_SHOT" "$SOUND_TICK" || fail "no sound tick after the new start"
tick_shown "$LAST_SHOT" "$SCREEN_TICK" && fail "a full-screen tick after the new start"
n=$(diff_count "$LAST_SHOT" "$speed4" "$SPEED_NUMBER")
[ "$n" -le 5 ] || fail "the speed shown differs from the 4 shown after the change ($n pixels)"
n=$(diff_count "$LAST_SHOT" "$speed3" "$SPEED_NUMBER")
[ "$n" -ge 10 ] || fail "the speed shown is still the 3 of before"

# Enter on entry 4 goes back without writing.
press Up
wait_screen 10 entry-4-again options_with_cursor 4 || fail "Up from entry 1 did not reach entry 4"
press Return
wait_screen 10 menu-again is_main_menu || fail "Enter on entry 4 did not show the main menu"
press Escape
wait_game_exit 15
[ "$(file_bytes "$dir/presetb.sav")" = "00 01" ] || fail "presetb.sav changed to $(file_bytes "$dir/presetb.sav")"
[ "$(file_bytes "$dir/presetr.sav")" = "04 00" ] || fail "presetr.sav changed to $(file_bytes "$dir/presetr.sav")"
pass
