#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `brelovka --verify` plays a replay without SDL: every function of SDL,
# SDL_mixer and SDL_ttf that the program imports is put in front of the real
# ones (LD_PRELOAD) by a stand-in that names itself and ends the program with
# status 99. The replay must verify with none of them called. As a control,
# the same stand-ins must stop a run that does open SDL (--replay).
# Usage: verify_calls_no_sdl.sh BRELOVKA CXX REPLAY
set -euo pipefail
program="$(realpath "$1")" cxx="$2" replay="$(realpath "$3")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

nm -D --undefined-only "$program" | awk '{print $NF}' | sed 's/@.*//' |
  grep -E '^(SDL|Mix|TTF)_' | sort -u >"$work/names"
[ -s "$work/names" ] || { echo "no SDL function found in $program"; exit 1; }
{
  echo '#include <unistd.h>'
  echo '#include <string.h>'
  echo 'static void Called(const char* name) {'
  echo '  write(2, "SDL called: ", 12); write(2, name, strlen(name)); write(2, "\n", 1); _exit(99); }'
  while read -r name; do echo "extern \"C\" void $name() { Called(\"$name\"); }"; done <"$work/names"
} >"$work/stand_ins.cpp"
"$cxx" -shared -fPIC -o "$work/stand_ins.so" "$work/stand_ins.cpp"

# A sanitized program wants its runtime first; the stand-ins come before it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
cd "$work"
status=0
LD_PRELOAD="$work/stand_ins.so" "$program" --verify "$replay" >out 2>err || status=$?
if [ "$status" -ne 0 ] || ! grep -qx ok out; then
  echo "--verify ended with status $status:"; cat out err
  exit 1
fi

status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/stand_ins.so" \
  timeout 60 "$program" --replay "$replay" >out 2>err || status=$?
if [ "$status" -ne 99 ] || ! grep -q '^SDL called: ' err; then
  echo "the stand-ins did not stop --replay (status $status):"; cat out err
  exit 1
fi
echo "--verify called none of $(wc -l <"$work/names") SDL functions; --replay stopped at $(grep -m1 '^SDL called' err)"
