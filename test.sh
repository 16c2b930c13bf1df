#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal
# build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/run.sh"

install_packages

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
build "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure || status=1

build "$ROOT/build-asan" -DBRELOVKA_SANITIZE=ON -DBRELOVKA_BENCH=OFF
ctest --test-dir "$ROOT/build-asan" --output-on-failure || status=1

exit $status
