#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB on the build makes
# brelovka_<version>_<arch>.deb, in section games and Debian's games layout,
# whose dependencies dpkg-shlibdeps found in the programs. dpkg -i installs
# it; the installed game, started from / with a fresh HOME under Xvfb, shows
# its main menu with the installed pictures and has seeded
# ~/.local/share/brelovka (presetb.sav 00 01, presetr.sav 03 00, an 80-byte
# default top list, no copy of the pictures). dpkg -r removes it again, also
# when the test fails. Needs root (skipped otherwise).
# Usage: deb_test.sh BUILD_DIR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(realpath "$1")
e2e_begin deb "$build/brelovka" "$build/cistomat"
[ "$(id -u)" = 0 ] || skip "dpkg -i needs root"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./test.sh installs it)"
done
maintainer=$(awk -F'"' '/^set\(CPACK_PACKAGE_CONTACT/ { print $2 }' "$build/CPackConfig.cmake")
if dpkg-query -W -f='${Status}' brelovka 2>/dev/null | grep -q 'install ok installed'; then
  # A package of ours left by an interrupted run is removed at the end as
  # well; someone else's brelovka is not ours to replace.
  [ "$(dpkg-query -W -f='${Maintainer}' brelovka)" = "$maintainer" ] ||
    fail "another package named brelovka is installed here ($(dpkg-query -W -f='${Maintainer}' brelovka))"
  log "note: a brelovka package of ours was installed already; it is replaced and removed"
fi

version=$("$build/brelovka" --version) || fail "brelovka --version failed"
version=${version#brelovka }
arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$E2E_TMP/deb") >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack failed: $(tail -20 "$E2E_TMP/cpack.log")"
deb="$E2E_TMP/deb/brelovka_${version}_$arch.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$E2E_TMP/deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brelovka ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), not $version"
[ "$(field Section)" = games ] || fail "section $(field Section)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "maintainer $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no description"
depends=$(field Depends)
log "Depends: $depends"
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libfltk1.3; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
dpkg-deb -c "$deb" | grep -q ' \./usr/games/brelovka$' || fail "the package holds no /usr/games/brelovka"

# dpkg may be busy with another installation for a moment.
dpkg_retry() {
  local i
  for ((i = 0; i < 60; i++)); do
    if "$@" >"$E2E_TMP/dpkg.log" 2>&1; then return 0; fi
    grep -qi 'lock' "$E2E_TMP/dpkg.log" || return 1
    sleep 2
  done
  return 1
}
E2E_AT_EXIT='dpkg_retry dpkg -r brelovka || { echo "dpkg -r brelovka failed: $(cat "$E2E_TMP/dpkg.log")" >&2; false; }'
dpkg_retry dpkg -i "$deb" || fail "dpkg -i failed: $(cat "$E2E_TMP/dpkg.log")"
[ -x /usr/games/brelovka ] && [ -x /usr/games/cistomat ] || fail "no /usr/games/brelovka and /usr/games/cistomat"
[ "$(PATH=/usr/bin:/bin:/usr/games command -v brelovka)" = /usr/games/brelovka ] || fail "brelovka is not /usr/games/brelovka on a player's PATH"
[ -f /usr/share/applications/io.github.brelovka.brelovka.desktop ] || fail "no desktop entry installed"
[ -f /usr/share/doc/brelovka/copyright ] || fail "no copyright file installed"
man -w 6 brelovka >/dev/null 2>&1 || fail "man does not find brelovka(6)"

# The installed game from /, with a fresh HOME.
BRELOVKA=/usr/games/brelovka
MENU_PICTURES=/usr/share/games/brelovka/images
start_display
cd / || fail "no root folder"
start_group "$BRELOVKA" >"$E2E_TMP/brelovka-installed.log" 2>&1
GAME_PID=$!
GAME_LOG="$E2E_TMP/brelovka-installed.log"
GAME_DIR="$HOME/.local/share/brelovka"
cd "$E2E_TMP" || fail "no folder $E2E_TMP"
wait_game_window
wait_screen 20 menu is_main_menu || fail "the installed game did not show its main menu"
[ "$(file_bytes "$GAME_DIR/presetb.sav")" = "00 01" ] || fail "presetb.sav holds $(file_bytes "$GAME_DIR/presetb.sav")"
[ "$(file_bytes "$GAME_DIR/presetr.sav")" = "03 00" ] || fail "presetr.sav holds $(file_bytes "$GAME_DIR/presetr.sav")"
[ "$(file_size "$GAME_DIR/toplist.sav")" = 80 ] || fail "toplist.sav has $(file_size "$GAME_DIR/toplist.sav") bytes"
for n in 1 2 3 4 5; do
  read -r student score _ <<<"$(toplist_entry "$GAME_DIR/toplist.sav" "$n")"
  [ "$student $score" = "$((18 - n)) $((5000 * (6 - n)))" ] || fail "top-list entry $n is $student $score"
done
[ ! -e "$GAME_DIR/images" ] || fail "the menu pictures were copied into the data folder"
press Escape
wait_game_exit 15

dpkg_retry dpkg -r brelovka || fail "dpkg -r failed: $(cat "$E2E_TMP/dpkg.log")"
E2E_AT_EXIT=
[ ! -e /usr/games/brelovka ] || fail "/usr/games/brelovka is still there after dpkg -r"
[ ! -e /usr/share/games/brelovka ] || fail "/usr/share/games/brelovka is still there after dpkg -r"
pass
