#!/usr/bin/env bash
# Clicks the real Cistomat window on a private X server: Zuvez!!!! resets the
# top list, Esc does not close the window, a failure shows a modal error box,
# Konec ends the program.
# Usage: click_test.sh path/to/cistomat
set -u

program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# In a sanitized build, fontconfig's caches would count as leaks at exit.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"
work=$(mktemp -d)
xvfb_pid=
app_pid=

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  chattr -i "$work/run/toplist.sav" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

alive() { kill -0 "$app_pid" 2>/dev/null; }
size_is() { [ "$(stat -c %s "$work/run/toplist.sav" 2>/dev/null)" = "$1" ]; }
visible_windows() { xdotool search --onlyvisible --name '^Cistomat$' 2>/dev/null | wc -l; }
windows_are() { [ "$(visible_windows)" = "$1" ]; }

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 50 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir "$work/run"
head -c 100 /dev/zero >"$work/run/toplist.sav"  # an old list, longer than five records
(cd "$work/run" && exec "$program") &
app_pid=$!

window=$(timeout 5 xdotool search --sync --onlyvisible --name '^Cistomat$' | head -n1)
[ -n "$window" ] || fail "no window titled Cistomat"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH x $HEIGHT at $X,$Y" = "108 x 85 at 199,197" ] || fail "window is $WIDTH x $HEIGHT at $X,$Y"

# Zuvez!!!! replaces the list with the five default records.
xdotool mousemove --window "$window" 40 28 click 1
wait_for 50 size_is 80 || fail "toplist.sav was not rewritten to 80 bytes"
first=$(od -An -tx1 -N8 "$work/run/toplist.sav" | tr -d ' ')
[ "$first" = "11000000a8610000" ] || fail "first record starts $first, not student 17 with 25000"

# Esc leaves the window open.
timeout 5 xdotool windowfocus --sync "$window"
xdotool key Escape
sleep 0.5
alive && windows_are 1 || fail "Esc closed the window"

# A list that may not be written: the error box comes up, blocks the window
# behind it, and the list stays as it was.
if chattr +i "$work/run/toplist.sav" 2>/dev/null; then
  cp "$work/run/toplist.sav" "$work/before"
  xdotool mousemove --window "$window" 40 28 click 1
  wait_for 50 windows_are 2 || fail "no error box titled Cistomat"
  xdotool mousemove --window "$window" 40 52 click 1  # Konec, while the box is up
  sleep 0.5
  alive || fail "the window behind the error box took a click"
  alert=$(xdotool search --onlyvisible --name '^Cistomat$' | grep -vx "$window" | head -n1)
  timeout 5 xdotool windowfocus --sync "$alert"
  xdotool key Return
  wait_for 50 windows_are 1 || fail "the error box did not close"
  chattr -i "$work/run/toplist.sav"
  cmp -s "$work/before" "$work/run/toplist.sav" || fail "the refused list changed"
else
  echo "note: no immutable flag here, error box not tried"
fi

# Konec ends the program.
xdotool mousemove --window "$window" 40 52 click 1
wait_for 50 eval '! alive' || fail "Konec did not end the program"
wait "$app_pid"
status=$?
app_pid=
[ "$status" = 0 ] || fail "cistomat exited with status $status"
echo "PASS: cistomat click test"
