#!/usr/bin/env bash
# Alt+Enter switches between the window and the full screen. On the main menu
# it also acts as Enter, so with the cursor on Autor it brings up the author
# screen in full screen: the window covers the screen and the picture is
# drawn scaled. Alt+Enter on the author screen switches back to a 640 x 480
# window with the same caption; nothing redraws the author screen there, and
# Esc brings the main menu. Alt+Enter does not change presetb.sav.
# Usage: full_screen.sh brelovka cistomat brelovka-defaults
. "$(dirname "$0")/lib.sh"
e2e_begin full_screen "$@"
start_display 1280 1024

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game_to_menu "$dir"

# The author screen scaled up to the screen: scale by the smaller factor,
# letterboxed, centred. Sampled back to 640 x 480 it is autor.bmp.
shows_author_scaled() {
  local img=$1 sw sh
  read -r sw sh <<<"$(identify -format '%w %h' "$img")"
  [ "$sw x $sh" = "1280 x 1024" ] || return 1
  local geom
  geom=$(awk -v w="$sw" -v h="$sh" 'BEGIN {
      s = w / 640; if (h / 480 < s) s = h / 480
      vw = int(640 * s + 0.5); vh = int(480 * s + 0.5)
      printf "%dx%d+%d+%d", vw, vh, int((w - vw) / 2), int((h - vh) / 2) }')
  convert "$img" -crop "$geom" +repage -sample '640x480!' "$E2E_TMP/scaled-back.png"
  local n
  n=$(diff_count "$E2E_TMP/scaled-back.png" "$GAME_DIR/images/autor.bmp" -)
  log "scaled author screen ($geom): $n pixels differ from autor.bmp"
  [ "$n" -le 6000 ]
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

press Down Down Down Down
wait_screen 10 entry-5 main_menu_cursor_on 5 || fail "the cursor is not on Autor"
press alt+Return
wait_for 10 covers_screen || fail "Alt+Enter: the window is $(window_geometry "$GAME_WIN"), not the whole screen"
wait_screen 10 full-author shows_author_scaled || fail "the author screen is not drawn scaled over the screen"
[ "$(xdotool getwindowname "$GAME_WIN")" = "$GAME_CAPTION" ] || fail "the caption changed"
[ "$(file_bytes "$dir/presetb.sav")" = "00 00" ] || fail "Alt+Enter changed presetb.sav"

# Back to the window, on the author screen: black until the screen changes.
press alt+Return
wait_for 10 windowed || fail "the second Alt+Enter left the window at $(window_geometry "$GAME_WIN")"
GAME_WIN=$(wait_window "$GAME_CAPTION" 10) || fail "no window titled '$GAME_CAPTION' after the switch back"
wait_screen 10 windowed-author is_black || fail "the author screen was drawn again after the switch back"
press Escape
wait_screen 10 menu is_main_menu || fail "Esc on the author screen did not show the main menu in the window"
windowed || fail "the window is not 640 x 480"

# Alt+Enter on the main menu's first entry: full screen and the student choice.
press alt+Return
wait_for 10 covers_screen || fail "Alt+Enter on the menu did not cover the screen"
full_choice() {
  local img=$1
  convert "$img" -crop 1280x960+0+32 +repage -sample '640x480!' "$E2E_TMP/scaled-choice.png"
  is_student_choice "$E2E_TMP/scaled-choice.png"
}
wait_screen 10 full-choice full_choice || fail "Alt+Enter on Nová hra did not show the student choice in full screen"
press Escape
press alt+Return
wait_for 10 windowed || fail "the third Alt+Enter did not bring the window back"
press Escape
wait_screen 10 menu-at-end is_main_menu || fail "no main menu at the end"
press Escape
wait_game_exit 15
[ "$(file_bytes "$dir/presetb.sav")" = "00 00" ] || fail "presetb.sav changed to $(file_bytes "$dir/presetb.sav")"
pass
