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
#     opens a window and presents one frame (medians of alternating runs);
#   - peak memory at the main menu and during a game against the same program.
# Runs under its own Xvfb with a window manager, in a Release build.
# Usage: bench/run.sh [runs]   (default 15 start-up runs of each)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-bench"
RUNS="${1:-15}"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target frame_bench pace_bench probe_bench bare_bench >/dev/null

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

game_ms=()
bare_ms=()
cd "$WORK/game"
for _ in $(seq "$RUNS"); do
  game_ms+=($("$BUILD/bench/probe_bench" menu "$(date +%s%N)" | awk '/^first menu/ {print $4}'))
  bare_ms+=($("$BUILD/bench/bare_bench" "$(date +%s%N)" | awk '/^first frame/ {print $4}'))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
game_start=$(median "${game_ms[@]}")
bare_start=$(median "${bare_ms[@]}")

mem_menu=$("$BUILD/bench/probe_bench" menu | awk '{print $(NF-1)}')
mem_game=$("$BUILD/bench/probe_bench" game | awk '{print $(NF-1)}')
mem_bare=$("$BUILD/bench/bare_bench" | awk '{print $(NF-1)}')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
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
echo "| start-up to the first main menu (median of $RUNS) | $game_start ms | $bare_start ms (bare SDL window, one frame) | $(ratio "$game_start" "$bare_start") | 1.3 or less |"
echo "| peak memory at the main menu | $mem_menu kB | $mem_bare kB | $(ratio "$mem_menu" "$mem_bare") | 1.2 or less |"
echo "| peak memory during a game | $mem_game kB | $mem_bare kB | $(ratio "$mem_game" "$mem_bare") | 1.2 or less |"
