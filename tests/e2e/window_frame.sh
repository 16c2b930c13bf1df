#!/usr/bin/env bash
# The window keeps its frame and caption bar through the full screen, both
# ways there: a window taken to full screen and back, and a start in full
# screen then a window. The player may resize it: at twice the size the menu
# is the 640 x 480 one at twice the size, pixel for pixel, and the full screen
# and back return it at the size it had. The keypad's arrows and Enter work
# the menu with NumLock off; with NumLock on its digits do nothing there.
# Back from the full screen the window stands where it stood, maximised if it
# was; it cannot be made smaller than 640 x 480.
# Usage: window_frame.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin window_frame "$@"
start_display 1280 1024

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game_to_menu "$dir"

# On a 1280 x 1024 screen the first window is 640 x 480 (twice that and its
# frame would not fit), framed.
windowed_with_frame 640 480
small=$(shot menu-640)
is_main_menu "$small" || fail "no main menu in the 640 x 480 window"

# Windowed, full screen, windowed: back at its place.
read -r _ _ x0 y0 <<<"$(window_geometry "$GAME_WIN")"
press alt+Return
wait_for 10 covers_screen_of 1280 1024 || fail "Alt+Enter: the window is $(window_geometry "$GAME_WIN")"
press alt+Return
windowed_with_frame 640 480
at_its_place() {
  local x y
  read -r _ _ x y <<<"$(window_geometry "$GAME_WIN")"
  [ "$x $y" = "$x0 $y0" ]
}
wait_for 5 at_its_place || fail "back from the full screen at $(window_geometry "$GAME_WIN"), not at $x0 $y0"
wait_screen 10 menu-back is_main_menu || fail "no main menu after the round trip"

# The keypad: NumLock off (as Xvfb starts), its arrows move the cursor and its Enter chooses.
press KP_Down KP_Down
wait_screen 10 kp-down main_menu_cursor_on 3 || fail "the keypad's Down did not move the cursor to the third entry"
press KP_Up
wait_screen 10 kp-up main_menu_cursor_on 2 || fail "the keypad's Up did not move the cursor back"
press KP_Up KP_Enter
wait_screen 10 kp-enter is_student_choice || fail "the keypad's Enter did not choose Nová hra"
press Escape
wait_screen 10 menu-again is_main_menu || fail "no main menu"
# NumLock on: the same keys are digits, and the cursor stays on the first
# entry. (By its key code, 88: asked for KP_2 by name, xdotool presses
# NumLock itself.)
press Num_Lock 88 88 Num_Lock
sleep 0.5
wait_screen 5 kp-digits main_menu_cursor_on 1 || fail "a keypad digit moved the cursor"
press 88
wait_screen 10 kp-down-again main_menu_cursor_on 2 || fail "with NumLock off again the keypad's 2 is not Down"
press Up

# The player makes the window twice as large: the same menu, each pixel a
# square of four.
timeout 5 xdotool windowsize "$GAME_WIN" 1280 960
windowed_with_frame 1280 960
# (The frame's left edge pushes the window's last column off the 1280 pixels
# of the screen: the screenshot is compared where it has pixels.)
big_menu() {
  local w h
  read -r w h <<<"$(identify -format '%w %h' "$1")"
  [ "$h" = 960 ] && [ "$w" -ge 1270 ] || return 1
  convert "$small" -sample 200% -crop "${w}x${h}+0+0" +repage "$E2E_TMP/menu-640-at-2x.png"
  [ "$(diff_count "$1" "$E2E_TMP/menu-640-at-2x.png" -)" -le 200 ]
}
wait_screen 10 menu-1280 big_menu || fail "the 1280 x 960 window does not show the menu at twice its size"
sharp_at "$LAST_SHOT" 2 || fail "the menu at twice its size is not scaled by whole pixels"

# Full screen and back: the window returns at the size the player gave it.
press alt+Return
wait_for 10 covers_screen_of 1280 1024 || fail "Alt+Enter from the large window did not cover the screen"
press alt+Return
windowed_with_frame 1280 960
wait_screen 10 menu-large-again big_menu || fail "no main menu at twice the size after the round trip"

# A start in full screen (stored by the options), then a window.
press Escape
wait_game_exit 15
write_bytes "$dir/presetb.sav" 01 00
start_game "$dir"
wait_game_window
wait_for 10 covers_screen_of 1280 1024 || fail "with presetb.sav 01 00 the game did not start in full screen"
# The menu at twice its size (1280 x 960, letterboxed) on the screen. SDL may
# make the window anew when the renderer first comes up: the window to watch
# is the one that shows the menu.
full_menu_on_screen() {
  local img small
  img=$(shot full-start root)
  small="${img%.png}-1x.png"
  convert "$img" -crop 1280x960+0+32 +repage -sample 50% "$small" && is_main_menu "$small"
}
wait_for 20 full_menu_on_screen || fail "no main menu on the full screen at the start"
GAME_WIN=$(wait_window "$GAME_CAPTION" 10) || fail "no window titled '$GAME_CAPTION'"
press alt+Return
windowed_with_frame 640 480
wait_screen 10 menu-after-full-start is_main_menu || fail "no main menu in the window after a start in full screen"

# The player cannot make the window smaller than the game's 640 x 480.
timeout 5 xdotool windowsize "$GAME_WIN" 300 200
sleep 1
read -r w h _ _ <<<"$(window_geometry "$GAME_WIN")"
[ "$w" -ge 640 ] && [ "$h" -ge 480 ] || fail "the window could be made $w x $h"

# Maximised (a double click on the title bar, openbox's way), to the full
# screen and back: maximised again, as large as before.
read -r _ _ x y <<<"$(window_geometry "$GAME_WIN")"
timeout 5 xdotool mousemove $((x + 200)) $((y - 8)) click --repeat 2 --delay 80 1
maximised() { xprop -id "$GAME_WIN" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ'; }
wait_for 10 maximised || fail "the double click on the title bar did not maximise the window"
sleep 0.5
large=$(window_geometry "$GAME_WIN")
press alt+Return
wait_for 10 covers_screen_of 1280 1024 || fail "Alt+Enter from the maximised window did not cover the screen"
press alt+Return
wait_for 10 maximised || fail "back from the full screen, the window is no longer maximised"
as_large() { [ "$(window_geometry "$GAME_WIN")" = "$large" ]; }
wait_for 5 as_large || fail "back from the full screen at $(window_geometry "$GAME_WIN"), not at $large"
press Escape
wait_game_exit 15
pass
