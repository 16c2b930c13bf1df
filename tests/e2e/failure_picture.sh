#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A broken menu picture (images/menu.bmp holding text): one error box
# captioned "Brelovka" at start-up; after Return the game goes on without its
# menu pictures (a black main menu), shows the top list on Space, goes back
# on Esc and ends on Esc.
# Usage: failure_picture.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin failure_picture "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
mkdir "$dir/images"
echo "this is not a picture" >"$dir/images/menu.bmp"
start_game "$dir"

one_start_error_then_black_menu
[ "$(cat "$dir/images/menu.bmp")" = "this is not a picture" ] || fail "the broken menu.bmp was replaced"
press Escape
wait_game_exit 15
pass
