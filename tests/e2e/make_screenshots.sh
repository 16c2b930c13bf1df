#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots from the real game under Xvfb: the 640 x 480
# client area of the main menu, the student choice, the options, a game in
# progress with a blast, the top list, and the top list after a game that
# entered it (its row framed) and after one that did not (its result above
# the list), as PNG files in docs/screenshots/; with a language (--lang
# LANG), those and the author screen in docs/screenshots/LANG/.
# Run by hand after the pictures in assets/ have changed (not part of ctest):
#     tests/e2e/make_screenshots.sh build
#     tests/e2e/make_screenshots.sh build en
. "$(dirname "$0")/lib.sh"
E2E_LIFETIME=600

[ $# = 1 ] || [ $# = 2 ] || { echo "usage: $0 BUILD_DIR [LANG]" >&2; exit 2; }
build=$(realpath "$1")
e2e_begin make_screenshots "$build/brelovka" "$build/cistomat"
out="$E2E_ROOT/docs/screenshots"
kept=(main-menu student-choice options game top-list top-list-entered top-list-not-entered)
if [ $# = 2 ]; then
  GAME_ARGS=(--lang "$2")
  GAME_LANGUAGE=$2
  out="$out/$2"
  kept+=(author)
fi
start_display

# A first start: the game makes its folder with the first-run settings
# (windowed, sound on, speed 3) and the default top list.
dir="$E2E_TMP/player"
start_game_to_menu "$dir"
mkdir -p "$E2E_TMP/out"
keep() { cp "$1" "$E2E_TMP/out/$2"; log "kept $2"; }

keep "$LAST_SHOT" main-menu.png

press Return
wait_screen 10 student-choice is_student_choice || fail "no student choice"
keep "$LAST_SHOT" student-choice.png
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu"

press Down Down Down Return
wait_screen 10 options is_options || fail "no options"
keep "$LAST_SHOT" options.png
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu"

if [ -n "$GAME_LANGUAGE" ]; then
  press Down Down Down Down Return
  wait_screen 10 author is_author || fail "no author screen"
  keep "$LAST_SHOT" author.png
  press Escape
  wait_screen 10 menu is_main_menu || fail "no main menu"
fi

# A game with a blast: stand under the teacher, fire, and take screenshots
# quickly; a blast lasts six frames. Blast pixels are fiery orange and yellow
# (red well above green, green in the middle, little blue), which the panel's
# white and yellow texts never are. The rows of the teachers and of the
# student are left out: some of them wear such colours.
blast_pixels() {
  count_colour "$1" 640x313+0+62 'r >= 200 && g >= 100 && g <= 215 && b <= 110 && r - g >= 40'
}
start_new_game() {
  press Return
  wait_screen 10 student-choice is_student_choice || fail "no student choice"
  press Return
  wait_screen 15 playfield is_playfield || fail "no playfield"
}
start_new_game

# In another language the panel is what the screenshot shows: a game a
# moment after its start, no blast hunted.
best=0
best_shot=
if [ -n "$GAME_LANGUAGE" ]; then
  sleep 1.5
  best_shot=$(shot game)
  best=150
fi
end=$((SECONDS + 240))
attempt=0
while [ "$best" -lt 150 ] && [ "$SECONDS" -lt "$end" ]; do
  s=$(shot aim)
  if is_toplist "$s"; then
    log "the game has ended; a new one"
    press Escape
    wait_screen 10 menu is_main_menu || fail "no main menu"
    start_new_game
    continue
  fi
  teacher=$(column_extent "$s" 20 34)
  student=$(student_columns "$s")
  if [ -z "$teacher" ] || [ -z "$student" ]; then sleep 0.1; continue; fi
  read -r t0 _ <<<"$teacher"
  read -r p0 _ <<<"$student"
  # The rocket leaves from PlayerX + 37 and is 12 wide; the grade hangs from
  # the teacher's left edge and is 25 wide: PlayerX = TeacherX - 31 hits it
  # in the middle. The student steps 5 pixels a tick, 60 ticks a second.
  delta=$((t0 - 31 - p0))
  if [ "${delta#-}" -gt 12 ]; then
    key=Right
    [ "$delta" -gt 0 ] || key=Left
    hold "$key" "$(awk -v d="${delta#-}" 'BEGIN { printf "%.3f", d / 300 }')"
    continue
  fi
  attempt=$((attempt + 1))
  log "attempt $attempt: under the teacher (teacher $t0, student $p0), firing"
  timeout 5 xdotool keydown Up
  sleep 0.05
  timeout 5 xdotool keyup Up
  # Screenshots back to back first, judged afterwards.
  shots=()
  for ((i = 0; i < 30; i++)); do shots+=("$(shot fire)"); done
  for s in "${shots[@]}"; do
    n=$(blast_pixels "$s")
    if [ "$n" -gt "$best" ]; then
      best=$n
      best_shot=$s
    fi
  done
  log "attempt $attempt: best blast so far $best pixels"
done
[ "$best" -ge 150 ] || fail "no screenshot with a blast in $attempt attempts (best $best pixels)"
is_playfield "$best_shot" || fail "the blast screenshot is not the playfield"
keep "$best_shot" game.png

# The top list: Esc suspends the game, Space shows the list.
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu"
press space
wait_screen 10 toplist is_toplist || fail "no top list"
keep "$LAST_SHOT" top-list.png
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu"
press Escape
wait_game_exit 15

# The top five after a game, at speed 15 so that it ends soon: with the
# scores of the list around it the game enters the third row, which is
# framed; with higher ones it enters none, and its result stands above the list.
after_game() {
  local name=$1
  shift
  local d="$E2E_TMP/$name"
  prepare_folder "$d"
  write_bytes "$d/presetr.sav" 0f 00
  write_toplist "$d/toplist.sav" "$@"
  start_game_to_menu "$d"
  press Return
  wait_screen 10 "$name-choice" is_student_choice || fail "no student choice"
  press Return
  wait_screen 10 "$name-game" is_playfield || fail "no playfield"
  wait_screen 90 "$name-end" is_toplist || fail "the game did not end"
  sleep 0.5
  keep "$(shot "$name")" "$name.png"
  press Escape
  wait_screen 10 "$name-menu" is_main_menu || fail "no main menu"
  press Escape
  wait_game_exit 15
}
after_game top-list-entered 17 90000 16 60000 15 -90000 14 -95000 13 -99000
after_game top-list-not-entered 17 95000 16 90000 15 80000 14 70000 13 60000

mkdir -p "$out"
for f in "${kept[@]}"; do
  [ "$(identify -format '%w x %h' "$E2E_TMP/out/$f.png")" = "640 x 480" ] || fail "$f.png is not 640 x 480"
  convert "$E2E_TMP/out/$f.png" -strip "$out/$f.png"
done
log "screenshots written to $out"
pass
