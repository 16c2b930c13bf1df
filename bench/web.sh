#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in the browser against its baselines, in one run, as Markdown rows
# (docs/performance.md, "In the browser"):
#   - ticks a second over 12 s of a game in headless Chromium, and the worst
#     gap between two;
#   - the processor time of a tick with its frame in the page against the
#     Linux game's, built with the same flags (bench/web_pace.py);
#   - page load to the first painted main menu against a bare SDL page built
#     with the same toolchain and SDL (bench/WebBare.c), medians;
#   - the first visit's bytes, raw and gzip-compressed.
# Usage: bench/web.sh [NATIVE_BUILD] [WEB_BUILD]: the builds (build and
# build-web unless told), made as docs/development.md says; the web build's
# site is WEB_BUILD/site.
set -Eeuo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NATIVE="$(realpath "${1:-$ROOT/build}")"
WEB="$(realpath "${2:-$ROOT/build-web}")"
DEPS="$("$ROOT/dist/web/deps.sh" </dev/null | tail -n1)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The bare page: one SDL frame, the same emcc and SDL as the game's.
mkdir -p "$WORK/bare"
"$ROOT/dist/web/emcc" -O2 -I"$DEPS/include/SDL2" "$ROOT/bench/WebBare.c" "$DEPS/lib/libSDL2.a" \
  -o "$WORK/bare/bare.js"
printf '<!DOCTYPE html>\n<canvas id="canvas" width="640" height="480"></canvas>\n<script>var Module = {canvas: document.getElementById("canvas")};</script>\n<script src="bare.js"></script>\n' \
  >"$WORK/bare/index.html"

echo "| figure | value |"
echo "|---|---|"
/usr/bin/python3 -B "$ROOT/bench/web_pace.py" "$WEB/site" "$WORK/bare" "$NATIVE/brelovka" "$NATIVE/cistomat" 2>"$WORK/pace.log" ||
  { tail -20 "$WORK/pace.log" >&2; exit 1; }

raw=0 packed=0
for f in "$WEB/site"/*; do
  raw=$((raw + $(stat -c %s "$f")))
  packed=$((packed + $(gzip -9c "$f" | wc -c)))
done
echo "| the first visit's bytes (every file of the site), raw / gzip -9 | $raw / $packed |"
