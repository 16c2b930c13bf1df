# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers of the install and package checks (shell, as they are mostly
# cmake, cpack, dpkg and lintian): a temporary folder with a fresh HOME, and
# the installed game started in a real X window (Xvfb with openbox) to its
# main menu, judged by screenshots. (The end-to-end journeys have the same
# in Python, tests/e2e/brelovka_e2e.py; this shell copy runs on the bare
# machine of the fresh-machine test, which has no Python.)
#
# A test script sources this file and calls
#     e2e_begin NAME path/to/brelovka path/to/cistomat
# which makes its temporary folder (with a fresh HOME in it) and arranges the
# clean-up. Everything that the test starts (X server, window manager, game)
# runs in its own process group under `timeout`, so nothing outlives the test,
# even when the test itself is killed. On failure the folder (screenshots,
# logs, the game's files) is kept and its path printed; E2E_KEEP=1 keeps it
# after a pass too.

set -u

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_ROOT=$(cd "$E2E_HERE/../.." && pwd)

# The menu pictures that the game under test shows (a player's folder holds
# none of its own unless a test puts one there).
MENU_PICTURES=${MENU_PICTURES:-$E2E_ROOT/assets/images}

GAME_CAPTION='Brelovka vs K7.B'

# No process that a test starts lives longer than this many seconds.
E2E_LIFETIME=${E2E_LIFETIME:-150}
# Colour tolerance per channel: the game draws in 16-bit colour.
E2E_TOLERANCE_PERCENT=3.3 # a little over 8 of 255

E2E_TMP=
E2E_NAME=
E2E_PASSED=0
XVFB_PID=
OPENBOX_PID=
GAME_PID=
GAME_DIR=
GAME_WIN=
GAME_LOG=
E2E_AT_EXIT=     # a command the clean-up runs once the programs have stopped

# ---------------------------------------------------------------- basics

e2e_begin() {
  E2E_NAME=$1
  BRELOVKA=$(realpath "$2")
  CISTOMAT=$(realpath "$3")
  local b
  for b in "$BRELOVKA" "$CISTOMAT"; do
    [ -x "$b" ] || { echo "FAIL: no program at $b" >&2; exit 1; }
  done
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brelovka-e2e-$E2E_NAME.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'log "terminated"; exit 143' TERM
  trap 'log "interrupted"; exit 130' INT
  export SDL_AUDIODRIVER=dummy
  unset SDL_VIDEODRIVER XDG_DATA_HOME
  # The C locale in UTF-8 (so that man and the like write the Czech letters):
  # the game in Czech, as it always was.
  unset LANGUAGE LC_ALL LC_MESSAGES
  export LANG=C.UTF-8
  # The programs' default data folder is a fresh one inside the test's folder.
  export HOME="$E2E_TMP/home"
  mkdir -p "$HOME"
  log "test $E2E_NAME in $E2E_TMP"
}

log() {
  local line
  line="$(date +%T.%N | cut -c1-12) $*"
  echo "$line" >&2
  [ -n "$E2E_TMP" ] && echo "$line" >>"$E2E_TMP/test.log"
  return 0
}

# Ends the test as failed; the screen at that moment is kept as last-screen.png.
fail() {
  log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ]; then
    timeout 10 import -silent -window root "$E2E_TMP/last-screen.png" 2>/dev/null
  fi
  # Inside $(...) the test itself is told to end.
  [ "$BASHPID" = "$$" ] || kill -TERM "$$"
  exit 1
}

# Ends the test as skipped (CTest's SKIP_RETURN_CODE).
skip() {
  log "SKIP: $*"
  E2E_PASSED=1
  exit 77
}

pass() {
  E2E_PASSED=1
  log "PASS: $E2E_NAME"
  exit 0
}

