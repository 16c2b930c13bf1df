#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What ./run.sh adds to a player's start when the build is current: the time
# from starting ./run.sh to the main menu on the screen, against starting the
# built game (build-run/brelovka) directly, alternating runs in one session,
# medians. Both are timed from outside by bench/FirstMenu.cpp, which watches
# the X display until the window shows menu.bmp. Runs under its own Xvfb with
# openbox, with a private HOME whose data folder the first start prepares.
# Usage: bench/run_sh_startup.sh [runs]   (default 15 of each)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
RUNS="${1:-15}"

# The player's build, made current by ./run.sh itself (no display: it stops there).
env -u DISPLAY -u WAYLAND_DISPLAY "$ROOT/run.sh" --version >/dev/null
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target first_menu >/dev/null

. "$ROOT/bench/display.sh"
export HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$HOME/.local/share/brelovka"
printf '\0\0' >"$HOME/.local/share/brelovka/presetb.sav" # windowed, sound off

probe() { "$BUILD/bench/first_menu" "$ROOT/assets/images/menu.bmp" "$@" | awk '/^first menu/ { print $4 }'; }
probe "$ROOT/build-run/brelovka" >/dev/null # prepares the data folder
direct=()
via=()
for _ in $(seq "$RUNS"); do
  direct+=("$(probe "$ROOT/build-run/brelovka")")
  via+=("$(probe "$ROOT/run.sh")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
d=$(median "${direct[@]}")
v=$(median "${via[@]}")
echo "| figure | measured | baseline | added | bound |"
echo "|---|---|---|---|---|"
awk -v v="$v" -v d="$d" -v n="$RUNS" 'BEGIN {
  printf "| ./run.sh to the first main menu, build current (median of %d) | %s ms | %s ms (build-run/brelovka started directly) | %.1f ms | 500 ms or less |\n", n, v, d, v - d }'
