#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-imports.sh FOLDER: whether the Windows programs and DLLs in FOLDER
# (its top level, where Windows looks for a program's DLLs) start on a
# Windows with nothing else installed. Every DLL that an .exe or .dll there
# imports must be named in allowed-imports.txt beside this script: a Windows
# system DLL, or one of ours that FOLDER then must hold. FOLDER may hold no
# DLL that the list does not name. Prints each file's imports; exits 1 with
# every offence named.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
folder=${1:?usage: check-imports.sh FOLDER}
list="$HERE/allowed-imports.txt"
objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump)

# Names compare as Windows compares them: without regard to case.
lower() { tr '[:upper:]' '[:lower:]'; }
system=$(awk '$1 == "system" { print $2 }' "$list" | lower)
bundled=$(awk '$1 == "bundled" { print $2 }' "$list" | lower)

bad=0
offence() { echo "check-imports: $*" >&2; bad=1; }

shopt -s nullglob nocaseglob
files=("$folder"/*.exe "$folder"/*.dll)
shopt -u nocaseglob
[ ${#files[@]} -gt 0 ] || offence "no .exe or .dll in $folder"
present=$(for f in "${files[@]}"; do basename "$f"; done | lower)

for name in $(awk '$1 == "bundled" { print $2 }' "$list"); do
  grep -qxF "$(lower <<<"$name")" <<<"$present" || offence "$name is on the list of bundled DLLs but not in $folder"
done
for f in "${files[@]}"; do
  base=$(basename "$f" | lower)
  case $base in
  *.dll) grep -qxF "$base" <<<"$bundled" || offence "$(basename "$f") is in $folder but not on the list of bundled DLLs" ;;
  esac
  if ! imports=$("$objdump" -p "$f" | sed -n 's/^[[:space:]]*DLL Name: //p'); then
    offence "$(basename "$f") is not a Windows program or DLL"
    continue
  fi
  echo "$(basename "$f"): $(echo $imports)"
  for dll in $imports; do
    name=$(lower <<<"$dll")
    if grep -qxF "$name" <<<"$system"; then
      continue
    elif grep -qxF "$name" <<<"$bundled"; then
      grep -qxF "$name" <<<"$present" || offence "$(basename "$f") imports $dll, which is not in $folder"
    else
      offence "$(basename "$f") imports $dll, neither a Windows system DLL nor one we bundle"
    fi
  done
done
exit $bad
