#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game that ./run.sh builds, as a newcomer meets it: the build steps of
# run.sh itself (its build_programs, into a folder of this test's own instead
# of build-run/), then that build played in English and in Czech. --help
# under an English locale is English, --lang en gives the English main menu
# and a game with the English panel, and with no locale the menus are Czech.
# Usage: run_sh_build.sh BUILD_FOLDER (kept between runs: a current build is
# not made again)
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:?usage: run_sh_build.sh BUILD_FOLDER}
mkdir -p "$BUILD"
BUILD=$(cd "$BUILD" && pwd)
# run.sh read as a library (it starts nothing when sourced), in a shell of its
# own, as its strict settings are not this script's.
bash -c '. "$1/run.sh" && RUN_BUILD=$2 && build_programs' run-sh "$ROOT" "$BUILD" ||
  { echo "FAIL: run.sh's build steps failed in $BUILD" >&2; exit 1; }

. "$HERE/lib.sh"
e2e_begin run_sh_build "$BUILD/brelovka" "$BUILD/cistomat"
command -v compare >/dev/null || fail "ImageMagick's compare is missing"

# --help as an English locale asks, and as --lang in any case asks.
help=$(LANG=en_US.UTF-8 "$BRELOVKA" --help) || fail "--help failed"
grep -qx 'Language: en (from the locale)' <<<"$help" || fail "LANG=en_US.UTF-8 --help does not say English: $(tail -n1 <<<"$help")"
help=$(LANG=C.UTF-8 "$BRELOVKA" --help) || fail "--help failed"
grep -qx 'Language: cs (from the locale)' <<<"$help" || fail "--help under no locale is not Czech: $(tail -n1 <<<"$help")"

start_display
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# play SHOTS: from the main menu, the same as SHOTS/main-menu.png, into a
# game and out of it again, then quit.
play() {
  local shots=$1
  same_image "$LAST_SHOT" "$shots/main-menu.png" || fail "the main menu is not $shots/main-menu.png"
  cp "$LAST_SHOT" "$E2E_TMP/main-menu-${GAME_LANGUAGE:-cs}.png"
  press Return
  wait_screen 10 student-choice is_student_choice || fail "no student choice"
  press Return
  wait_screen 15 playfield is_playfield || fail "no playfield"
  press Escape
  wait_screen 10 menu is_main_menu || fail "no main menu after the game"
  press Escape
  wait_game_exit 15
}

GAME_LANGUAGE=en
GAME_ARGS=(--lang en)
start_game_to_menu "$E2E_TMP/player-en"
play "$E2E_ROOT/docs/screenshots/en"

GAME_LANGUAGE=
GAME_ARGS=()
unset LANG
start_game_to_menu "$E2E_TMP/player-cs"
play "$E2E_ROOT/docs/screenshots"
pass
