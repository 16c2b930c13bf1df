#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up with a settings file that cannot be read, one case a start: a
# link to no file in place of presetb.sav, an empty or one-byte presetb.sav,
# a folder in its place, a one-byte presetr.sav or a folder in its place.
# Each time one error box captioned "Brelovka" comes up; after Return the
# main menu is painted, in a framed window (the default settings), and Enter
# Enter starts a game. The damaged file is left as it was, through the game
# and the options looked at; a setting changed on the options then writes
# both files whole.
# Usage: failure_settings.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin failure_settings "$@"
start_display

# What stands at a path: "link to X", "folder", or its bytes.
what_is() {
  if [ -L "$1" ]; then echo "link to $(readlink "$1")"
  elif [ -d "$1" ]; then echo folder
  else echo "bytes $(file_bytes "$1")"
  fi
}

# damaged NAME FILE HOW: a start with FILE (presetb.sav or presetr.sav)
# damaged by the command HOW (run on the file's path).
runs=0
damaged() {
  local name=$1 file=$2 how=$3
  runs=$((runs + 1))
  local dir="$E2E_TMP/player-$runs"
  log "case: $name"
  prepare_folder "$dir"
  write_bytes "$dir/presetr.sav" 03 00
  rm -f "$dir/$file"
  $how "$dir/$file"
  local before
  before=$(what_is "$dir/$file")
  start_game "$dir"
  close_error_box "$GAME_BOX_CAPTION" 20
  wait_game_window
  wait_screen 10 menu is_main_menu || fail "$name: no painted main menu after the error box"
  wait_for 10 has_frame "$GAME_WIN" || fail "$name: the window has no frame"
  press Return
  wait_screen 10 student-choice is_student_choice || fail "$name: Enter did not show the student choice"
  press Return
  wait_screen 15 playfield is_playfield || fail "$name: Enter did not start a game"
  press Escape
  wait_screen 10 menu is_main_menu || fail "$name: no main menu after the game"
  press Down Down Down Return
  wait_screen 10 options is_options || fail "$name: no options"
  press Escape
  wait_screen 10 menu is_main_menu || fail "$name: no main menu after the options"
  [ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "$name: a second error box came up"
  [ "$(what_is "$dir/$file")" = "$before" ] || fail "$name: $file is now $(what_is "$dir/$file"), was $before"
}
link_to_nothing() { ln -s no-such-file "$1"; }
empty() { : >"$1"; }
one_byte() { write_bytes "$1" 01; }
folder() { mkdir "$1"; }

damaged "presetb.sav a link to no file" presetb.sav link_to_nothing
press Escape
wait_game_exit 15
damaged "presetb.sav empty" presetb.sav empty
press Escape
wait_game_exit 15
damaged "presetb.sav of one byte" presetb.sav one_byte
press Escape
wait_game_exit 15
damaged "presetb.sav a folder" presetb.sav folder
press Escape
wait_game_exit 15
damaged "presetr.sav a folder" presetr.sav folder
press Escape
wait_game_exit 15
damaged "presetr.sav of one byte" presetr.sav one_byte

# Enter on the sound entry changes a setting: both files are written whole,
# the defaults with the sound off.
press Down Down Down Return
wait_screen 10 options is_options || fail "no options"
press Return
whole() { [ "$(what_is "$dir/presetb.sav")" = "bytes 00 00" ] && [ "$(what_is "$dir/presetr.sav")" = "bytes 03 00" ]; }
dir="$E2E_TMP/player-$runs"
wait_for 5 whole || fail "after a change presetb.sav is $(what_is "$dir/presetb.sav"), presetr.sav $(what_is "$dir/presetr.sav")"
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu after the options"
press Escape
wait_game_exit 15
pass
