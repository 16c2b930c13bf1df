#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a staging folder: exactly the programs, the menu
# pictures, the desktop entries, the icons, the metainfo, the manual pages,
# the copyright file and the changelog, each where a Linux desktop looks for
# it; desktop-file-validate and appstreamcli --pedantic accept what was
# installed. The staged game, started from / with a fresh HOME, shows the
# menu pictures of the installed share/brelovka (not those of the source
# tree) without copying them into its data folder.
# Usage: install_test.sh BUILD_DIR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(realpath "$1")
e2e_begin install "$build/brelovka" "$build/cistomat"
for tool in desktop-file-validate appstreamcli man update-mime-database; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./test.sh installs it)"
done

stage="$E2E_TMP/stage"
cmake --install "$build" --prefix "$stage" >"$E2E_TMP/install.log" 2>&1 || fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
app=io.github.brelovka.brelovka
expected=(
  bin/brelovka bin/cistomat
  share/applications/$app.desktop share/applications/io.github.brelovka.cistomat.desktop
  share/applications/io.github.brelovka.replay.desktop share/mime/packages/$app.xml
  share/man/man6/brelovka.6.gz share/man/man6/cistomat.6.gz
  share/metainfo/$app.metainfo.xml
  share/doc/brelovka/copyright share/doc/brelovka/changelog.gz
)
for f in menu line new options ok autor; do expected+=("share/brelovka/images/$f.bmp"); done
for f in menu new options autor; do expected+=("share/brelovka/images/en/$f.bmp"); done
expected+=(share/locale/en/LC_MESSAGES/brelovka.mo share/locale/cs/LC_MESSAGES/brelovka-runtime.mo)
for size in 16 32 48 64 128 256; do
  for p in brelovka cistomat; do expected+=("share/icons/hicolor/${size}x$size/apps/$p.png"); done
done
actual=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "installed files differ from the list: $(diff <(echo "$wanted") <(echo "$actual") | grep '^[<>]' | tr '\n' ' ')"

[ -x "$stage/bin/brelovka" ] && [ -x "$stage/bin/cistomat" ] || fail "the programs are not executable"
for f in menu line new options ok autor; do
  cmp -s "$stage/share/brelovka/images/$f.bmp" "$E2E_ROOT/assets/images/$f.bmp" || fail "$f.bmp differs from assets/images"
done
for size in 16 32 48 64 128 256; do
  for p in brelovka cistomat; do
    got=$(identify -format '%m %w x %h' "$stage/share/icons/hicolor/${size}x$size/apps/$p.png")
    [ "$got" = "PNG $size x $size" ] || fail "icon $p at $size is $got"
  done
done

desktop-file-validate "$stage"/share/applications/*.desktop >"$E2E_TMP/desktop.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$E2E_TMP/desktop.log")"
grep -qx 'Categories=Game;ArcadeGame;' "$stage/share/applications/$app.desktop" || fail "the game is not in Game;ArcadeGame;"
grep -qx 'Exec=brelovka' "$stage/share/applications/$app.desktop" || fail "the game's entry does not start brelovka"
grep -qx 'Exec=cistomat' "$stage/share/applications/io.github.brelovka.cistomat.desktop" || fail "the utility's entry does not start cistomat"
grep -qx 'Icon=brelovka' "$stage/share/applications/$app.desktop" || fail "the game's entry has another icon"
# A .rpl file: its type by the magic BRLREPLY (or the name), opened by the
# replay entry with brelovka --replay.
replay_entry="$stage/share/applications/io.github.brelovka.replay.desktop"
grep -qx 'Exec=brelovka --replay %f' "$replay_entry" || fail "the replay entry does not run brelovka --replay %f"
grep -qx 'MimeType=application/x-brelovka-replay;' "$replay_entry" || fail "the replay entry opens no replay type"
mime="$E2E_TMP/mime"
mkdir -p "$mime/packages"
cp "$stage/share/mime/packages/$app.xml" "$mime/packages/"
update-mime-database "$mime" >"$E2E_TMP/mime.log" 2>&1 || fail "update-mime-database: $(cat "$E2E_TMP/mime.log")"
grep -qx '50:application/x-brelovka-replay:\*\.rpl' "$mime/globs2" || fail "no glob *.rpl: $(cat "$mime/globs2")"
grep -qa 'BRLREPLY' "$mime/magic" && grep -qa 'application/x-brelovka-replay' "$mime/magic" || fail "no magic BRLREPLY for the replay type"

metainfo="$stage/share/metainfo/$app.metainfo.xml"
version=$("$stage/bin/brelovka" --version) || fail "brelovka --version failed"
appstreamcli validate --pedantic --no-net "$metainfo" >"$E2E_TMP/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$E2E_TMP/appstream.log")"
! grep -q '^[EWIP]: ' "$E2E_TMP/appstream.log" || fail "appstreamcli --pedantic: $(cat "$E2E_TMP/appstream.log")"
grep -q '<project_license>GPL-3.0-or-later AND CC-BY-SA-4.0</project_license>' "$metainfo" || fail "the metainfo names no project licence"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$stage/share/doc/brelovka/copyright" ||
  fail "the copyright file is not in Debian's copyright-format 1.0"
zcat "$stage/share/doc/brelovka/changelog.gz" | head -1 | grep -qx "brelovka (${version#brelovka }) unstable; urgency=medium" ||
  fail "the changelog does not start with this version: $(zcat "$stage/share/doc/brelovka/changelog.gz" | head -1)"
grep -q "<release version=\"${version#brelovka }\"" "$metainfo" || fail "the metainfo does not name release ${version#brelovka }"
grep -q '<summary xml:lang="cs">' "$metainfo" || fail "no Czech summary"
grep -q '<p xml:lang="cs">' "$metainfo" || fail "no Czech description"
for s in main-menu student-choice game top-list options; do
  [ -f "$E2E_ROOT/docs/screenshots/$s.png" ] || fail "docs/screenshots/$s.png is missing"
  grep -q "/docs/screenshots/$s.png</image>" "$metainfo" || fail "the metainfo does not name the screenshot $s.png"
  [ -f "$E2E_ROOT/docs/screenshots/en/$s.png" ] || fail "docs/screenshots/en/$s.png is missing"
  grep -q "<image>.*/docs/screenshots/en/$s.png</image>" "$metainfo" || fail "the metainfo does not name the English $s.png"
  grep -q "<image xml:lang=\"cs\">.*/docs/screenshots/$s.png</image>" "$metainfo" ||
    fail "the metainfo does not give $s.png as the Czech screenshot"
