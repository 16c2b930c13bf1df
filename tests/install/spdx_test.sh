#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in an SPDX line among its first three
# lines (after a #! line): C++, shell, Python and CMake files. A folder with
# no such file at all (a wrong SOURCE_DIR) fails too.
# Usage: spdx_test.sh SOURCE_DIR
src=$1
[ -d "$src" ] || { echo "FAIL: no folder $src" >&2; exit 1; }
files=$(cd "$src" && find . \( -path './build*' -o -path './.git' -o -name '_CPack_Packages' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.cmake' -o -name CMakeLists.txt \) \
  -print | sort)
[ -n "$files" ] || { echo "FAIL: no source file in $src" >&2; exit 1; }
missing=$(cd "$src" && while read -r f; do
    head -3 "$f" | grep -qE '^(//|#) SPDX-License-Identifier: GPL-3\.0-or-later$' || echo "$f"
  done <<<"$files")
[ -z "$missing" ] || { echo "FAIL: no SPDX line in:" $missing >&2; exit 1; }
echo "PASS: all $(wc -l <<<"$files") source files have their SPDX line"
