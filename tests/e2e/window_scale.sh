#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a 1920 x 1080 screen the first window is twice 640 x 480, the largest
# whole multiple whose framed window fits the screen: 1280 x 960, framed, the
# menu drawn at twice its size with square pixels. On a 1290 x 1000 screen
# twice fits only with a frame as slim as openbox's (20 pixels of caption
# bar): the window is sized again once its real frame is known.
# Usage: window_scale.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin window_scale "$@"
start_display 1920 1080

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game "$dir"
wait_for 30 game_window_painted || fail "no picture in a window titled '$GAME_CAPTION'"
focus "$GAME_WIN"
windowed_with_frame 1280 960
menu_at_2x() {
  local small
  small=$(downscaled "$1" 2) && is_main_menu "$small"
}
wait_screen 20 menu-1280 menu_at_2x || fail "no main menu at twice its size"
sharp_at "$LAST_SHOT" 2 || fail "the menu at twice its size is not scaled by whole pixels"

# The framed window fits on the screen of $1 x $2.
frame_fits() {
  local w h x y l r t b
  read -r w h x y <<<"$(window_geometry "$GAME_WIN")"
  read -r l r t b <<<"$(frame_extents "$GAME_WIN")"
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le "$1" ] && [ $((y + h + b)) -le "$2" ] ||
    fail "the framed window ($w x $h at $x,$y, frame $l $r $t $b) does not fit the screen"
}
frame_fits 1920 1080

# Down moves the cursor as in a 640 x 480 window.
press Down
cursor_2() {
  local small
  small=$(downscaled "$1" 2) && main_menu_cursor_on "$small" 2
}
wait_screen 10 entry-2 cursor_2 || fail "Down did not move the cursor"
press Up Escape
wait_game_exit 15

stop_group "$OPENBOX_PID"
stop_group "$XVFB_PID"
OPENBOX_PID= XVFB_PID=
start_display 1290 1000
start_game "$dir"
wait_for 30 game_window_painted || fail "no picture in a window titled '$GAME_CAPTION'"
focus "$GAME_WIN"
windowed_with_frame 1280 960
frame_fits 1290 1000
wait_screen 20 menu-1280-slim menu_at_2x || fail "no main menu at twice its size on the 1290 x 1000 screen"
press Escape
wait_game_exit 15
pass
