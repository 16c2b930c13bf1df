#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a Windows player downloads, on a Debian machine, from this clone:
#   build-windows/brelovka-VERSION-windows-x86_64.zip        the game's folder
#   build-windows/brelovka-VERSION-windows-x86_64-setup.exe  a per-user installer
#   build-windows/SHA256SUMS                                  the sums of both
# It installs the Debian packages it needs (as run.sh does), builds the
# libraries for Windows or takes them from the cache (deps.sh), cross-builds
# both programs in build-windows/, installs them with everything they need
# into build-windows/dist/brelovka-VERSION-windows-x86_64/, checks that every
# DLL they import is bundled or Windows' own (check-imports.sh), packs the zip
# and the installer (Debian's makensis) and ends by printing the path of each
# file it made, one a line. Runs without a terminal (CI=true, no stdin).
set -Eeuo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# install_packages, as_root, ROOT and the report of a failed step.
source "$HERE/../../run.sh"
WINDOWS_BUILD="$ROOT/build-windows"

# What building the programs and packing them needs here; deps.sh installs
# the compilers and what the libraries need.
WINDOWS_PACKAGES=(
  cmake make pkg-config gettext fonts-dejavu-core
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  nsis zip
)

# cross_build PREFIX: configures and builds the two programs and the
# catalogues for Windows, with the libraries of PREFIX. Unless the last
# configure succeeded with the same PREFIX (deps.prefix), the build is
# configured afresh: its cache would hold paths into another prefix.
cross_build() {
  local fresh=(--fresh) stamp="$WINDOWS_BUILD/deps.prefix"
  [ "$(cat "$stamp" 2>/dev/null)" != "$1" ] || fresh=()
  rm -f "$stamp"
  cmake "${fresh[@]}" -S "$ROOT" -B "$WINDOWS_BUILD" -DCMAKE_TOOLCHAIN_FILE="$HERE/toolchain.cmake" \
    -DBRELOVKA_WINDOWS_DEPS="$1" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF -DBRELOVKA_BENCH=OFF >/dev/null
  echo "$1" >"$stamp"
  cmake --build "$WINDOWS_BUILD" -j"$(nproc)" | { grep -v '^\[.*\] Built target' || true; }
  [ "${PIPESTATUS[0]}" = 0 ]
}

# The project's version, as CMake read it from the project (and NEWS.md).
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WINDOWS_BUILD/CMakeCache.txt"
}

# release_date VERSION: the date of VERSION's NEWS.md entry (2000-01-01
# without one), the date every packed file carries.
release_date() {
  local date
  date=$(sed -n "s/^## $1 (\([0-9-]*\))\$/\1/p" "$ROOT/NEWS.md" | head -n1)
  echo "${date:-2000-01-01}"
}

# stage FOLDER: the game's folder as a player gets it, made anew: the install
# of the build, its programs and DLLs stripped. (strip writes a time into each
# program's header: SOURCE_DATE_EPOCH's, which main sets.)
stage() {
  local folder=$1
  rm -rf "$folder"
  cmake --install "$WINDOWS_BUILD" --prefix "$folder" >/dev/null
  x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.exe "$folder"/*.dll
}

# pack FOLDER OUT VERSION: the zip of FOLDER (the folder itself at its top),
# the installer and SHA256SUMS in OUT; prints their paths. The files carry the
# date of VERSION's NEWS.md entry and are packed in a fixed order, so the same
# tree gives the same zip.
pack() {
  local folder=$1 out=$2 version=$3 name zip setup files
  name=$(basename "$folder")
  zip="$out/$name.zip"
  setup="$out/$name-setup.exe"
  mkdir -p "$out"
  rm -f "$zip" "$setup" "$out/SHA256SUMS"

  find "$folder" -exec touch -h -d "$(release_date "$version") 12:00:00" {} +
  (cd "$(dirname "$folder")" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")

  # The uninstaller's list: every file, then every folder, deepest first.
  files="$(dirname "$folder")/$name-files.nsh"
  (cd "$folder" && {
    find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|.*|!insertmacro FileLine "&"|'
    find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|.*|!insertmacro FolderLine "&"|'
  }) >"$files"
  makensis -V2 -DVERSION="$version" -DSOURCE="$folder" -DFILES="$files" -DICON="$WINDOWS_BUILD/game/brelovka.ico" \
    -DOUTFILE="$setup" "$HERE/installer.nsi" >&2

  (cd "$out" && sha256sum "$(basename "$zip")" "$(basename "$setup")" >SHA256SUMS)
  echo "$zip"
  echo "$setup"
  echo "$out/SHA256SUMS"
}

main() {
  install_packages "$WINDOWS_BUILD/packages.ok" "${WINDOWS_PACKAGES[@]}" >&2
  local prefix version folder
  prefix=$("$HERE/deps.sh" | tail -n1)
  cross_build "$prefix" >&2
  version=$(project_version)
  folder="$WINDOWS_BUILD/dist/brelovka-$version-windows-x86_64"
  SOURCE_DATE_EPOCH=$(TZ=UTC date -d "$(release_date "$version") 12:00:00" +%s)
  export SOURCE_DATE_EPOCH
  stage "$folder"
  "$HERE/check-imports.sh" "$folder" >&2
  pack "$folder" "$WINDOWS_BUILD" "$version"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
