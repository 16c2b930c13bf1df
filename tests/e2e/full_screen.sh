#!/usr/bin/env bash
# Alt+Enter switches between the window and the full screen and paints the
# screen again, nothing more. On the author screen it brings the author
# picture in full screen, the window covering the screen and the picture drawn
# scaled, and back in a 640 x 480 window with the same caption, the author
# picture again. On Konec the game goes on running, on the main menu. A game
# goes on through both switches. Alt+Enter does not change presetb.sav; the
# full-screen entry of the options does, and the next start follows it.
# Usage: full_screen.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin full_screen "$@"
start_display 1280 1024

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game_to_menu "$dir"

# A full-screen screenshot brought back to 640 x 480: the game scales its
# 640 x 480 picture by the smaller factor to the screen, letterboxed and
# centred; sampling that area back gives the picture again.
unscaled() {
  local img=$1 sw sh geom out="${1%.png}-640x480.png"
  read -r sw sh <<<"$(identify -format '%w %h' "$img")"
  [ "$sw x $sh" = "1280 x 1024" ] || return 1
  geom=$(awk -v w="$sw" -v h="$sh" 'BEGIN {
      s = w / 640; if (h / 480 < s) s = h / 480
      vw = int(640 * s + 0.5); vh = int(480 * s + 0.5)
      printf "%dx%d+%d+%d", vw, vh, int((w - vw) / 2), int((h - vh) / 2) }')
  convert "$img" -crop "$geom" +repage -sample '640x480!' "$out" || return 1
  echo "$out"
}
# full IMG PREDICATE [ARGS]: the predicate holds for the full-screen
# screenshot brought back to 640 x 480 (so: wait_screen ... full is_options).
full() {
  local img=$1 pred=$2 small
  shift 2
  small=$(unscaled "$img") || return 1
  "$pred" "$small" "$@"
}
covers_screen() {
  local w h x y
  read -r w h x y <<<"$(window_geometry "$GAME_WIN")"
  [ "$w $h $x $y" = "1280 1024 0 0" ]
}
windowed() {
  local w h
  read -r w h _ _ <<<"$(window_geometry "$GAME_WIN")"
  [ "$w x $h" = "640 x 480" ]
}

press Down Down Down Down Return
wait_screen 10 author is_author || fail "Enter on Autor did not show the author screen"
press alt+Return
wait_for 10 covers_screen || fail "Alt+Enter: the window is $(window_geometry "$GAME_WIN"), not the whole screen"
wait_screen 10 full-author full is_author || fail "the author screen is not drawn scaled over the screen"
[ "$(xdotool getwindowname "$GAME_WIN")" = "$GAME_CAPTION" ] || fail "the caption changed"
[ "$(file_bytes "$dir/presetb.sav")" = "00 00" ] || fail "Alt+Enter changed presetb.sav"

# Back to the window, on the author screen: painted again.
press alt+Return
wait_for 10 windowed || fail "the second Alt+Enter left the window at $(window_geometry "$GAME_WIN")"
GAME_WIN=$(wait_window "$GAME_CAPTION" 10) || fail "no window titled '$GAME_CAPTION' after the switch back"
wait_screen 10 windowed-author is_author || fail "the author screen was not drawn again after the switch back"
press Escape
wait_screen 10 menu is_main_menu || fail "Esc on the author screen did not show the main menu in the window"
windowed || fail "the window is not 640 x 480"

# Alt+Enter on Konec: full screen, the main menu with the cursor where it was,
# and the game runs on; again, and back in the window.
press Up
wait_screen 10 on-konec main_menu_cursor_on 7 || fail "the cursor is not on Konec"
press alt+Return
wait_for 10 covers_screen || fail "Alt+Enter on Konec did not cover the screen"
wait_screen 10 full-konec full main_menu_cursor_on 7 || fail "Alt+Enter on Konec did not show the main menu in full screen"
game_alive || fail "Alt+Enter on Konec ended the game"
press alt+Return
wait_for 10 windowed || fail "the next Alt+Enter did not bring the window back"
wait_screen 10 konec-back main_menu_cursor_on 7 || fail "no main menu on Konec back in the window"
game_alive || fail "the game ended"
press Down
wait_screen 10 menu-at-end main_menu_cursor_on 1 || fail "no main menu at the end"
[ "$(file_bytes "$dir/presetb.sav")" = "00 00" ] || fail "presetb.sav changed to $(file_bytes "$dir/presetb.sav")"

