#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package that the build makes passes lintian --pedantic: no
# error, warning, info or pedantic tag apart from the overrides it carries,
# each of them with a comment that says why. The package is in Debian's
# games layout, and its programs are hardened and without .comment.
# Usage: lintian_test.sh BUILD_DIR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$(realpath "$1")
e2e_begin lintian "$build/brelovka" "$build/cistomat"
for tool in cpack lintian dpkg-deb readelf; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./test.sh installs it)"
done

(cd "$build" && cpack -G DEB -B "$E2E_TMP/deb") >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack failed: $(tail -20 "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/deb/brelovka_*.deb) || fail "no package: $(ls "$E2E_TMP/deb")"

# The games layout, and nothing left in the places of the other one.
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for f in ./usr/games/brelovka ./usr/games/cistomat ./usr/share/games/brelovka/images/menu.bmp \
  ./usr/share/doc/brelovka/copyright ./usr/share/doc/brelovka/changelog.gz \
  ./usr/share/applications/io.github.brelovka.brelovka.desktop ./usr/share/man/man6/brelovka.6.gz; do
  grep -qx "$f" <<<"$contents" || fail "the package holds no $f"
done
! grep -qE '^\./usr/(bin|share/brelovka)/' <<<"$contents" || fail "the package has files in /usr/bin or /usr/share/brelovka"

# The programs as packaged: hardened, no .comment.
dpkg-deb -x "$deb" "$E2E_TMP/root"
for p in brelovka cistomat; do
  bin="$E2E_TMP/root/usr/games/$p"
  readelf -S "$bin" | grep -q ' \.comment ' && fail "$p has a .comment section"
  readelf -d "$bin" | grep -q 'BIND_NOW' || fail "$p is not linked with -z now"
  readelf -lW "$bin" | grep -q 'GNU_RELRO' || fail "$p has no RELRO segment"
  readelf -sW --dyn-syms "$bin" | grep -q '__stack_chk_fail' || fail "$p has no stack protector"
  readelf -sW --dyn-syms "$bin" | grep -q '__[a-z]*_chk@' || fail "$p calls no fortified function"
done

# Every override carries a comment (the lines right above it) that says why.
overrides="$E2E_TMP/root/usr/share/lintian/overrides/brelovka"
[ -f "$overrides" ] || fail "the package carries no lintian overrides"
awk '/^#/ { why = 1; next } /^[[:space:]]*$/ { why = 0; next } !why { print; bad = 1 } END { exit bad }' \
  "$overrides" >"$E2E_TMP/uncommented" || fail "overrides without a comment: $(cat "$E2E_TMP/uncommented")"

# An override that no longer matches is reported too (unused-override).
lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
  "$deb" >"$E2E_TMP/lintian.log" 2>"$E2E_TMP/lintian.err"
status=$?
grep -v 'running with root privileges' "$E2E_TMP/lintian.err" >&2
cat "$E2E_TMP/lintian.log" >&2
[ "$status" = 0 ] || fail "lintian failed (status $status)"
! grep -q . "$E2E_TMP/lintian.log" || fail "lintian reports tags"
log "lintian --pedantic: no tag but the $(grep -c '^brelovka: ' "$overrides") overridden"
pass
