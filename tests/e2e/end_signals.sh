#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM and SIGINT end the programs within a second, an open error box
# included, and the box goes with them; the player's files stay whole. The
# signal goes to the program alone, not to its process group, as a logging-out
# desktop or a kill(1) sends it. Cases: the game's box at start (a settings
# file that cannot be read), the box of a second copy in the same folder, the
# game on its main menu, the game waiting for the folder's lock held by
# another process, and cistomat's box after a reset that fails.
# Usage: end_signals.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin end_signals "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"

# Every file of the folder with its checksum, links as links.
folder_state() { (cd "$dir" && find . -mindepth 1 -printf '%p %y %l\n' -type f -exec md5sum {} + | sort); }

# The program that the process group $1 (started by start_group) runs.
program_of() { pgrep -P "$1" | head -1; }

# Sends signal $2 to the program of group $1, then waits up to a second for
# the group's leader to end.
signal_and_wait() {
  local group=$1 sig=$2 pid start end
  pid=$(program_of "$group")
  [ -n "$pid" ] || fail "no program under $group"
  start=$(date +%s%N)
  kill -"$sig" "$pid"
  wait_for 1 eval "! kill -0 $group 2>/dev/null" || fail "still running a second after SIG$sig"
  end=$(date +%s%N)
  wait "$group" 2>/dev/null
  log "SIG$sig: ended after $(((end - start) / 1000000)) ms"
}

for sig in TERM INT; do
  log "--- the game's box at start, SIG$sig"
  rm -f "$dir/presetb.sav"
  ln -s no-such-file "$dir/presetb.sav"
  start_game "$dir"
  wait_window "$GAME_BOX_CAPTION" 30 >/dev/null || fail "no error box"
  before=$(folder_state)
  signal_and_wait "$GAME_PID" "$sig"
  GAME_PID=
  wait_for 2 window_gone "$GAME_BOX_CAPTION" || fail "the error box outlived the game"
  [ "$(folder_state)" = "$before" ] || fail "the folder changed"
  rm -f "$dir/presetb.sav"
  write_bytes "$dir/presetb.sav" 00 00
done

log "--- a second copy's box, then the first copy on its main menu"
start_game_to_menu "$dir"
first=$GAME_PID
start_game "$dir"
wait_window "$GAME_BOX_CAPTION" 30 >/dev/null || fail "the second copy shows no box"
before=$(folder_state)
signal_and_wait "$GAME_PID" TERM
GAME_PID=$first
wait_for 2 window_gone "$GAME_BOX_CAPTION" || fail "the error box outlived the second copy"
game_alive || fail "the first copy ended too"
signal_and_wait "$GAME_PID" TERM
GAME_PID=
[ "$(folder_state)" = "$before" ] || fail "the folder changed"

for sig in TERM INT; do
  log "--- another process holds brelovka.lock, the game waits for it at start, SIG$sig"
  mkfifo "$E2E_TMP/held"
  (exec 9>>"$dir/brelovka.lock" && flock 9 && echo >"$E2E_TMP/held" && exec sleep 60) &
  holder=$!
  read -r <"$E2E_TMP/held"
  rm "$E2E_TMP/held"
  before=$(folder_state)
  start_game "$dir"
  wait_for 10 eval 'ls -l /proc/$(program_of $GAME_PID)/fd 2>/dev/null | grep -q brelovka.lock' ||
    fail "the game does not wait for the lock"
  signal_and_wait "$GAME_PID" "$sig"
  GAME_PID=
  kill "$holder"
  wait "$holder" 2>/dev/null
  [ "$(folder_state)" = "$before" ] || fail "the folder changed"
done

log "--- cistomat's box"
mv "$dir/toplist.sav" "$E2E_TMP/toplist.sav"
mkdir "$dir/toplist.sav"
start_cistomat "$dir"
# Zuvez!!!! at the middle of the first button (16, 16, 75 x 25).
click_in "$CISTOMAT_WIN" $((16 + 37)) $((16 + 12))
wait_for 10 eval '[ "$(window_count "$CISTOMAT_CAPTION")" = 2 ]' || fail "no error box from cistomat"
before=$(folder_state)
signal_and_wait "$CISTOMAT_PID" TERM
CISTOMAT_PID=
wait_for 2 window_gone "$CISTOMAT_CAPTION" || fail "cistomat's box outlived it"
[ "$(folder_state)" = "$before" ] || fail "the folder changed"
pass
