#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (what ./run.sh needs, and the test tools on top),
# then builds and runs every test twice: in a normal build and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -Eeuo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/run.sh"

BUILD="$ROOT/build"
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick e2fsprogs openbox
  desktop-file-utils shared-mime-info appstream dpkg-dev file man-db mmdebstrap git lintian libxml2-utils
  python3 python3-pil python3-websocket espeak-ng sox
  chromium
  clang libclang-rt-dev
  wine wine64 mingw-w64 nsis
  emscripten nodejs fonts-dejavu-core
)
install_packages "$BUILD/packages.ok" "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
passed=0
failed=0
# run_ctest DIR: all tests of a build; their counts go into the closing line.
run_ctest() {
  local log="$1/ctest-summary.log" total bad
  ctest --test-dir "$1" --output-on-failure | tee "$log" || status=1
  read -r bad total < <(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\)/\1 \2/p' "$log" | tail -n1) || true
  if [ -n "${total:-}" ]; then
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  else
    failed=$((failed + 1))
  fi
}

build "$BUILD"
run_ctest "$BUILD"

build "$ROOT/build-asan" -DBRELOVKA_SANITIZE=ON -DBRELOVKA_BENCH=OFF
run_ctest "$ROOT/build-asan"

# Fuzzing: each libFuzzer target for FUZZ_SECONDS (30 unless told) under
# AddressSanitizer and UndefinedBehaviorSanitizer, from its committed seeds; the
# corpus grows in build-fuzz/corpus. A crash fails the run and leaves its input
# in build-fuzz/crashes/TARGET/. Longer runs: docs/reliability.md.
if command -v clang++ >/dev/null; then
  fuzz="$ROOT/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$fuzz" -DBRELOVKA_FUZZ=ON -DBRELOVKA_TESTS=OFF -DBRELOVKA_BENCH=OFF >/dev/null
  cmake --build "$fuzz" -j"$(nproc)" --target fuzz_toplist fuzz_savedgame fuzz_settings fuzz_picture fuzz_replay fuzz_preferences
  for target in toplist savedgame settings picture replay preferences; do
    mkdir -p "$fuzz/corpus/$target" "$fuzz/crashes/$target"
    if "$fuzz/fuzz/fuzz_$target" -max_total_time="${FUZZ_SECONDS:-30}" -malloc_limit_mb=64 -print_final_stats=1 \
         -artifact_prefix="$fuzz/crashes/$target/" "$fuzz/corpus/$target" "$ROOT/fuzz/corpus/$target" \
         >"$fuzz/$target.log" 2>&1; then
      echo "fuzz $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz/$target.log" | grep -o '[0-9]*$') runs, no crash"
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "fuzz $target FAILED: see $fuzz/$target.log and $fuzz/crashes/$target/"
      tail -30 "$fuzz/$target.log"
      status=1
    fi
  done
else
  echo "fuzz: skipped, no clang++"
fi

# Windows: the programs cross-built with MinGW-w64 against the libraries that
# dist/windows/deps.sh builds from Debian's sources (cached outside the clone),
# their tests run under Wine (tests/windows/wine.sh: a Wine prefix of the
# build's own, under build-windows/wine/). The replays are checked against the
# Linux build's lines. Only a Wine that cannot start skips them, saying so.
win="$ROOT/build-windows"
if deps=$("$ROOT/dist/windows/deps.sh" </dev/null | tail -n1) && [ -d "$deps" ]; then
  # Release, as dist/windows/make.sh builds it: the installer below reuses it.
  build "$win" -DCMAKE_TOOLCHAIN_FILE="$ROOT/dist/windows/toolchain.cmake" -DBRELOVKA_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=ON -DBRELOVKA_LINUX_PROGRAM="$BUILD/brelovka"
  rm -rf "$win/wine" # fresh Wine prefixes for every run
  if wine_error=$(bash "$ROOT/tests/windows/wine.sh" "$win/wine/prefix" cmd /c exit 0 2>&1); then
    run_ctest "$win"
    # The installer, made as a player gets it, installed and removed again.
    journey=1
    if setup=$("$ROOT/dist/windows/make.sh" | grep -- '-setup\.exe$'); then
      journey=0
      /usr/bin/python3 "$ROOT/tests/windows/installer_journey.py" "$win/installer-journey" \
        "$ROOT/tests/windows/wine.sh" "$win/wine/installer-prefix" "$setup" || journey=$?
    fi
    # Packed again from programs linked anew: the same bytes, one SHA256SUMS.
    if [ "$journey" = 0 ]; then
      sums=$(cat "$win/SHA256SUMS")
      rm -f "$win/brelovka.exe" "$win/cistomat.exe"
      if ! "$ROOT/dist/windows/make.sh" >/dev/null || [ "$(cat "$win/SHA256SUMS")" != "$sums" ]; then
        echo "windows packages: not reproducible, SHA256SUMS before and after linking again:"
        echo "$sums"
        cat "$win/SHA256SUMS"
        journey=1
      fi
    fi
    case $journey in
      0) passed=$((passed + 1)) ;;
      77) echo "windows installer: SKIPPED (no Xvfb, openbox or xdotool)" ;;
      *)
        echo "windows installer FAILED: see $win/installer-journey/"
        failed=$((failed + 1))
        status=1
        ;;
    esac
  else
    echo "windows: SKIPPED, Wine cannot start here: $wine_error"
  fi
else
  echo "windows: the libraries for Windows could not be built (dist/windows/deps.sh)"
  failed=$((failed + 1))
  status=1
fi

# The web build: the game built for wasm with Debian's emscripten against the
# libraries that dist/web/deps.sh builds from Debian's sources (cached outside
# the clone). Under node: every replay checked against the Linux build's
# lines, and the tests of the shared code and the web seams; the page in
# headless Chromium (tests/e2e); then the site's zip as make.sh makes it.
web="$ROOT/build-web"
if deps=$("$ROOT/dist/web/deps.sh" </dev/null | tail -n1) && [ -d "$deps" ]; then
  build "$web" -DCMAKE_TOOLCHAIN_FILE="$ROOT/dist/web/toolchain.cmake" -DBRELOVKA_WEB_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DBRELOVKA_TESTS=ON -DBRELOVKA_LINUX_PROGRAM="$BUILD/brelovka"
  run_ctest "$web"
  # The site's zip, made as a teacher makes it.
  if bash "$ROOT/tests/web/site_zip.sh" "$ROOT/dist/web/make.sh"; then
    passed=$((passed + 1))
  else
    echo "web site zip FAILED (dist/web/make.sh)"
    failed=$((failed + 1))
    status=1
  fi
else
  echo "web: the libraries for the web could not be built (dist/web/deps.sh)"
  failed=$((failed + 1))
  status=1
fi

# The builds' tests and the fuzz runs, in one line.
echo "$passed passed, $failed failed"
exit $status
