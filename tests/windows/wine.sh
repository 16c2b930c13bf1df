#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, in a Wine prefix of its own:
#   wine.sh PREFIX PROGRAM.exe ARGS...
# CTest's emulator of the Windows build (tests/windows/), and what the Wine
# journeys start the programs with. The prefix is made on first use, one
# caller at a time. Wine's first start would offer to install Mono and Gecko
# in dialogs that nobody answers: both are switched off. SDL is told its
# drivers on purpose: a Linux value that leaked in from the environment
# ("x11", "pulseaudio") names nothing that a Windows SDL has, and its start
# would fail. The renderer is the one SDL picks, as a player's game has it.
set -euo pipefail
prefix=$(realpath -m "$1") # Wine takes an absolute one only
shift
export WINEPREFIX=$prefix
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
export SDL_AUDIODRIVER=${BRELOVKA_WINE_AUDIODRIVER:-dummy}
unset SDL_RENDER_DRIVER
unset SDL_VIDEODRIVER
[ -n "${BRELOVKA_WINE_VIDEODRIVER:-}" ] && export SDL_VIDEODRIVER=$BRELOVKA_WINE_VIDEODRIVER
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot --init >/dev/null 2>&1 || true
      wineserver --wait || true
    fi
  ) 9>"$prefix.lock"
  [ -f "$prefix/system.reg" ] || { echo "wine.sh: Wine could not make its prefix $prefix" >&2; exit 125; }
fi
exec wine "$@"