# Waits up to $1 seconds (may be fractional) for the command after it to
# succeed, trying every 0.1 s.
wait_for() {
  local limit=$1
  shift
  local tenths end
  tenths=$(awk -v s="$limit" 'BEGIN { printf "%d", s * 10 }')
  end=$((SECONDS + (tenths + 9) / 10 + 1))
  local i
  for ((i = 0; i < tenths && SECONDS <= end; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Stops a process group started by start_group: TERM, then KILL after 3 s.
stop_group() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM -- "-$pid" 2>/dev/null || return 0
  local i
  for ((i = 0; i < 30; i++)); do
    kill -0 -- "-$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

e2e_cleanup() {
  local status=$?
  trap - EXIT TERM INT
  [ "$E2E_PASSED" = 1 ] || [ "$status" != 0 ] || status=1
  [ "$E2E_PASSED" = 1 ] || [ "$status" != 77 ] || status=1
  stop_group "$GAME_PID"
  stop_group "$OPENBOX_PID"
  stop_group "$XVFB_PID"
  if [ -n "$E2E_AT_EXIT" ]; then eval "$E2E_AT_EXIT" || status=1; fi
  if { [ "$status" = 0 ] || [ "$status" = 77 ]; } && [ "${E2E_KEEP:-0}" != 1 ]; then
    rm -rf "$E2E_TMP"
  elif [ "$status" = 0 ] || [ "$status" = 77 ]; then
    echo "e2e test $E2E_NAME ended with status $status; its folder is kept in $E2E_TMP" >&2
  else
    echo "e2e test $E2E_NAME failed; screenshots, logs and files kept in $E2E_TMP" >&2
  fi
  exit "$status"
}

# Runs a command in the background in its own process group (timeout makes
# one), bounded by E2E_LIFETIME. The group's id is the pid in $!.
start_group() {
  timeout -k 5 "$E2E_LIFETIME" "$@" &
}

# ---------------------------------------------------------------- X server

# Xvfb on a free display (it picks the number itself and tells it once it
# accepts clients), then openbox, ready when it has announced itself. The
# server never resets itself (by default it does when its last client leaves,
# and a client that connects meanwhile is refused). Should openbox still not
# come up, it is started again, up to three times.
start_display() {
  local width=${1:-1280} height=${2:-1024} try
  : >"$E2E_TMP/display"
  start_group Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset \
    3>"$E2E_TMP/display" 2>"$E2E_TMP/xvfb.log"
  XVFB_PID=$!
  wait_for 20 test -s "$E2E_TMP/display" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  log "Xvfb on $DISPLAY"
  mkdir -p "$E2E_TMP/openbox-config"
  for try in 1 2 3; do
    XDG_CONFIG_HOME="$E2E_TMP/openbox-config" start_group openbox >>"$E2E_TMP/openbox.log" 2>&1
    OPENBOX_PID=$!
    wait_for 10 wm_is_up && return 0
    log "openbox did not come up (try $try): $(tail -n1 "$E2E_TMP/openbox.log")"
    stop_group "$OPENBOX_PID"
    OPENBOX_PID=
  done
  fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
}

wm_is_up() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The ids of the mapped windows whose title is exactly $1, one a line.
# (xwininfo, because xdotool does not see the UTF-8 titles of SDL's message boxes.)
windows_named() {
  local name=$1 id
  for id in $(xwininfo -root -tree 2>/dev/null |
    awk -v q="\"$name\":" '$1 ~ /^0x/ && index($0, " " q " ") { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  return 0
}

# Waits up to $2 seconds for exactly one window titled $1, the same one at two
# looks in a row, and prints its id. (SDL may replace its first window by a
# new one while it sets up the renderer.)
wait_window() {
  local name=$1 limit=${2:-20} ids seen=
  same_one_twice() {
    ids=$(windows_named "$name")
    if [ -z "$ids" ] || [ "$(wc -l <<<"$ids")" != 1 ]; then
      seen=
      return 1
    fi
    [ "$ids" = "$seen" ] && return 0
    seen=$ids
    return 1
  }
  if ! wait_for "$limit" same_one_twice; then
    log "windows titled '$name': $(windows_named "$name" | tr '\n' ' ')"
    return 1
  fi
  echo "$ids"
}

active_window() {
  local id
  id=$(xdotool getactivewindow 2>/dev/null) || return 1
  printf '0x%x\n' "$id"
}

same_window() { [ "$(($1))" = "$(($2))" ]; }

# Gives a window the keyboard focus and waits until it has it.
focus() {
  local win=$1 i
  for ((i = 0; i < 5; i++)); do
    timeout 5 xdotool windowactivate --sync "$win" >/dev/null 2>&1 ||
      timeout 5 xdotool windowfocus --sync "$win" >/dev/null 2>&1
    if wait_for 2 has_focus "$win"; then return 0; fi
  done
  fail "window $win does not take the focus"
}

has_focus() {
  local active
  active=$(active_window) || return 1
  same_window "$active" "$1"
}

# Presses keys (xdotool names) in the game window, one after the other.
press() {
  has_focus "$GAME_WIN" || focus "$GAME_WIN"
  log "keys: $*"
  timeout 20 xdotool key --delay 60 "$@" || fail "xdotool key $* failed"
}

# The bytes of a file in hex, separated by single spaces.
file_bytes() { od -An -v -tx1 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

file_size() { stat -c %s "$1" 2>/dev/null; }

# Little-endian integers from a file: le_int FILE OFFSET SIZE (2 unsigned, 4 signed).
le_int() {
  local t
  case $3 in 2) t=u2 ;; 4) t=d4 ;; *) fail "le_int: size $3" ;; esac
  od -An -v -j "$2" -N "$3" -t "$t" --endian=little "$1" | tr -d ' '
}

# Entry N (1 to 5) of a top-list file: "student score average".
toplist_entry() {
  local file=$1 n=$2 off=$((($2 - 1) * 16))
  echo "$(le_int "$file" "$off" 2) $(le_int "$file" $((off + 4)) 4) $(od -An -v -j $((off + 8)) -N 8 -t f8 --endian=little "$file" | tr -d ' ')"
}

game_alive() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# Waits for the game's window, gives it the focus, and waits until the main
# menu is on it.
wait_game_window() {
  GAME_WIN=$(wait_window "$GAME_CAPTION" 30) || fail "no window titled '$GAME_CAPTION'"
  log "game window $GAME_WIN"
  focus "$GAME_WIN"
}

# In a sanitized build, LeakSanitizer may report at exit memory that a
# graphics library allocated and that was unloaded before the report (its
# frames show as an unknown module). Such a report, with no frame in our own
# sources and no other sanitizer error, is the libraries' business, not the
# program's.
only_library_leaks() {
  local log=$1
  grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log" || return 1
  grep -qE 'ERROR: AddressSanitizer|runtime error:' "$log" && return 1
  ! grep -qF "$E2E_ROOT/" "$log"
}

# Waits up to $1 seconds for the game to end; its exit status must be 0.
wait_game_exit() {
  local limit=${1:-15}
  wait_for "$limit" eval '! game_alive' || fail "the game did not end"
  wait "$GAME_PID"
  local status=$?
  GAME_PID=
  GAME_WIN=
  if [ "$status" != 0 ] && only_library_leaks "$GAME_LOG"; then
    log "note: status $status from LeakSanitizer, for leaks inside libraries only (see $(basename "$GAME_LOG"))"
    status=0
  fi
  [ "$status" = 0 ] || fail "the game ended with status $status"
  log "the game ended with status 0"
}

# ---------------------------------------------------------------- screenshots

# Takes a screenshot of the game window's client area (or of another window,
# or of "root") into the test folder and prints its path.
shot() {
  local name=$1 win=${2:-$GAME_WIN} seq=0
  # Numbered in order; the count is kept in a file, as shot runs in $(...).
  [ -s "$E2E_TMP/.shots" ] && seq=$(cat "$E2E_TMP/.shots")
  seq=$((seq + 1))
  echo "$seq" >"$E2E_TMP/.shots"
  local file
  file=$(printf '%s/%03d-%s.png' "$E2E_TMP" "$seq" "$name")
  if [ "$win" = root ]; then
    timeout 10 import -silent -window root "$file" 2>>"$E2E_TMP/import.log"
  else
    timeout 10 import -silent -window "$win" "$file" 2>>"$E2E_TMP/import.log"
  fi
  [ -s "$file" ] || fail "no screenshot of $win"
  echo "$file"
}

# Takes screenshots until the predicate $3 holds for one, for up to $1
# seconds. The last screenshot's path is left in LAST_SHOT.
LAST_SHOT=
wait_screen() {
  local limit=$1 name=$2 pred=$3
  shift 3
  local end=$((SECONDS + ${limit%.*} + 1))
  while :; do
    LAST_SHOT=$(shot "$name")
    if "$pred" "$LAST_SHOT" "$@"; then
      log "screen $name: ok ($(basename "$LAST_SHOT"))"
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.2
  done
  log "screen $name: not seen (last $(basename "$LAST_SHOT"))"
  return 1
}

# Number of pixels of images A and B (same size) that differ by more than the
# tolerance in some channel: diff_count A B [GEOMETRY|-] [x0,y0,x1,y1 ...],
# within the crop GEOMETRY (WxH+X+Y), leaving out the given rectangles
# (inclusive corners, in the coordinates of the crop).
diff_count() {
  local a=$1 b=$2 geom=${3:--}
  shift 3 2>/dev/null || shift $#
  local crop=() draw=() r
  [ "$geom" = - ] || crop=(-crop "$geom" +repage)
  for r in "$@"; do
    IFS=, read -r x0 y0 x1 y1 <<<"$r"
    draw+=(-draw "rectangle $x0,$y0 $x1,$y1")
  done
  convert "$a" "$b" -alpha off "${crop[@]}" -compose difference -composite \
    -separate -evaluate-sequence max -fill black "${draw[@]}" \
    -threshold "$E2E_TOLERANCE_PERCENT%" -format '%[fx:round(mean*w*h)]' info:
}

# Fraction (0 to 1) of the pixels of an image that are not black.
non_black_fraction() {
  convert "$1" -alpha off -separate -evaluate-sequence max -threshold 16% -format '%[fx:mean]' info:
}

# A menu screen is its picture at (0, 0), apart from the given
# rectangles (cursor bar, texts, ticks): at most 1 % of the rest may differ.
shows_picture() {
  local img=$1 bmp=$2
  shift 2
  local n
  n=$(diff_count "$img" "$bmp" - "$@") || return 1
  [ "$n" -le 3000 ]
}

# The main menu: menu.bmp, the cursor bar on some entry, the hint at (40, 300).
is_main_menu() {
  shows_picture "$1" "$MENU_PICTURES/menu.bmp" 120,60,419,295 36,296,330,321
}
