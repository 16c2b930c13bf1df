#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The release files: the target `release` makes the package,
# brelovka-VERSION.tar.gz and SHA256SUMS that vouches for both. The tarball
# holds the source under brelovka-VERSION/ and no build output or git data;
# unpacked in a fresh folder it configures and builds the two programs,
# which answer --version.
# Usage: tarball_test.sh BUILD_DIR
fail() { echo "FAIL: $*" >&2; exit 1; }
build=$(realpath "$1")
version=$("$build/brelovka" --version) || fail "brelovka --version failed"
version=${version#brelovka }
# Unpacked below the build folder, so that a compiler cache finds its objects.
work="$build/Testing/tarball"
rm -rf "$work" "$build/SHA256SUMS" "$build/brelovka-$version.tar.gz"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

cmake --build "$build" --target release >"$work/release.log" 2>&1 || fail "the target release failed: $(tail -20 "$work/release.log")"
tarball="$build/brelovka-$version.tar.gz"
[ -f "$tarball" ] || fail "no $(basename "$tarball")"
(cd "$build" && sha256sum --strict -c SHA256SUMS) || fail "SHA256SUMS does not match"
[ "$(awk '{ print $2 }' "$build/SHA256SUMS" | sort | tr '\n' ' ')" = \
  "brelovka-$version.tar.gz brelovka_${version}_$(dpkg --print-architecture).deb " ] ||
  fail "SHA256SUMS names $(awk '{ print $2 }' "$build/SHA256SUMS" | tr '\n' ' ')"

tar -tzf "$tarball" >"$work/list" || fail "the tarball cannot be read"
! grep -v "^brelovka-$version/" "$work/list" | grep -q . || fail "entries outside brelovka-$version/: $(grep -v "^brelovka-$version/" "$work/list" | head -3)"
for f in CMakeLists.txt COPYING NEWS.md README.md dist/copyright game/main.cpp assets/images/menu.bmp; do
  grep -qx "brelovka-$version/$f" "$work/list" || fail "the tarball has no $f"
done
! grep -qE "^brelovka-$version/(build[^/]*|\.git)(/|$)|/_CPack_Packages/|\.pyc$" "$work/list" ||
  fail "the tarball holds build output or git data: $(grep -E "^brelovka-$version/(build[^/]*|\.git)(/|$)|/_CPack_Packages/|\.pyc$" "$work/list" | head -3)"
# In a git checkout: every tracked file is in it.
src=$(cd "$(dirname "$0")/../.." && pwd)
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  missing=$(git -C "$src" ls-files | sed "s|^|brelovka-$version/|" | sort | comm -23 - <(sort "$work/list"))
  [ -z "$missing" ] || fail "tracked files missing from the tarball: $(head -3 <<<"$missing")"
fi

tar -xzf "$tarball" -C "$work" || fail "the tarball does not unpack"
launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake -S "$work/brelovka-$version" -B "$work/brelovka-$version/build" -DBRELOVKA_TESTS=OFF -DBRELOVKA_BENCH=OFF \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher} >"$work/configure.log" 2>&1 ||
  fail "configuring the unpacked source failed: $(tail -20 "$work/configure.log")"
cmake --build "$work/brelovka-$version/build" -j2 --target brelovka cistomat >"$work/build.log" 2>&1 ||
  fail "building the unpacked source failed: $(tail -20 "$work/build.log")"
for p in brelovka cistomat; do
  [ "$("$work/brelovka-$version/build/$p" --version)" = "$p $version" ] || fail "the unpacked $p does not answer --version"
done
echo "PASS: brelovka-$version.tar.gz ($(grep -c . "$work/list") entries) builds; SHA256SUMS checked"
