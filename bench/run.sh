#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game against its baselines, all in one run, and prints the
# figures as a Markdown table:
#   - one game tick with its whole frame against a bare fill, upload and present;
#   - the pace of the game loop over 12 seconds, beside a bare loop (fill,
#     upload, present) paced by the same flip in the same process;
#   - the processor time that a running game spends beyond its own work: the
#     process's time over those 12 seconds less the ticks times the processor
#     time of one tick (measured above), as a share of one core; and the
#     processor time of the main menu, which does not tick, over 12 seconds;
#   - start-up to the first painted main menu against a bare SDL program that
#     opens a window and presents one frame (medians of alternating runs),
#     and where the start's time goes, step by step (medians of the same runs);
#   - peak memory at the main menu and during a game against the same program.
# Runs under its own Xvfb with a window manager, in a Release build.
#
# A ratio says something only on a quiet machine: a busy one slows the
# baseline as much as the game, or not, by chance. The script states the load
# average at its start and, above 1, waits up to three minutes for it to fall
# (its own build may have raised it); still above 1, it measures nothing and
# says so, unless --loaded is given, which measures anyway and marks every
# table as taken on a loaded machine (for development only).
#
# Usage: bench/run.sh [RUNS] [--loaded] [--before REV]
#   RUNS          start-up runs of each program (default 15)
#   --before REV  also starts the game as built from the commit REV, in turn
#                 with the others, and shows its start step by step beside
#                 this tree's (REV is built once in build-bench-before/)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
RUNS=15
LOADED=0
BEFORE=""
while [ $# -gt 0 ]; do
  case "$1" in
    --loaded) LOADED=1 ;;
    --before) BEFORE="${2:?--before needs a commit}"; shift ;;
    [0-9]*) RUNS="$1" ;;
    *) echo "usage: bench/run.sh [RUNS] [--loaded] [--before REV]" >&2; exit 2 ;;
  esac
  shift
done

load() { cut -d' ' -f1 /proc/loadavg; }
above_one() { awk -v l="$1" 'BEGIN {exit !(l > 1)}'; }
echo "Load average at the start: $(load) (1, 5, 15 minutes: $(cut -d' ' -f1-3 /proc/loadavg))"

LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target frame_bench pace_bench probe_bench bare_bench >/dev/null
BEFORE_PROBE=""
if [ -n "$BEFORE" ]; then
  # The commit's own tree, built beside this one: its probe starts its game.
  BEFORE_DIR="$ROOT/build-bench-before"
  rev=$(git -C "$ROOT" rev-parse --verify "$BEFORE^{commit}")
  if [ "$(cat "$BEFORE_DIR/rev" 2>/dev/null)" != "$rev" ]; then
    rm -rf "$BEFORE_DIR"
    mkdir -p "$BEFORE_DIR/src"
    git -C "$ROOT" archive "$rev" | tar -x -C "$BEFORE_DIR/src"
  fi
  cmake -S "$BEFORE_DIR/src" -B "$BEFORE_DIR/build" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF "${LAUNCHER[@]}" >/dev/null
  cmake --build "$BEFORE_DIR/build" -j"$(nproc)" --target probe_bench >/dev/null
  echo "$rev" >"$BEFORE_DIR/rev"
  BEFORE_PROBE="$BEFORE_DIR/build/bench/probe_bench"
fi

if above_one "$(load)" && [ "$LOADED" = 0 ]; then
  echo "Waiting up to three minutes for the load average to fall to 1 or below..."
  for _ in $(seq 36); do above_one "$(load)" || break; sleep 5; done
fi
START_LOAD=$(load)
echo "Load average when the measuring starts: $START_LOAD"
if above_one "$START_LOAD"; then
  if [ "$LOADED" = 0 ]; then
    echo "Refused: the load average $START_LOAD is above 1, so other work shares the processors and a ratio" \
      "would say little. Run again on a quiet machine, or give --loaded to measure anyway (development only)."
    exit 3
  fi
  WARNING="**Loaded machine** (load average $START_LOAD at the start): these ratios do not count for the bounds."
  echo "Measuring anyway (--loaded)."
