#!/usr/bin/env bash
# Runs on the fresh machine of fresh_machine_test.sh, as a player who is not
# root, after the brelovka package was installed there: the installed game,
# started from / with a fresh HOME under Xvfb and openbox, shows its main menu
# (the installed menu picture, not a black screen) and ends on Escape.
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../e2e/lib.sh"
e2e_begin fresh-menu /usr/bin/brelovka /usr/bin/cistomat
[ "$(id -u)" != 0 ] || fail "this check is meant for a player who is not root"
start_display
cd / || fail "no root folder"
start_group /usr/bin/brelovka >"$E2E_TMP/brelovka.log" 2>&1
GAME_PID=$!
GAME_LOG="$E2E_TMP/brelovka.log"
GAME_DIR="$HOME/.local/share/brelovka"
cd "$E2E_TMP" || fail "no folder $E2E_TMP"
wait_game_window
wait_screen 30 menu is_main_menu || fail "the installed game did not show its main menu: $(tail -5 "$GAME_LOG")"
cmp -s "$GAME_DIR/images/menu.bmp" /usr/share/brelovka/images/menu.bmp ||
  fail "the menu picture in $GAME_DIR is not the installed one"
lit=$(non_black_fraction "$LAST_SHOT")
awk -v f="$lit" 'BEGIN { exit !(f > 0.3) }' || fail "the menu screen is mostly black (lit fraction $lit)"
log "main menu shown, lit fraction $lit"
press Escape
wait_game_exit 15
pass
