# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers of the end-to-end tests: the real brelovka and cistomat in a
# real X window (Xvfb with openbox), driven by xdotool, judged by screenshots
# and by the files they leave behind.
#
# A test script sources this file and calls
#     e2e_begin NAME path/to/brelovka path/to/cistomat
# which makes its temporary folder (with a fresh HOME in it) and arranges the
# clean-up. Everything that
# the test starts (X server, window manager, game, cistomat) runs in its own
# process group under `timeout`, so nothing outlives the test, even when the
# test itself is killed. On failure the folder (screenshots, logs, the game's
# files) is kept and its path printed; E2E_KEEP=1 keeps it after a pass too.
#
# Coordinates of screen checks are pixels of the game's 640 x 480 client area.

set -u

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_ROOT=$(cd "$E2E_HERE/../.." && pwd)

# The menu pictures that the game under test shows (a player's folder holds
# none of its own unless a test puts one there).
MENU_PICTURES=${MENU_PICTURES:-$E2E_ROOT/assets/images}

GAME_CAPTION='Brelovka vs K7.B'
GAME_BOX_CAPTION='Brelovka'
CISTOMAT_CAPTION='Cistomat'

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
GAME_ARGS=()      # more arguments for the game, such as --lang en
GAME_LANGUAGE=    # the language of the menu pictures that the screens show; empty: Czech
CISTOMAT_PID=
E2E_IMMUTABLE=() # files given the immutable flag, cleared at the end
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
  # the game in Czech, as it always was. A journey in another language sets
  # one, or GAME_ARGS=(--lang LANG).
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
  stop_group "$CISTOMAT_PID"
  stop_group "$GAME_PID"
  stop_group "$OPENBOX_PID"
  stop_group "$XVFB_PID"
  if [ -n "$E2E_AT_EXIT" ]; then eval "$E2E_AT_EXIT" || status=1; fi
  local f
  for f in "${E2E_IMMUTABLE[@]}"; do chattr -i "$f" 2>/dev/null; done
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

window_count() { windows_named "$1" | wc -l; }
one_window() { [ "$(window_count "$1")" = 1 ]; }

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

window_gone() { [ "$(window_count "$1")" = 0 ]; }

# "WIDTH HEIGHT X Y" of a window's client area, X and Y on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print w, h, x, y }'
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

# Holds a key down for $2 seconds.
hold() {
  has_focus "$GAME_WIN" || focus "$GAME_WIN"
  log "hold $1 for $2 s"
  timeout 5 xdotool keydown "$1"
  sleep "$2"
  timeout 5 xdotool keyup "$1"
}

# ---------------------------------------------------------------- the game

# A player's data folder with the sound switched off (keeps the tests fast;
# the greeting would hold the game). The game fills in the rest at its start
# (the menu pictures, presetr.sav, the default top list) and never overwrites
# what a test put there.
prepare_folder() {
  local dir=$1
  mkdir -p "$dir"
  write_bytes "$dir/presetb.sav" 00 00
}

