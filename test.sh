#!/usr/bin/env bash
# Installs what is missing (what ./run.sh needs, and the test tools on top),
# then builds and runs every test twice: in a normal build and in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/run.sh"

BUILD="$ROOT/build"
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick e2fsprogs openbox
  desktop-file-utils appstream dpkg-dev file man-db
  python3 python3-pil espeak-ng sox
)
install_packages "$BUILD/packages.ok" "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
build "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure || status=1

build "$ROOT/build-asan" -DBRELOVKA_SANITIZE=ON -DBRELOVKA_BENCH=OFF
ctest --test-dir "$ROOT/build-asan" --output-on-failure || status=1

exit $status
