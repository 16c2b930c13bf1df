#!/usr/bin/env bash
# Replays in the real window: a short game played with real keys is recorded;
# `brelovka --verify` plays it headless to the same score as the top list got;
# key 1 on the top five shows it and Esc comes back with no file changed. Then
# the demo: 30 s idle on the main menu with a suspended game, any key back,
# and the suspended game continues.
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
wait_screen 10 toplist is_toplist || fail "no top list at the end of the game"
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
wait_screen 10 watching is_playfield || fail "key 1 on the top five shows no game"
sleep 2
press space
sleep 1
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
wait_screen 20 demo is_playfield || fail "no demo after 30 s on the main menu"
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
pass
