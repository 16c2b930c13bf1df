#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a teacher puts on a web server, on a Debian machine, from this
# clone:
#   build-web-site/brelovka-VERSION-web.zip   the site, in a folder of that name
#   build-web-site/SHA256SUMS                 its sum
# It installs the Debian packages it needs (as run.sh does), builds the
# libraries for wasm or takes them from the cache (deps.sh), builds the game
# for the browser in build-web-site/, puts the site together in
# build-web-site/dist/brelovka-VERSION-web/ (the pages and their scripts, the
# game's .js, .wasm and .data, the icons, COPYING and the bundled libraries'
# licences; relative paths only, so that it works from any folder of any
# static server) and ends by printing the path of each file it made, one a
# line. The same clone gives the same zip. Runs without a terminal (CI=true,
# no stdin).
set -Eeuo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# install_packages, as_root, ROOT and the report of a failed step.
source "$HERE/../../run.sh"
WEB_BUILD="$ROOT/build-web-site"

# What building the game and packing the site needs here; deps.sh installs
# emscripten and what the libraries need.
WEB_PACKAGES=(cmake make pkg-config gettext fonts-dejavu-core python3 python3-pil zip)

# web_build PREFIX: configures and builds the game for the browser with the
# libraries of PREFIX, configured afresh unless the last configure succeeded
# with the same PREFIX (deps.prefix).
web_build() {
  local fresh=(--fresh) stamp="$WEB_BUILD/deps.prefix"
  [ "$(cat "$stamp" 2>/dev/null)" != "$1" ] || fresh=()
  rm -f "$stamp"
  cmake "${fresh[@]}" -S "$ROOT" -B "$WEB_BUILD" -DCMAKE_TOOLCHAIN_FILE="$HERE/toolchain.cmake" \
    -DBRELOVKA_WEB_DEPS="$1" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF -DBRELOVKA_BENCH=OFF >/dev/null
  echo "$1" >"$stamp"
  cmake --build "$WEB_BUILD" -j"$(nproc)" --target brelovka cistomat | { grep -v '^\[.*\] Built target' || true; }
  [ "${PIPESTATUS[0]}" = 0 ]
}

# The project's version, as CMake read it from the project (and NEWS.md).
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WEB_BUILD/CMakeCache.txt"
}

# stage FOLDER PREFIX VERSION: the site as a teacher gets it, made anew.
stage() {
  local folder=$1 prefix=$2 version=$3
  rm -rf "$folder"
  mkdir -p "$folder/icons" "$folder/licenses"
  cp -r "$HERE/site/." "$folder/"
  for program in brelovka cistomat; do
    cp "$WEB_BUILD/$program.js" "$WEB_BUILD/$program.wasm" "$WEB_BUILD/$program.data" "$folder/"
  done
  cp -r "$ROOT/assets/icons/." "$folder/icons/"
  cp "$ROOT/COPYING" "$folder/"
  cp -r "$prefix/share/licenses/." "$folder/licenses/"
  mkdir -p "$folder/licenses/DejaVu"
  cp /usr/share/doc/fonts-dejavu-core/copyright "$folder/licenses/DejaVu/copyright.txt"
  # The service worker's list of every file above, under the version.
  /usr/bin/python3 "$HERE/site_files.py" "$folder" "$version"
}

# pack FOLDER OUT VERSION: the zip of FOLDER (the folder itself at its top)
# and SHA256SUMS in OUT; prints their paths. The files carry the date of
# VERSION's NEWS.md entry and are packed in a fixed order, so the same tree
# gives the same zip.
pack() {
  local folder=$1 out=$2 version=$3 name zip date
  name=$(basename "$folder")
  zip="$out/$name.zip"
  mkdir -p "$out"
  rm -f "$zip" "$out/SHA256SUMS"
  date=$(sed -n "s/^## $version (\([0-9-]*\))\$/\1/p" "$ROOT/NEWS.md" | head -n1)
  find "$folder" -exec touch -h -d "${date:-2000-01-01} 12:00:00" {} +
  (cd "$(dirname "$folder")" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
  (cd "$out" && sha256sum "$(basename "$zip")" >SHA256SUMS)
  echo "$zip"
  echo "$out/SHA256SUMS"
}

main() {
  install_packages "$WEB_BUILD/packages.ok" "${WEB_PACKAGES[@]}" >&2
  local prefix version folder
  prefix=$("$HERE/deps.sh" | tail -n1)
  web_build "$prefix" >&2
  version=$(project_version)
  folder="$WEB_BUILD/dist/brelovka-$version-web"
  stage "$folder" "$prefix" "$version"
  pack "$folder" "$WEB_BUILD" "$version"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
