#!/usr/bin/env bash
# Verification speed: a recorded game of more than five minutes verified by
# `brelovka --verify`, as game time (60 ticks a second) over the time the
# verification took: the whole program (start, reading, playing, the fastest
# of RUNS) and the playing alone in one process. The bound is 1000x.
# Usage: bench/verify.sh [BUILD_DIR] [RUNS]   (default build-bench, 7)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build-bench}"
RUNS="${2:-7}"
REPLAY="$ROOT/tests/replays/long_game.rpl"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" -j2 --target brelovka verify_bench >/dev/null

ticks=$("$BUILD/brelovka" --verify "$REPLAY" | awk '/^ticks/ {print $2}')
best=""
for _ in $(seq "$RUNS"); do
  start=$(date +%s%N)
  "$BUILD/brelovka" --verify "$REPLAY" >/dev/null
  ns=$(( $(date +%s%N) - start ))
  if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
awk -v t="$ticks" -v ns="$best" 'BEGIN {
  game = t / 60; s = ns / 1e9
  printf "brelovka --verify: %d ticks (%.1f s of play) in %.1f ms = %.0fx real time (bound 1000x): %s\n",
         t, game, s * 1e3, game / s, (game / s >= 1000 ? "ok" : "TOO SLOW") }'
"$BUILD/bench/verify_bench" "$REPLAY" "$RUNS"