done
grep -q '<translation type="gettext">brelovka</translation>' "$metainfo" || fail "the metainfo names no gettext translation"
for f in menu new options autor; do
  cmp -s "$stage/share/brelovka/images/en/$f.bmp" "$E2E_ROOT/assets/images/en/$f.bmp" || fail "en/$f.bmp differs from assets/images/en"
done
# The installed programs find the installed catalogue, with no locale of it on the machine.
for p in brelovka cistomat; do
  got=$(LC_ALL= LANGUAGE= LANG=en_US.UTF-8 "$stage/bin/$p" --help | grep '^Language:')
  [ "$got" = "Language: en (from the locale)" ] || fail "installed $p --help under LANG=en_US.UTF-8: $got"
  got=$(LC_ALL= LANGUAGE= LANG=C.UTF-8 "$stage/bin/$p" --help | grep '^Jazyk:')
  [ "$got" = "Jazyk: cs (podle locale)" ] || fail "installed $p --help under no locale is not Czech: $got"
done

for page in brelovka cistomat; do
  text=$(MANWIDTH=100 man -l "$stage/share/man/man6/$page.6.gz" 2>"$E2E_TMP/man-$page.log") || fail "man $page: $(cat "$E2E_TMP/man-$page.log")"
  [ ! -s "$E2E_TMP/man-$page.log" ] || fail "man $page warns: $(cat "$E2E_TMP/man-$page.log")"
  for section in SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS"; do
    grep -q "^$section" <<<"$text" || fail "the manual page of $page has no $section"
  done
  grep -q -- "--data-dir" <<<"$text" || fail "the manual page of $page does not tell --data-dir"
  grep -q -- "--lang" <<<"$text" || fail "the manual page of $page does not tell --lang"
done

# The staged game from /, with a fresh HOME: its pictures come from the
# staged share/brelovka/images, here made to differ from the source tree's.
cp "$E2E_ROOT/assets/images/new.bmp" "$stage/share/brelovka/images/menu.bmp"
MENU_PICTURES="$stage/share/brelovka/images"
BRELOVKA="$stage/bin/brelovka"
start_display
cd / || fail "no root folder"
GAME_LOG="$E2E_TMP/brelovka-installed.log"
start_group "$BRELOVKA" >"$GAME_LOG" 2>&1
GAME_PID=$!
GAME_DIR="$HOME/.local/share/brelovka"
cd "$E2E_TMP" || fail "no folder $E2E_TMP"
wait_game_window
wait_screen 20 menu is_main_menu || fail "the staged game did not show the installed main menu picture"
[ ! -e "$GAME_DIR/images" ] || fail "the pictures were copied into the data folder"
press Escape
wait_game_exit 15
pass
