#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Clicks the real Cistomat window on a private X server with a window
# manager: the window comes up with its caption, size and place, Zuvez!!!! resets
# the top list, Esc does not close the window, a failure shows a modal error
# box, Konec ends the program with status 0.
# Usage: click_test.sh path/to/brelovka path/to/cistomat
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../e2e/lib.sh"
# In a sanitized build, fontconfig's caches would count as leaks at exit.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
e2e_begin cistomat_click "$@"
start_display 640 480

dir="$E2E_TMP/player"
mkdir -p "$dir"
head -c 100 /dev/zero >"$dir/toplist.sav" # an old list, longer than five records
start_cistomat "$dir"

read -r w h x y <<<"$(window_geometry "$CISTOMAT_WIN")"
[ "$w x $h at $x,$y" = "108 x 85 at 199,197" ] || fail "the client area is $w x $h at $x,$y, not 108 x 85 at 199,197"
[ "$(xdotool getwindowname "$CISTOMAT_WIN")" = "$CISTOMAT_CAPTION" ] || fail "wrong caption"

# Zuvez!!!! at the middle of the first button (16, 16, 75 x 25) replaces the
# list with the five default records.
click_in "$CISTOMAT_WIN" $((16 + 37)) $((16 + 12))
size_is() { [ "$(file_size "$dir/toplist.sav")" = "$1" ]; }
wait_for 5 size_is 80 || fail "toplist.sav was not rewritten to 80 bytes ($(file_size "$dir/toplist.sav"))"
first=$(od -An -tx1 -N8 "$dir/toplist.sav" | tr -d ' ')
[ "$first" = "11000000a8610000" ] || fail "the first record starts $first, not student 17 with 25000"

# Esc leaves the window open.
focus "$CISTOMAT_WIN"
timeout 5 xdotool key Escape
sleep 0.5
cistomat_alive && one_window "$CISTOMAT_CAPTION" || fail "Esc closed the window"

# A list that may not be written: the error box comes up, blocks the window
# behind it, and the list stays as it was.
cp "$dir/toplist.sav" "$E2E_TMP/toplist.before"
if make_read_only "$dir/toplist.sav"; then
  click_in "$CISTOMAT_WIN" $((16 + 37)) $((16 + 12))
  two_windows() { [ "$(window_count "$CISTOMAT_CAPTION")" = 2 ]; }
  wait_for 5 two_windows || fail "no error box titled $CISTOMAT_CAPTION"
  shot error-box root >/dev/null
  click_in "$CISTOMAT_WIN" $((16 + 37)) $((40 + 12)) # Konec, while the box is up
  sleep 0.5
  cistomat_alive || fail "the window behind the error box took a click"
  box=$(windows_named "$CISTOMAT_CAPTION" | while read -r id; do same_window "$id" "$CISTOMAT_WIN" || echo "$id"; done)
  [ -n "$box" ] || fail "cannot tell the error box from the window"
  focus "$box"
  timeout 5 xdotool key Return
  wait_for 5 one_window "$CISTOMAT_CAPTION" || fail "the error box did not close"
  make_writable "$dir/toplist.sav"
  cmp -s "$E2E_TMP/toplist.before" "$dir/toplist.sav" || fail "the refused list changed"
else
  log "note: toplist.sav cannot be made read-only here, error box not tried"
fi

# Konec ends the program.
click_in "$CISTOMAT_WIN" $((16 + 37)) $((40 + 12))
wait_cistomat_exit 5
window_gone "$CISTOMAT_CAPTION" || fail "the window is still there"
pass
