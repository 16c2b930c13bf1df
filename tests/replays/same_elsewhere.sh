#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A replay verified by another system's build of the game (the Windows
# program under Wine, the web build's under node) gives exactly the line, and
# the status, that the Linux program gives for it: the simulation is the same
# everywhere.
#   same_elsewhere.sh LINUX_BRELOVKA REPLAY COMMAND...
# COMMAND... runs that other program (its arguments follow).
set -uo pipefail
linux=$1 replay=$2
shift 2
expected=$("$linux" --verify "$replay")
expected_status=$?
got=$("$@" --verify "$replay" | tr -d '\r')
got_status=${PIPESTATUS[0]}
echo "Linux: $expected (status $expected_status)"
echo "Other: $got (status $got_status)"
[ -n "$expected" ] && [ "$got" = "$expected" ] && [ "$got_status" = "$expected_status" ]