# Writes the bytes given in hex to a file.
write_bytes() {
  local file=$1
  shift
  local b s=
  for b in "$@"; do s+="\\x$b"; done
  printf "$s" >"$file"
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

# A top-list record: student, score (average 0.0).
toplist_record_hex() {
  local student=$1 score=$2
  local s=$((score & 0xffffffff))
  printf '%02x %02x 00 00 %02x %02x %02x %02x 00 00 00 00 00 00 00 00' \
    $((student & 255)) $((student >> 8)) $((s & 255)) $(((s >> 8) & 255)) $(((s >> 16) & 255)) $((s >> 24))
}

# Writes a top list of five records: write_toplist FILE s1 score1 ... s5 score5.
write_toplist() {
  local file=$1
  shift
  local hex=
  while [ $# -ge 2 ]; do
    hex+=" $(toplist_record_hex "$1" "$2")"
    shift 2
  done
  # shellcheck disable=SC2086
  write_bytes "$file" $hex
}

# Entry N (1 to 5) of a top-list file: "student score average".
toplist_entry() {
  local file=$1 n=$2 off=$((($2 - 1) * 16))
  echo "$(le_int "$file" "$off" 2) $(le_int "$file" $((off + 4)) 4) $(od -An -v -j $((off + 8)) -N 8 -t f8 --endian=little "$file" | tr -d ' ')"
}

# Makes a file one that the game may not open for writing: the immutable
# flag for root (who may write any file otherwise), no write permission for
# anyone else. The flag is cleared at the end of the test, pass or fail.
make_read_only() {
  local file=$1
  if [ "$(id -u)" = 0 ]; then
    E2E_IMMUTABLE+=("$file")
    chattr +i "$file" 2>>"$E2E_TMP/chattr.log" || return 1
  else
    chmod a-w "$file" || return 1
  fi
  ! (: >>"$file") 2>/dev/null
}

make_writable() {
  local file=$1
  if [ "$(id -u)" = 0 ]; then chattr -i "$file"; else chmod u+w "$file"; fi
}

# Starts the game with data folder $1 (--data-dir), from the root folder.
# Does not wait for the window.
start_game() {
  GAME_DIR=$1
  GAME_WIN=
  log "starting brelovka with data folder $GAME_DIR"
  local n=1
  while [ -e "$E2E_TMP/brelovka-$n.log" ]; do n=$((n + 1)); done
  GAME_LOG="$E2E_TMP/brelovka-$n.log"
  cd / || fail "no root folder"
  start_group "$BRELOVKA" --data-dir "$GAME_DIR" "${GAME_ARGS[@]}" >"$GAME_LOG" 2>&1
  GAME_PID=$!
  cd "$E2E_TMP" || fail "no folder $E2E_TMP"
}

# Starts cistomat with data folder $1 (--data-dir), from the root folder, and
# waits for its window: CISTOMAT_WIN.
CISTOMAT_WIN=
start_cistomat() {
  log "starting cistomat with data folder $1"
  cd / || fail "no root folder"
  start_group "$CISTOMAT" --data-dir "$1" >"$E2E_TMP/cistomat.log" 2>&1
  CISTOMAT_PID=$!
  cd "$E2E_TMP" || fail "no folder $E2E_TMP"
  CISTOMAT_WIN=$(wait_window "$CISTOMAT_CAPTION" 30) || fail "no window titled '$CISTOMAT_CAPTION'"
  log "cistomat window $CISTOMAT_WIN"
}

# Clicks at (x, y) of a window's client area.
click_in() {
  log "click at ($2, $3) in $1"
  timeout 5 xdotool mousemove --window "$1" "$2" "$3" click 1 || fail "xdotool click failed"
}

cistomat_alive() { [ -n "$CISTOMAT_PID" ] && kill -0 "$CISTOMAT_PID" 2>/dev/null; }

wait_cistomat_exit() {
  wait_for "${1:-15}" eval '! cistomat_alive' || fail "cistomat did not end"
  wait "$CISTOMAT_PID"
  local status=$?
  CISTOMAT_PID=
  if [ "$status" != 0 ] && only_library_leaks "$E2E_TMP/cistomat.log"; then
    log "note: status $status from LeakSanitizer, for leaks inside libraries only (see cistomat.log)"
    status=0
  fi
  [ "$status" = 0 ] || fail "cistomat ended with status $status"
  log "cistomat ended with status 0"
}

game_alive() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }

# Waits for the game's window, gives it the focus, and waits until the main
# menu is on it.
wait_game_window() {
  GAME_WIN=$(wait_window "$GAME_CAPTION" 30) || fail "no window titled '$GAME_CAPTION'"
  log "game window $GAME_WIN"
  focus "$GAME_WIN"
}

# Starts the game and waits until its main menu is shown.
start_game_to_menu() {
  start_game "$1"
  wait_game_window
  wait_screen 20 menu is_main_menu || fail "the main menu did not come up"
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

# Waits up to $2 seconds for an error box titled $1 and closes it with Return.
# Prints the message box's id.
close_error_box() {
  local caption=$1 limit=${2:-15} box
  box=$(wait_window "$caption" "$limit") || fail "no error box titled '$caption'"
  log "error box '$caption' ($box)"
  shot "error-box" root >/dev/null
  # A box that has only just been mapped may not take keys yet (seen under
  # the sanitizers, where the first Return was lost): Return again, up to
  # three times, while it is still there.
  local try
  for try in 1 2 3; do
    focus "$box"
    timeout 5 xdotool key Return
    wait_for 4 window_gone "$caption" && return 0
    log "the error box '$caption' is still there after Return $try"
  done
  fail "the error box '$caption' did not close"
}

# After a failure at start-up: exactly one error box, which Return closes;
# then the game goes on with a black main menu (no menu picture was loaded)
# that still answers keys: Space shows the top list and Esc comes back.
one_start_error_then_black_menu() {
  close_error_box "$GAME_BOX_CAPTION" 20
  wait_game_window
  sleep 1.5 # a second box would come up right after the first
  [ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "a second error box came up"
  game_alive || fail "the game ended after the error box"
  wait_screen 10 black-menu is_black || fail "the main menu is not black without its pictures"

  press space
  wait_screen 10 toplist is_toplist || fail "Space did not show the top list"
  press Escape
  wait_screen 10 black-menu-again is_black || fail "Esc on the top list did not go back to the black main menu"
  [ "$(window_count "$GAME_BOX_CAPTION")" = 0 ] || fail "an error box came up on the way"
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

# "R G B" of pixel (x, y) of an image.
pixel() {
  convert "$1" -alpha off -format "%[fx:round(255*u.p{$2,$3}.r)] %[fx:round(255*u.p{$2,$3}.g)] %[fx:round(255*u.p{$2,$3}.b)]\n" info:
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

# Number of pixels within GEOMETRY whose colour satisfies an awk condition on r, g, b.
count_colour() {
  local img=$1 geom=$2 cond=$3
  convert "$img" -alpha off -crop "$geom" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk "{ r = \$1; g = \$2; b = \$3; if ($cond) n++ } END { print n + 0 }"
}

WHITE='r >= 170 && g >= 170 && b >= 170'
YELLOW='r >= 170 && g >= 170 && b <= 90'
NOT_BLACK='r > 40 || g > 40 || b > 40'

# Fraction (0 to 1) of the pixels of an image that are not black.
non_black_fraction() {
  convert "$1" -alpha off -separate -evaluate-sequence max -threshold 16% -format '%[fx:mean]' info:
}

# The columns in rows y0..y1 that hold a pixel that is not black, as the
# longest run of such columns: "first last", or nothing.
longest_run_of_columns() {
  local img=$1 y0=$2 y1=$3
  convert "$img" -alpha off -crop "640x$((y1 - y0 + 1))+0+$y0" +repage -separate -evaluate-sequence max \
    -threshold 16% -scale '640x1!' -depth 8 txt:- |
    awk -F'[(,)]' 'NR > 1 {
        x = $1 + 0; on = ($3 + 0) > 0
        if (on) { if (start < 0) start = x; if (x - start + 1 > best) { best = x - start + 1; bs = start; be = x } }
        else start = -1
      }
      BEGIN { start = -1; best = 0 }
      END { if (best > 0) print bs, be }'
}

# The non-black columns in rows y0..y1, leaving out x < skip: "min max", or nothing.
column_extent() {
  local img=$1 y0=$2 y1=$3 skip=${4:-0}
  convert "$img" -alpha off -crop "640x$((y1 - y0 + 1))+0+$y0" +repage -separate -evaluate-sequence max \
    -threshold 16% -scale '640x1!' -depth 8 txt:- |
    awk -F'[(,)]' -v skip="$skip" 'NR > 1 && $1 + 0 >= skip && $3 + 0 > 0 {
        x = $1 + 0; if (min == "" || x < min) min = x; if (x > max) max = x }
      END { if (min != "") print min, max }'
}

# ---------------------------------------------------------------- the screens

# The folder of the menu pictures that the game shows: the installed (or
# source tree's) ones, or for another language the build tree's of it.
game_pictures() {
  if [ -n "$GAME_LANGUAGE" ]; then echo "$E2E_ROOT/assets/images/$GAME_LANGUAGE"; else echo "$MENU_PICTURES"; fi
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
  shows_picture "$1" "$(game_pictures)/menu.bmp" 120,60,419,295 36,296,330,321
}

# The cursor bar is drawn on main-menu entry $2 (1 to 7).
main_menu_cursor_on() {
  local y=$((68 + ($2 - 1) * 32))
  [ "$(diff_count "$1" "$(game_pictures)/menu.bmp" "300x28+120+$y")" -ge 200 ]
}

# The hint "Pro TOP 5 stiskni mezerník" is written at (40, 300): dark pixels
# that the picture does not have there.
main_menu_hint_painted() {
  local drawn picture
  drawn=$(count_colour "$1" 230x18+40+300 'r + g + b < 240')
  picture=$(count_colour "$(game_pictures)/menu.bmp" 230x18+40+300 'r + g + b < 240')
  [ $((drawn - picture)) -ge 40 ]
}

is_student_choice() {
  shows_picture "$1" "$(game_pictures)/new.bmp" 120,330,419,395 \
    40,250,113,359 170,200,243,309 285,190,358,299 400,200,473,309 550,250,623,359
}

is_options() {
  shows_picture "$1" "$(game_pictures)/options.bmp" 120,140,419,285 550,145,579,174 550,181,579,210 545,215,639,255
}

is_author() { shows_picture "$1" "$(game_pictures)/autor.bmp"; }

# The playfield: black, with the white and yellow texts of the panel.
is_playfield() {
  local img=$1
  [ "$(count_colour "$img" 250x100+220+160 "$WHITE")" -ge 100 ] || return 1
  [ "$(count_colour "$img" 200x36+220+280 "$YELLOW")" -ge 50 ] || return 1
  awk -v f="$(non_black_fraction "$img")" 'BEGIN { exit !(f < 0.4) }'
}

# The top list: black, yellow headings and hint, white ranks.
is_toplist() {
  local img=$1
  [ "$(count_colour "$img" 190x20+440+50 "$YELLOW")" -ge 30 ] || return 1
  [ "$(count_colour "$img" 190x18+450+430 "$YELLOW")" -ge 30 ] || return 1
  # The ranks 1. and 5. in white, or in yellow in the row of a game just ended.
  [ "$(count_colour "$img" 10x18+9+100 'r >= 170 && g >= 170')" -ge 5 ] || return 1
  [ "$(count_colour "$img" 10x18+9+380 'r >= 170 && g >= 170')" -ge 5 ] || return 1
  awk -v f="$(non_black_fraction "$img")" 'BEGIN { exit !(f < 0.5) }'
}

is_black() {
  awk -v f="$(non_black_fraction "$1")" 'BEGIN { exit !(f < 0.001) }'
}

# Two screenshots differ in more than $3 pixels (default 20).
screens_differ() { [ "$(diff_count "$1" "$2" -)" -gt "${3:-20}" ]; }

# The student on the playfield: the longest run of lit columns in the bottom
# rows, "first last".
student_columns() { longest_run_of_columns "$1" 440 479; }

# The student once it stands still (two screenshots in a row agree): sets
# STUDENT_SPAN to "first last" and STUDENT_SHOT to the screenshot. A falling
# grade that passes the bottom rows changes the span between two screenshots;
# the student alone does not.
STUDENT_SPAN=
STUDENT_SHOT=
student_at_rest() {
  local name=$1 prev= cur i
  for ((i = 0; i < 15; i++)); do
    STUDENT_SHOT=$(shot "$name")
    cur=$(student_columns "$STUDENT_SHOT")
    if [ -n "$cur" ] && [ "$cur" = "$prev" ]; then
      STUDENT_SPAN=$cur
      return 0
    fi
    prev=$cur
    sleep 0.15
  done
  fail "cannot find the student at rest in the bottom rows"
}

# Holds the arrow key $1 for $2 seconds; sets MOVED_FROM and MOVED_TO to the
# student's centre before and after.
MOVED_FROM=
MOVED_TO=
move_student() {
  local key=$1 secs=$2 before x0 x1
  student_at_rest "before-$key"
  before=$STUDENT_SHOT
  read -r x0 x1 <<<"$STUDENT_SPAN"
  MOVED_FROM=$(((x0 + x1) / 2))
  hold "$key" "$secs"
  student_at_rest "after-$key"
  read -r x0 x1 <<<"$STUDENT_SPAN"
  MOVED_TO=$(((x0 + x1) / 2))
  [ "$(diff_count "$before" "$STUDENT_SHOT" 640x50+0+430)" -gt 100 ] ||
    fail "holding $key changed nothing in the bottom rows"
}

# The rocket: with the student standing still, screenshots taken while Up is
# held show new pixels in the student's middle columns, above the student
# (a rocket flies there all the time while Up is held). The grade falls in
# the teacher's columns, so a try with the teacher near those columns proves
# nothing and is repeated once the rocket has gone.
rocket_rises() {
  local try i c x0 x1 a b ta tb n left right teacher_near
  for ((try = 1; try <= 8; try++)); do
    student_at_rest rocket-before
    a=$STUDENT_SHOT
    read -r x0 x1 <<<"$STUDENT_SPAN"
    c=$(((x0 + x1) / 2))
    left=$((c - 8)) right=$((c + 20))
    [ "$left" -ge 0 ] || left=0
    [ "$right" -le 639 ] || right=639
    ta=$(column_extent "$a" 20 34)
    teacher_near=0
    near_columns "$ta" $((c - 40)) $((c + 50)) && teacher_near=1
    has_focus "$GAME_WIN" || focus "$GAME_WIN"
    timeout 5 xdotool keydown Up
    for ((i = 0; i < 12 && teacher_near == 0; i++)); do
      sleep 0.1
      b=$(shot rocket-while-up)
      tb=$(column_extent "$b" 20 34)
      if near_columns "$tb" $((c - 40)) $((c + 50)); then
        teacher_near=1
        break
      fi
      n=$(diff_count "$a" "$b" "$((right - left + 1))x353+$left+20")
      if [ "$n" -ge 40 ]; then
        timeout 5 xdotool keyup Up
        log "rocket: $n new pixels in columns $left-$right above the student"
        return 0
      fi
    done
    timeout 5 xdotool keyup Up
    [ "$teacher_near" = 1 ] || return 1
    log "rocket try $try: the teacher is above the student, trying again"
    sleep 2.5
  done
  fail "the teacher stood above the student in every try"
}

# Whether the extent "min max" (maybe empty) reaches into columns lo..hi.
near_columns() {
  [ -n "$1" ] || return 1
  local min max
  read -r min max <<<"$1"
  [ "$max" -ge "$2" ] && [ "$min" -le "$3" ]
}

# ---------------------------------------------------------------- the window's frame and size

# The window manager's frame around a window: "left right top bottom"
# (_NET_FRAME_EXTENTS), or nothing while it has none.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ','
}

# The window has a frame with a caption bar: all four extents known, the top
# one (the caption bar) not zero.
has_frame() {
  local l r t b
  read -r l r t b <<<"$(frame_extents "$1")"
  [ -n "$b" ] && [ "$t" -gt 0 ]
}

# The game's window is a window again: client area $1 x $2, a frame with a
# caption bar, and the game's caption. Waits up to 10 s; fails the test if not.
windowed_with_frame() {
  local w=$1 h=$2 cw ch
  sized() {
    read -r cw ch _ _ <<<"$(window_geometry "$GAME_WIN")"
    [ "$cw x $ch" = "$w x $h" ]
  }
  wait_for 10 sized || fail "the window is $(window_geometry "$GAME_WIN"), not $w x $h"
  wait_for 10 has_frame "$GAME_WIN" ||
    fail "the window has no frame: _NET_FRAME_EXTENTS '$(frame_extents "$GAME_WIN")'"
  [ "$(xdotool getwindowname "$GAME_WIN")" = "$GAME_CAPTION" ] ||
    fail "the caption is '$(xdotool getwindowname "$GAME_WIN")'"
  log "window $w x $h with frame $(frame_extents "$GAME_WIN")"
}

# The game's window covers the whole screen of $1 x $2 pixels.
covers_screen_of() {
  local w h x y
  read -r w h x y <<<"$(window_geometry "$GAME_WIN")"
  [ "$w $h $x $y" = "$1 $2 0 0" ]
}

# A screenshot of a window showing the game's picture at $2 times its size,
# brought back to 640 x 480 by taking every $2-th pixel; prints the new file.
downscaled() {
  local img=$1 k=$2 out="${1%.png}-1x.png"
  convert "$img" -sample "$((100 / k))%" "$out" || return 1
  echo "$out"
}

# Every pixel of a screenshot of the picture at $2 times its size is one of
# $2 x $2 equal pixels: the picture is scaled by whole pixels, sharp.
sharp_at() {
  local img=$1 k=$2 small back w h whole
  read -r w h <<<"$(identify -format '%w %h' "$img")"
  whole="${img%.png}-whole.png"
  convert "$img" -crop "$((w / k * k))x$((h / k * k))+0+0" +repage "$whole" || return 1
  img=$whole
  small=$(downscaled "$img" "$k") || return 1
  back="${img%.png}-back.png"
  convert "$small" -sample "$((100 * k))%" "$back" || return 1
  [ "$(diff_count "$img" "$back" -)" -le 20 ]
}

# The game's window once it shows a picture: SDL may make the window anew when
# its renderer first comes up, so the first window seen may go. Sets GAME_WIN.
game_window_painted() {
  local id file="$E2E_TMP/painted.png"
  id=$(windows_named "$GAME_CAPTION")
  [ "$(echo "$id" | wc -w)" = 1 ] || return 1
  timeout 10 import -silent -window "$id" "$file" 2>/dev/null || return 1
  awk -v f="$(non_black_fraction "$file")" 'BEGIN { exit !(f > 0.1) }' || return 1
  GAME_WIN=$id
}