# Alt+Enter during a game: the game goes on in full screen, the student on
# the bottom edge where it stood, and again back in the window.
press Return
wait_screen 10 student-choice is_student_choice || fail "no student choice"
press Return
wait_screen 10 playfield is_playfield || fail "no playfield"
student_at_rest windowed-game
window_span=$STUDENT_SPAN
press alt+Return
wait_for 10 covers_screen || fail "Alt+Enter during the game did not cover the screen"
wait_screen 10 full-game full is_playfield || fail "no playfield in full screen"
first=$LAST_SHOT
full_game_moves() { full "$1" is_playfield && screens_differ "$first" "$1" 20; }
wait_screen 10 full-game-ticks full_game_moves || fail "the game stands still in full screen"
# (a grade passing the bottom rows may hide the student for a moment)
student_where_it_was() {
  local small
  small=$(unscaled "$1") && [ "$(student_columns "$small")" = "$window_span" ]
}
wait_screen 5 full-game-student student_where_it_was ||
  fail "the student does not stand where it stood in the window ($window_span)"
press alt+Return
wait_for 10 windowed || fail "the second Alt+Enter during the game did not bring the window back"
wait_screen 10 game-back is_playfield || fail "no playfield back in the window"
first=$LAST_SHOT
ticks_on() { screens_differ "$first" "$1" 20; }
wait_screen 10 game-back-ticks ticks_on || fail "the game stands still back in the window"
press Escape
wait_screen 10 suspended is_main_menu || fail "Esc did not suspend the game"

# The full-screen entry of the options switches the display and stores the
# setting: the next start comes up in full screen, the same entry goes back.
full_tick() { tick_shown "$1" 30x30+550+181; }
tick_shown() { [ "$(diff_count "$1" "$GAME_DIR/images/options.bmp" "$2")" -ge 30 ]; }
full_options_with_tick() { full "$1" is_options && full "$1" full_tick; }
press Down Down Down Return
wait_screen 10 options is_options || fail "no options"
press Down Return
wait_for 10 covers_screen || fail "the full-screen entry did not cover the screen"
wait_screen 10 full-options full_options_with_tick || fail "no options with the full-screen tick in full screen"
stored_full() { [ "$(file_bytes "$dir/presetb.sav")" = "01 00" ]; }
wait_for 5 stored_full || fail "presetb.sav holds $(file_bytes "$dir/presetb.sav"), not 01 00"
press Escape
wait_screen 10 full-menu full is_main_menu || fail "Esc on the options did not show the main menu in full screen"
press Escape
wait_game_exit 15

start_game "$dir"
wait_game_window
wait_for 10 covers_screen || fail "with presetb.sav 01 00 the game did not start in full screen"
wait_screen 20 full-start full is_main_menu || fail "no main menu in full screen at the start"
press Down Down Down Return
wait_screen 10 full-options-again full_options_with_tick || fail "no full-screen tick after the new start"
press Down Return
wait_for 10 windowed || fail "the full-screen entry did not bring the window back"
stored_window() { [ "$(file_bytes "$dir/presetb.sav")" = "00 00" ]; }
wait_for 5 stored_window || fail "presetb.sav holds $(file_bytes "$dir/presetb.sav"), not 00 00"
wait_screen 10 windowed-options is_options || fail "no options in the window"
full_tick "$LAST_SHOT" && fail "a full-screen tick in the window"
press Escape
wait_screen 10 menu-last is_main_menu || fail "no main menu at the end"
press Escape
wait_game_exit 15
pass
