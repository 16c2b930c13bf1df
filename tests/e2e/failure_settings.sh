#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up without presetb.sav: one error box captioned "Brelovka" comes up;
# Return closes it and the game goes on with a black main menu (no picture was
# loaded). It still answers keys: Space shows the top list, Esc leads back and
# Esc ends the program. The game does not make the missing file. (A missing
# name would get its default when the data folder is prepared, so the name is
# there, as a link to a file that does not exist: reading it finds no file.)
# Usage: failure_settings.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin failure_settings "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
rm "$dir/presetb.sav"
ln -s no-such-file "$dir/presetb.sav"
start_game "$dir"

one_start_error_then_black_menu
[ -e "$dir/presetb.sav" ] && fail "the game made presetb.sav"
[ "$(readlink "$dir/presetb.sav")" = no-such-file ] || fail "presetb.sav is no longer the link it was"
press Escape
wait_game_exit 15
pass
