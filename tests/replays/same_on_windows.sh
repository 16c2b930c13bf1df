#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A replay verified by the Windows program under Wine gives exactly the line,
# and the status, that the Linux program gives for it: the simulation is the
# same on both systems.
#   same_on_windows.sh LINUX_BRELOVKA WINE_SH WINE_PREFIX BRELOVKA_EXE REPLAY
set -uo pipefail
linux=$1 wine=$2 prefix=$3 exe=$4 replay=$5
expected=$("$linux" --verify "$replay")
expected_status=$?
got=$(bash "$wine" "$prefix" "$exe" --verify "$replay" | tr -d '\r')
got_status=${PIPESTATUS[0]}
echo "Linux:   $expected (status $expected_status)"
echo "Windows: $got (status $got_status)"
[ -n "$expected" ] && [ "$got" = "$expected" ] && [ "$got_status" = "$expected_status" ]
