#!/usr/bin/env bash
# The game's own data folder. Started from / with a fresh HOME and no option,
# the game makes ~/.local/share/brelovka (mode 0700) with the menu pictures,
# presetb.sav 00 01, presetr.sav 03 00 and the 80-byte default top list, and
# shows its main menu. The next start overwrites nothing that is there and
# puts back what went missing. XDG_DATA_HOME, when absolute, holds the
# folder instead. A folder that cannot be made, or no HOME, brings an error
# box and exit status 1 without a game window; cistomat does the same.
# Usage: data_folder.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin data_folder "$@"
start_display

# start_program ENV... -- PROGRAM ARGS...: from /, with the environment changed.
start_program() {
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  local n=1
  while [ -e "$E2E_TMP/brelovka-$n.log" ]; do n=$((n + 1)); done
  GAME_LOG="$E2E_TMP/brelovka-$n.log"
  cd / || fail "no root folder"
  start_group env "${envs[@]}" "$@" >"$GAME_LOG" 2>&1
  GAME_PID=$!
  cd "$E2E_TMP" || fail "no folder $E2E_TMP"
}
# The game, with no option, from /.
first_start() {
  start_program -- "$BRELOVKA"
  wait_game_window
  wait_screen 20 menu is_main_menu || fail "no main menu"
}

GAME_DIR="$HOME/.local/share/brelovka"
first_start
[ "$(stat -c %a "$GAME_DIR")" = 700 ] || fail "the folder has mode $(stat -c %a "$GAME_DIR")"
[ "$(file_bytes "$GAME_DIR/presetb.sav")" = "00 01" ] || fail "presetb.sav holds $(file_bytes "$GAME_DIR/presetb.sav")"
[ "$(file_bytes "$GAME_DIR/presetr.sav")" = "03 00" ] || fail "presetr.sav holds $(file_bytes "$GAME_DIR/presetr.sav")"
[ "$(file_size "$GAME_DIR/toplist.sav")" = 80 ] || fail "toplist.sav has $(file_size "$GAME_DIR/toplist.sav") bytes"
for f in menu line new options ok autor; do
  cmp -s "$GAME_DIR/images/$f.bmp" "$E2E_ROOT/assets/images/$f.bmp" || fail "images/$f.bmp is not the game's picture"
done
press Escape
wait_game_exit 15

# The player's own changes stay; what went missing comes back.
write_bytes "$GAME_DIR/presetb.sav" 00 00
write_bytes "$GAME_DIR/presetr.sav" 07 00
cp "$E2E_ROOT/assets/images/menu.bmp" "$GAME_DIR/images/autor.bmp"
rm "$GAME_DIR/toplist.sav" "$GAME_DIR/images/ok.bmp"
first_start
[ "$(file_bytes "$GAME_DIR/presetb.sav")" = "00 00" ] || fail "presetb.sav was overwritten"
[ "$(file_bytes "$GAME_DIR/presetr.sav")" = "07 00" ] || fail "presetr.sav was overwritten"
cmp -s "$GAME_DIR/images/autor.bmp" "$E2E_ROOT/assets/images/menu.bmp" || fail "images/autor.bmp was overwritten"
cmp -s "$GAME_DIR/images/ok.bmp" "$E2E_ROOT/assets/images/ok.bmp" || fail "images/ok.bmp did not come back"
[ "$(file_size "$GAME_DIR/toplist.sav")" = 80 ] || fail "toplist.sav did not come back"
press Escape
wait_game_exit 15

# XDG_DATA_HOME, when absolute.
GAME_DIR="$E2E_TMP/xdg/brelovka"
start_program XDG_DATA_HOME="$E2E_TMP/xdg" -- "$BRELOVKA"
wait_game_window
wait_screen 20 xdg-menu is_main_menu || fail "no main menu with XDG_DATA_HOME"
[ "$(file_size "$GAME_DIR/toplist.sav")" = 80 ] || fail "no top list in \$XDG_DATA_HOME/brelovka"
press Escape
wait_game_exit 15

# fails_with_box CAPTION TEXT: the program just started shows one error box
# with the caption (the message also on stderr) and no other window; Return
# closes it and the program ends with status 1.
fails_with_box() {
  local caption=$1 text=$2
  close_error_box "$caption" 20
  [ "$(window_count "$GAME_CAPTION")" = 0 ] || fail "a game window came up"
  wait_for 10 eval '! game_alive' || fail "the program did not end after the error box"
  wait "$GAME_PID"
  local status=$?
  GAME_PID=
  if [ "$status" != 1 ] && only_library_leaks "$GAME_LOG"; then status=1; fi
  [ "$status" = 1 ] || fail "the program ended with status $status, not 1"
  grep -qF "$text" "$GAME_LOG" || fail "stderr does not say '$text': $(cat "$GAME_LOG")"
  log "error box '$caption', status 1: $text"
}

: >"$E2E_TMP/file"
start_program -- "$BRELOVKA" --data-dir "$E2E_TMP/file/brelovka"
fails_with_box "$GAME_BOX_CAPTION" "brelovka: Cannot create the folder $E2E_TMP/file/brelovka: Invalid filename"
start_program -u HOME -u XDG_DATA_HOME -- "$BRELOVKA"
fails_with_box "$GAME_BOX_CAPTION" "brelovka: HOME is not set"
start_program -- "$CISTOMAT" --data-dir "$E2E_TMP/file/brelovka"
fails_with_box "$CISTOMAT_CAPTION" "cistomat: Cannot create the folder $E2E_TMP/file/brelovka: Invalid filename"
[ ! -e "$E2E_TMP/file/brelovka" ] && [ ! -s "$E2E_TMP/file" ] || fail "something was written"

# A path of 5000 characters: the box shows its text cut in the middle, no wider
# than the screen (whole, it made the game's box fail and cistomat's empty).
part=$(printf 'd%.0s' $(seq 100))
long="$E2E_TMP/file$(for _ in $(seq 50); do printf '/%s' "$part"; done)"
for program in "$BRELOVKA" "$CISTOMAT"; do
  caption=$GAME_BOX_CAPTION
  [ "$program" = "$CISTOMAT" ] && caption=$CISTOMAT_CAPTION
  start_program -- "$program" --data-dir "$long"
  box=$(wait_window "$caption" 20) || fail "no error box for a long path from $(basename "$program")"
  read -r width _ <<<"$(window_geometry "$box")"
  log "$(basename "$program"): error box $width pixels wide"
  [ "$width" -le 1280 ] || fail "the error box is $width pixels wide"
  fails_with_box "$caption" "Cannot create the folder $long: Invalid filename"
done
pass
