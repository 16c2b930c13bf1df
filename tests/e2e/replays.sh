#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Replays in the real window: a short game played with real keys is recorded;
# `brelovka --verify` plays it headless to the same score as the top list got;
# key 1 on the top five shows it and Esc comes back with no file changed. Then
# the demo: 30 s idle on the main menu with a suspended game, any key back,
# and the suspended game continues. The top five say which keys play
# replays and mark the row that has one; a replay on the playfield is marked
# ("ZÁZNAM", with "4x" while fast; "DEMO"). Last, `brelovka --replay` in the
# game's framed window, whose end waits with a notice for a key.
# Usage: replays.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin replays "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
write_bytes "$dir/presetr.sav" 0f 00
write_toplist "$dir/toplist.sav" 5 -1000000 6 -1000001 7 -1000002 8 -1000003 9 -1000004
cp "$dir/toplist.sav" "$E2E_TMP/toplist.before"
start_game_to_menu "$dir"

# The marks, in yellow: a replay's below the panel, "4x" after it, the top
# five's hint above its Esc hint and the ▶ of the first row (the game's own).
mark_at() { [ "$(count_colour "$1" "$2" "$YELLOW")" -ge "$3" ]; }
replay_marked() { is_playfield "$1" && mark_at "$1" 90x26+220+340 30; }
fast_marked() { replay_marked "$1" && mark_at "$1" 70x26+330+340 15; }
slow_marked() { replay_marked "$1" && ! mark_at "$1" 70x26+330+340 1; }
toplist_hints() { is_toplist "$1" && mark_at "$1" 180x14+450+412 30 && mark_at "$1" 14x18+420+100 10; }

press Return
wait_screen 10 student-choice is_student_choice || fail "no student choice"
press Return
wait_screen 10 playfield is_playfield || fail "no playfield"
toplist_changed() { ! cmp -s "$dir/toplist.sav" "$E2E_TMP/toplist.before"; }
# Real keys: right, left and fire, until the game ends by itself.
for ((i = 0; i < 60; i++)); do
  toplist_changed && break
  case $((i % 3)) in
    0) hold Right 0.7 ;;
    1) hold Up 0.5 ;;
    2) hold Left 0.7 ;;
  esac
done
wait_for 90 toplist_changed || fail "toplist.sav did not change"
wait_screen 10 toplist toplist_hints || fail "no top list with the replay hint and the row's mark at the end of the game"
cp "$LAST_SHOT" "$E2E_TMP/shot-top-five-hint.png"
read -r student score average <<<"$(toplist_entry "$dir/toplist.sav" 1)"
log "entry 1: student $student, score $score, average $average"

[ -f "$dir/replays/last.rpl" ] || fail "no replays/last.rpl"
tops=("$dir"/replays/top-*.rpl)
[ "${#tops[@]}" = 1 ] && [ -f "${tops[0]}" ] || fail "not one top-five replay: ${tops[*]}"
cmp -s "$dir/replays/last.rpl" "${tops[0]}" || fail "the top-five replay is not the last game"
"$BRELOVKA" --verify "$dir/replays/last.rpl" >"$E2E_TMP/verify.txt" 2>&1
status=$?
cat "$E2E_TMP/verify.txt" >&2
[ "$status" = 0 ] || fail "--verify ended with status $status"
grep -qx ok "$E2E_TMP/verify.txt" || fail "--verify did not say ok"
grep -qx "score $score" "$E2E_TMP/verify.txt" || fail "--verify gives another score than the top list's $score"
grep -qx "missed 15" "$E2E_TMP/verify.txt" || fail "--verify does not count 15 misses"

# Watching it from the top five changes no file.
(cd "$dir" && find . -type f -exec md5sum {} + | sort -k2) >"$E2E_TMP/files.before"
press 1
wait_screen 10 watching slow_marked || fail "key 1 on the top five shows no game with the replay's mark"
sleep 2
press space
wait_screen 10 watching-4x fast_marked || fail "Space while watching shows no 4x"
cp "$LAST_SHOT" "$E2E_TMP/shot-replay-4x.png"
press Escape
wait_screen 10 toplist-back is_toplist || fail "Esc while watching did not come back to the top five"
(cd "$dir" && find . -type f -exec md5sum {} + | sort -k2) >"$E2E_TMP/files.after"
diff "$E2E_TMP/files.before" "$E2E_TMP/files.after" >&2 || fail "watching changed files"

# A suspended game, then 30 s without a key on the main menu: the demo.
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu"
press Return
wait_screen 10 student-choice-2 is_student_choice || fail "no student choice"
press Return
wait_screen 10 playfield-2 is_playfield || fail "no second game"
sleep 1
press Escape
wait_screen 10 suspended is_main_menu || fail "Esc did not suspend the game"
(cd "$dir" && find . -type f -exec md5sum {} + | sort -k2) >"$E2E_TMP/files.before"
log "waiting 30 s for the demo"
sleep 28
wait_screen 20 demo slow_marked || fail "no demo with its mark after 30 s on the main menu"
cp "$LAST_SHOT" "$E2E_TMP/shot-demo.png"
sleep 2
wait_screen 5 demo-still is_playfield || fail "the demo stopped by itself"
press Down
wait_screen 10 menu-after-demo is_main_menu || fail "a key did not end the demo"
main_menu_cursor_on "$(shot cursor)" 1 || fail "the key that ended the demo moved the cursor"
(cd "$dir" && find . -type f -exec md5sum {} + | sort -k2) >"$E2E_TMP/files.after"
diff "$E2E_TMP/files.before" "$E2E_TMP/files.after" >&2 || fail "the demo changed files"
# The suspended game is still there to continue.
press Down Down Down Down Down
wait_screen 10 entry-6 main_menu_cursor_on 6 || fail "the cursor is not on entry 6"
press Return
wait_screen 10 continued is_playfield || fail "the suspended game did not continue after the demo"
press Escape
wait_screen 10 menu-end is_main_menu || fail "no main menu"
press Escape
wait_game_exit 15

# --replay: the framed window of the game; at the end, its last frame with
# a notice until a key.
cp "$dir/replays/last.rpl" "$E2E_TMP/watched.rpl"
GAME_ARGS=(--replay "$E2E_TMP/watched.rpl")
start_game "$E2E_TMP/no-folder"
GAME_WIN=$(wait_window "$GAME_CAPTION" 30) || fail "--replay opened no window titled '$GAME_CAPTION'"
focus "$GAME_WIN"
wait_for 10 has_frame "$GAME_WIN" || fail "--replay's window has no frame"
wait_screen 10 replay-alone slow_marked || fail "--replay shows no marked replay"
press space
wait_screen 10 replay-alone-4x fast_marked || fail "--replay: Space shows no 4x"
replay_ended() { mark_at "$1" 220x26+220+96 100; }
wait_screen 120 replay-alone-end replay_ended || fail "--replay's end shows no notice"
sleep 2
game_alive || fail "--replay's window closed by itself at the end"
press Down
wait_game_exit 15
pass