fi

. "$ROOT/bench/display.sh"

# The game's data folder for the whole-process figures, the sound off; the
# probe fills in the rest as the game does.
mkdir -p "$WORK/game"
printf '\0\0' >"$WORK/game/presetb.sav"

"$BUILD/bench/frame_bench" > "$WORK/frame.txt" 2>&1 || { echo "frame_bench failed:"; tail -20 "$WORK/frame.txt"; exit 1; }
frame=$(grep "^frame cost" "$WORK/frame.txt") || { echo "frame_bench printed no result:"; cat "$WORK/frame.txt"; exit 1; }
"$BUILD/bench/pace_bench" 12 >"$WORK/pace.txt"
pace=$(grep '^pace' "$WORK/pace.txt")
bare=$(grep '^bare' "$WORK/pace.txt")
cpu=$(grep '^cpu' "$WORK/pace.txt")
tick_cpu=$(echo "$frame" | awk '{print $(NF-1)}')

# Start-ups in turn; each run's lines go to a file of its program.
cd "$WORK/game"
: >"$WORK/game.txt" >"$WORK/bare.txt" >"$WORK/before.txt"
for _ in $(seq "$RUNS"); do
  [ -n "$BEFORE_PROBE" ] && "$BEFORE_PROBE" menu "$(date +%s%N)" | grep -v '^peak' >>"$WORK/before.txt"
  "$BUILD/bench/probe_bench" menu "$(date +%s%N)" | grep -v '^peak' >>"$WORK/game.txt"
  "$BUILD/bench/bare_bench" "$(date +%s%N)" | grep -v '^peak' >>"$WORK/bare.txt"
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
game_start=$(awk '/^first menu/ {print $4}' "$WORK/game.txt" | median)
bare_start=$(awk '/^first frame/ {print $4}' "$WORK/bare.txt" | median)
# The medians of each step, in the order the steps come: "KIND|NAME|MS|CPU"
# lines (CPU: the processor time of the step's thread, where the probe gives it).
steps() {
  awk '/^(step|beside|after) / {name = $0; sub(/^[a-z]+ [0-9.]+ ms ([0-9.]+ cpu )?/, "", name); print $1 "|" name}' "$1" |
    awk '!seen[$0]++' | while IFS='|' read -r kind name; do
      of() { awk -v k="$kind" -v n="$name" -v f="$1" '{x = $0; sub(/^[a-z]+ [0-9.]+ ms ([0-9.]+ cpu )?/, "", x)} $1 == k && x == n && (f == 2 || $5 == "cpu") {print $f}' "$2" | median; }
      echo "$kind|$name|$(of 2 "$1")|$(of 4 "$1")"
    done
}
steps "$WORK/game.txt" >"$WORK/game.steps"
steps "$WORK/bare.txt" >"$WORK/bare.steps"
steps "$WORK/before.txt" >"$WORK/before.steps"

