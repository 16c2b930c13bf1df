#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs on the fresh machine of fresh_machine_test.sh, as a player who is not
# root, after the brelovka package was installed there: the installed game,
# started from / with a fresh HOME under Xvfb and openbox, shows its main menu
# (the installed menu picture, not a black screen, read where it is installed
# and not copied) and ends on Escape.
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lib.sh"
e2e_begin fresh-menu /usr/games/brelovka /usr/games/cistomat
MENU_PICTURES=/usr/share/games/brelovka/images
[ "$(id -u)" != 0 ] || fail "this check is meant for a player who is not root"
start_display
cd / || fail "no root folder"
start_group /usr/games/brelovka >"$E2E_TMP/brelovka.log" 2>&1
GAME_PID=$!
GAME_LOG="$E2E_TMP/brelovka.log"
GAME_DIR="$HOME/.local/share/brelovka"
cd "$E2E_TMP" || fail "no folder $E2E_TMP"
wait_game_window
wait_screen 30 menu is_main_menu || fail "the installed game did not show its main menu: $(tail -5 "$GAME_LOG")"
[ ! -e "$GAME_DIR/images" ] || fail "the menu pictures were copied into $GAME_DIR"
lit=$(non_black_fraction "$LAST_SHOT")
awk -v f="$lit" 'BEGIN { exit !(f > 0.3) }' || fail "the menu screen is mostly black (lit fraction $lit)"
log "main menu shown, lit fraction $lit"
press Escape
wait_game_exit 15
pass
