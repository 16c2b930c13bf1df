#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A replay verified by another build of the game (the web build's under
# node) gives exactly the line, and the status, that the Linux program gives
# for it: the simulation is the same everywhere.
#   same_elsewhere.sh LINUX_BRELOVKA RUNNER PROGRAM REPLAY
set -uo pipefail
linux=$1 runner=$2 program=$3 replay=$4
expected=$("$linux" --verify "$replay")
expected_status=$?
got=$("$runner" "$program" --verify "$replay")
got_status=$?
echo "Linux: $expected (status $expected_status)"
echo "Here:  $got (status $got_status)"
[ -n "$expected" ] && [ "$got" = "$expected" ] && [ "$got_status" = "$expected_status" ]
