#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Brelovka on a Debian machine: installs what building and playing need
# when something is missing, builds the two programs (with their catalogues,
# which they depend on) in build-run/ and starts
# the game, or with "cistomat" first the top-list reset utility. The other
# arguments go to the program: ./run.sh --help, ./run.sh cistomat --data-dir DIR.
# A current build starts at once: the packages are checked again only when
# dpkg's list changed, cmake configures only once (the build itself runs it
# again when a CMakeLists.txt changes), and the build is skipped while no file
# of the source tree is newer than the programs. ./test.sh uses the same steps.
set -Eeuo pipefail
# No silent end: a step that fails says which one it was, in which file and
# in which functions (innermost first). Said once, by the script's own shell:
# a subshell or $(...) that fails ends quietly and its caller names the step.
stopped() {
  local status=$? n=${#FUNCNAME[@]} calls file
  [ "$BASHPID" = "$$" ] || exit "$status"
  # The bottom frame of a script is bash's own "main", called from line 0.
  [ "${BASH_LINENO[n - 1]}" != 0 ] || n=$((n - 1))
  calls=$(IFS='<'; echo "${FUNCNAME[*]:1:n-1}")
  file=${BASH_SOURCE[1]:-$0}
  echo "${0##*/}: stopped at line $1 of ${file##*/}${calls:+ (in ${calls//</ < })}: $2 (status $status)" >&2
}
trap 'stopped $LINENO "$BASH_COMMAND"' ERR

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RUN_BUILD="$ROOT/build-run"

# What building and playing need.
PLAY_PACKAGES=(
  cmake g++ make pkg-config gettext
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  libfltk1.3-dev
)

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages STAMP PACKAGE...: installs those that are missing. STAMP
# remembers a check that found them all; while it is newer than dpkg's list
# and names the same packages, nothing is asked again. A package that dpkg has
# never heard of (every one on a new machine) counts as missing, and the
# package lists are fetched before installing, since a new machine may have
# none.
install_packages() {
  local stamp=$1
  shift
  if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] && [ "$(cat "$stamp")" = "$*" ]; then
    return 0
  fi
  local installed missing=() p
  # dpkg-query exits 1 when one of the names is unknown to it; what it printed
  # for the others still counts.
  installed=$({ dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true; } |
    awk '/ install ok installed$/ { print $1 }')
  for p in "$@"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
      echo "${0##*/}: these packages are missing and there is no sudo to install them; as root run: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
  mkdir -p "$(dirname "$stamp")"
  echo "$*" >"$stamp"
}

# build DIR [cmake options...]: configures and builds everything.
build() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# Whether the last build of the two programs is newer than every file and
# folder of the source tree (builds and .git left out): make would take a
# second or more to find that out.
programs_current() {
  local stamp=$RUN_BUILD/programs.built
  [ -f "$stamp" ] && [ -x "$RUN_BUILD/brelovka" ] && [ -x "$RUN_BUILD/cistomat" ] || return 1
  [ -z "$(find "$ROOT" \( -name 'build*' -o -name .git \) -prune -o -newer "$stamp" -print -quit)" ]
}

# The player's build: the two programs and their catalogues, configured once.
build_programs() {
  programs_current && return 0
  if [ ! -f "$RUN_BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$RUN_BUILD" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF -DBRELOVKA_BENCH=OFF >/dev/null
  fi
  local started
  started=$(date '+%Y-%m-%d %H:%M:%S.%N')
  cmake --build "$RUN_BUILD" -j"$(nproc)" --target brelovka cistomat | { grep -v '^\[.*\] Built target' || true; }
  [ "${PIPESTATUS[0]}" = 0 ] || return 1
  # A file changed during the build counts as newer than the build.
  touch -d "$started" "$RUN_BUILD/programs.built"
}

main() {
  install_packages "$RUN_BUILD/packages.ok" "${PLAY_PACKAGES[@]}"
  build_programs
  if [ "${1:-}" = cistomat ]; then
    shift
    exec "$RUN_BUILD/cistomat" "$@"
  fi
  exec "$RUN_BUILD/brelovka" "$@"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
