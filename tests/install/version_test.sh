#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One version everywhere: the top entry of NEWS.md ("## VERSION (DATE)")
# names the version of project() in CMakeLists.txt, and the programs'
# --version, the metainfo's newest release and the manual pages carry that
# version and NEWS.md's date.
# Usage: version_test.sh SOURCE_DIR BUILD_DIR
src=$1 build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

top=$(grep -m1 '^## ' "$src/NEWS.md")
[[ $top =~ ^'## '([0-9][0-9.]*)' ('([0-9]{4}-[0-9]{2}-[0-9]{2})')'$ ]] ||
  fail "the top entry of NEWS.md is '$top', not '## VERSION (YYYY-MM-DD)'"
version=${BASH_REMATCH[1]} date=${BASH_REMATCH[2]}
echo "NEWS.md: $version of $date"

project=$(sed -n 's/^project(brelovka VERSION \([^ )]*\).*/\1/p' "$src/CMakeLists.txt")
[ "$project" = "$version" ] || fail "CMakeLists.txt says version '$project', NEWS.md $version"
for p in brelovka cistomat; do
  got=$("$build/$p" --version) || fail "$p --version failed"
  [ "$got" = "$p $version" ] || fail "$p --version says '$got', not '$p $version'"
done
metainfo="$build/dist/io.github.brelovka.brelovka.metainfo.xml"
release=$(grep -m1 '<release ' "$metainfo")
[ "$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")" = "$version" ] ||
  fail "the metainfo's newest release is $release, not version $version"
[ "$(xmllint --xpath 'string(//releases/release[1]/@date)' "$metainfo")" = "$date" ] ||
  fail "the metainfo's newest release is $release, not of $date"
for page in brelovka cistomat; do
  th=$(grep -m1 '^\.TH ' "$build/dist/$page.6")
  [ "$th" = ".TH ${page^^} 6 $date \"brelovka $version\" \"Games\"" ] || fail "$page.6 has '$th'"
done
echo "PASS: version $version of $date everywhere"
