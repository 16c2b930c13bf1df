#!/usr/bin/env bash
# Starts Brelovka on a fresh Debian machine: installs what is missing, builds,
# prepares the player's folder and starts the game, or with "cistomat" the
# top-list reset utility. ./test.sh uses the same steps.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$ROOT/build"
WORKDIR="${XDG_DATA_HOME:-$HOME/.local/share}/brelovka"

PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core
  libfltk1.3-dev
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick e2fsprogs openbox
  clang libclang-rt-dev
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
}

# build DIR [cmake options...]
build() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# The player's folder: the menu pictures, and default settings and top list
# where they are missing. Nothing that is there is overwritten.
prepare_workdir() {
  local dir="$1"
  mkdir -p "$dir/images"
  for f in "$ROOT"/assets/images/*.bmp; do
    [ -e "$dir/images/$(basename "$f")" ] || cp "$f" "$dir/images/"
  done
  (cd "$dir" && "$BUILD/brelovka-defaults")
}

main() {
  install_packages
  build "$BUILD"
  prepare_workdir "$WORKDIR"
  cd "$WORKDIR"
  case "${1:-}" in
    "") exec "$BUILD/brelovka" ;;
    cistomat) exec "$BUILD/cistomat" ;;
    *) echo "usage: ./run.sh [cistomat]" >&2; exit 2 ;;
  esac
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
