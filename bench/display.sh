# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: a scratch folder in $WORK, removed at exit,
# and a display of their own, Xvfb (1280 x 1024) with the openbox window
# manager, in $DISPLAY. Sound goes to SDL's dummy driver.
WORK="$(mktemp -d)"
cleanup() {
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$WORK/display")"
openbox >/dev/null 2>&1 &
WM_PID=$!
sleep 1
export SDL_AUDIODRIVER=dummy
