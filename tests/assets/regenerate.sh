#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs assets/make_assets.py into a temporary folder and checks that it makes
# every committed picture and sound, byte for byte, and nothing else.
# Skips (77) when a tool the script needs is missing.
set -euo pipefail
assets="$1"

python=/usr/bin/python3
if [ ! -x "$python" ] || ! "$python" -c 'import PIL' 2>/dev/null; then
  echo "SKIP: $python with PIL (python3-pil) is missing"
  exit 77
fi
for tool in espeak-ng sox msgfmt; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing"
    exit 77
  fi
done

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$python" "$assets/make_assets.py" --out "$out" >/dev/null

# The files the script makes, and the committed ones of the same kinds.
made="$(cd "$out" && find . -type f | sort)"
committed="$(cd "$assets" && find . -type f \( -name '*.bmp' -o -name '*.wav' -o -name '*.png' \) | sort)"
status=0
if [ "$made" != "$committed" ]; then
  echo "The script makes other files than are committed:"
  diff <(echo "$committed") <(echo "$made") || true
  status=1
fi
while read -r f; do
  [ -f "$assets/$f" ] || continue
  if ! cmp -s "$out/$f" "$assets/$f"; then
    echo "differs from the committed file: ${f#./}"
    status=1
  fi
done <<<"$made"
[ $status -eq 0 ] && echo "$(echo "$made" | wc -l) files, all as committed"
exit $status
