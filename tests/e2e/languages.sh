#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The language of the game, chosen by the locale or by --lang. In Czech (no
# locale, a Czech one, or --lang cs over another) the main menu, the student
# choice and the options are, pixel for pixel, the screenshots in
# docs/screenshots/; in English (an English locale that is not installed
# here, or --lang en) those in docs/screenshots/en/, and the panel of a game
# is English too. Cistomat's buttons follow the locale as well.
# Usage: languages.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin languages "$@"
command -v compare >/dev/null || fail "ImageMagick's compare is missing"
start_display

# Whether two pictures have the same pixels.
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# menus_as WHAT SHOTS: a first start in a fresh folder, with the environment
# and GAME_ARGS set by the caller; its first three screens are those of the
# folder SHOTS. The game is left on its main menu.
runs=0
menus_as() {
  local what=$1 shots=$2
  runs=$((runs + 1))
  log "$what"
  start_game_to_menu "$E2E_TMP/player-$runs"
  same_image "$LAST_SHOT" "$shots/main-menu.png" || fail "$what: the main menu is not $shots/main-menu.png"
  press Return
  wait_screen 10 student-choice is_student_choice || fail "$what: no student choice"
  same_image "$LAST_SHOT" "$shots/student-choice.png" || fail "$what: the student choice is not $shots/student-choice.png"
  press Escape
  wait_screen 10 menu is_main_menu || fail "$what: no main menu after the student choice"
  press Down Down Down Return
  wait_screen 10 options is_options || fail "$what: no options"
  same_image "$LAST_SHOT" "$shots/options.png" || fail "$what: the options are not $shots/options.png"
  press Escape
  wait_screen 10 menu is_main_menu || fail "$what: no main menu after the options"
}
quit_game() {
  press Escape
  wait_game_exit 15
}

czech="$E2E_ROOT/docs/screenshots"
english="$E2E_ROOT/docs/screenshots/en"
locale -a 2>/dev/null | grep -qi '^en_US' && log "note: en_US is installed here"

GAME_LANGUAGE=
unset LANG
menus_as "no locale: Czech" "$czech"
quit_game
export LANG=C.UTF-8
menus_as "LANG=$LANG: Czech" "$czech"
quit_game
export LANG=cs_CZ.UTF-8
menus_as "LANG=$LANG: Czech" "$czech"
quit_game
export LANG=en_US.UTF-8
GAME_ARGS=(--lang cs)
menus_as "LANG=$LANG with --lang cs: Czech" "$czech"
quit_game

GAME_LANGUAGE=en
GAME_ARGS=(--lang en)
unset LANG
menus_as "no locale with --lang en: English" "$english"
quit_game
GAME_ARGS=()
export LANG=en_US.UTF-8
menus_as "LANG=$LANG: English" "$english"

# The panel of a game: "Grades shot down: 0" ends well before the Czech
# "Pocčet sestřelených známek: 0" would (about x 450).
press Return
wait_screen 10 student-choice is_student_choice || fail "no student choice"
press Return
wait_screen 15 playfield is_playfield || fail "no playfield"
# White letters from x 220 on, none from x 420 on (a falling grade may pass:
# another screenshot then).
english_row() {
  [ "$(count_colour "$1" 180x14+220+202 "$WHITE")" -ge 30 ] && [ "$(count_colour "$1" 200x14+420+202 "$WHITE")" = 0 ]
}
wait_screen 10 english-panel english_row || fail "the panel's third row is not an English one"
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu after the game"
press space
wait_screen 10 toplist is_toplist || fail "no top list"
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu after the top list"
quit_game

# Cistomat: the same window, other words on its buttons.
# The buttons once two screenshots in a row show the same (the window may
# take a moment to be mapped and painted).
buttons() {
  local file="$E2E_TMP/buttons-$1.png" last="$E2E_TMP/buttons-last.png" i
  start_cistomat "$E2E_TMP/player-1"
  rm -f "$file" "$last"
  for ((i = 0; i < 40; i++)); do
    sleep 0.3
    timeout 10 import -silent -window "$CISTOMAT_WIN" "$E2E_TMP/cistomat-$1.png" 2>>"$E2E_TMP/import.log" || continue
    convert "$E2E_TMP/cistomat-$1.png" -crop 75x49+16+16 +repage "$file" || continue
    [ -s "$last" ] && same_image "$file" "$last" && break
    cp "$file" "$last"
  done
  [ "$i" -lt 40 ] || fail "no steady screenshot of cistomat's buttons"
  click_in "$CISTOMAT_WIN" $((16 + 37)) $((40 + 12))
  wait_cistomat_exit 15
}
buttons en
unset LANG
buttons cs
same_image "$E2E_TMP/buttons-en.png" "$E2E_TMP/buttons-cs.png" && fail "cistomat's buttons say the same in English and in Czech"
pass