mem_menu=$("$BUILD/bench/probe_bench" menu | awk '{print $(NF-1)}')
mem_game=$("$BUILD/bench/probe_bench" game | awk '{print $(NF-1)}')
mem_bare=$("$BUILD/bench/bare_bench" | awk '{print $(NF-1)}')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
[ -n "${WARNING:-}" ] && echo && echo "$WARNING" && echo
echo "| figure | measured | baseline | ratio | bound |"
echo "|---|---|---|---|---|"
echo "$frame" | awk '{sub(",", "", $11); printf "| one game tick with its frame | %s us | %s us (bare fill, upload, present) | %s | 1.3 or less |\n", $4, $8, $11}'
echo "$pace $bare" | awk '{printf "| game loop pace over %s s | %s ticks/s, worst gap %s ms, %s gaps over 25 ms | bare loop: %s frames/s, worst gap %s ms, %s gaps over 25 ms | | 60 +- 0.5 |\n", $5, $8, $12, $14, $26, $30, $32}'
# cpu: game C s over S s with N ticks, menu M s over W s
# cpu: ... the game's waits W s, the ticks' own T s
echo "$cpu" | awk -v t="$tick_cpu" '{
    over = ($3 - $9 * t / 1e6) / $6 * 100
    own = ($3 - $25) / $6 * 100
    printf "| processor time of a game beyond its ticks, over %s s | %.2f %% of a core (%s s, less the ticks themselves, %s s or %.0f us each; the waits themselves %.2f %%) | 9 %% (the spinning wait before) | | 2 %% or less |\n", $6, own, $3, $25, $25 / $9 * 1e6, $20 / $6 * 100
    printf "| the same, less %d ticks x the frame benchmark tick (%s us) | %.2f %% of a core | | | |\n", $9, t, over
    printf "| processor time of the main menu, over %s s | %.2f %% of a core | | | under 1 %% |\n", $15, $12 / $15 * 100 }'
echo "| start-up to the first main menu (median of $RUNS) | $game_start ms | $bare_start ms (bare SDL window, one frame) | $(ratio "$game_start" "$bare_start") | 1.2 or less |"
echo "| peak memory at the main menu | $mem_menu kB | $mem_bare kB | $(ratio "$mem_menu" "$mem_bare") | 1.2 or less |"
echo "| peak memory during a game | $mem_game kB | $mem_bare kB | $(ratio "$mem_game" "$mem_bare") | 1.2 or less |"

# The start step by step: the steps of the main thread, in order, add up to
# the whole start (their medians nearly so); "beside" is work that another
# thread did meanwhile; "after" is what the game does once its first menu is
# up, not part of the start.
echo
[ -n "${WARNING:-}" ] && echo "$WARNING" && echo
cols="game"
[ -n "$BEFORE_PROBE" ] && cols="game before ($(git -C "$ROOT" rev-parse --short "$BEFORE")) | game now"
echo "Start-up step by step, medians of $RUNS runs in turn: milliseconds, and in brackets the processor"
echo "milliseconds of the step's thread (the main thread's steps add up to the start):"
echo
echo "| step | $cols | bare SDL window |"
echo "|---|$([ -n "$BEFORE_PROBE" ] && echo "---|")---|---|"
lookup() { awk -F'|' -v k="$2" -v n="$3" '$1 == k && $2 == n {print $3 ($4 == "" ? "" : " (" $4 ")")}' "$1"; }
{
  cat "$WORK/before.steps" "$WORK/game.steps" | awk -F'|' '$1 == "step"' | awk '!seen[$0]++'
  cat "$WORK/before.steps" "$WORK/game.steps" | awk -F'|' '$1 == "beside"'
  cat "$WORK/before.steps" "$WORK/game.steps" | awk -F'|' '$1 == "after"'
} | cut -d'|' -f1,2 | awk '!seen[$0]++' | while IFS='|' read -r kind name; do
  label="$name"
  [ "$kind" = beside ] && label="beside: $name"
  [ "$kind" = after ] && label="after the first menu: $name"
  row="| $label |"
  [ -n "$BEFORE_PROBE" ] && row="$row $(lookup "$WORK/before.steps" "$kind" "$name") |"
  row="$row $(lookup "$WORK/game.steps" "$kind" "$name") | $(lookup "$WORK/bare.steps" "$kind" "$name") |"
  echo "$row"
done
if [ -n "$BEFORE_PROBE" ]; then
  before_start=$(awk '/^first menu/ {print $4}' "$WORK/before.txt" | median)
  echo "| **start-up, whole (median)** | $before_start | $game_start | $bare_start |"
  echo "| ratio to the bare window | $(ratio "$before_start" "$bare_start") | $(ratio "$game_start" "$bare_start") | |"
else
  echo "| **start-up, whole (median)** | $game_start | $bare_start |"
fi
