#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program of the web build under node, as CTest's emulator does. This
# emscripten's output loads its wasm with fetch() wherever a fetch exists,
# and node 20 has one that takes no file paths: it is taken away before the
# program loads, so that the output reads its files as it does in older nodes.
exec node --require "$(cd "$(dirname "$0")" && pwd)/nofetch.js" "$@"
