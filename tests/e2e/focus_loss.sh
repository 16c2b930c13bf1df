#!/usr/bin/env bash
# Another window takes the focus during a game: the game stops at once and
# its pause notice stands over the playfield. Back in the game window nothing
# moves until a key: Right, held, goes on without moving the student, and the
# game ticks on. A second time, Esc suspends the game, and Pokračovat
# continues it.
# Usage: focus_loss.sh brelovka cistomat
. "$(dirname "$0")/lib.sh"
e2e_begin focus_loss "$@"
start_display

dir="$E2E_TMP/player"
prepare_folder "$dir"
start_game_to_menu "$dir"
press Return
wait_screen 10 student-choice is_student_choice || fail "no student choice"
press Return
wait_screen 10 playfield is_playfield || fail "no playfield"
first=$LAST_SHOT
ticking() { screens_differ "$first" "$1" 20; }
wait_screen 10 ticking ticking || fail "the game does not tick"

# The notice: "PAUZA" in yellow on black where the playfield's middle is.
notice_shown() { [ "$(count_colour "$1" 110x28+265+94 "$YELLOW")" -ge 40 ]; }
notice_shown "$LAST_SHOT" && fail "a notice before the focus went away"

# cistomat's window, away from the game's, takes the focus.
start_cistomat "$dir"
timeout 5 xdotool windowmove "$CISTOMAT_WIN" 0 0
focus "$CISTOMAT_WIN"
wait_screen 10 paused notice_shown || fail "no pause notice while cistomat has the focus"
paused=$LAST_SHOT
sleep 1
still=$(shot paused-later)
screens_differ "$paused" "$still" 0 && fail "the game went on in the background"

# Back in the game window: it still waits.
focus "$GAME_WIN"
sleep 1
back=$(shot back-waiting)
screens_differ "$paused" "$back" 0 && fail "the game went on without a key"
notice_shown "$back" || fail "the notice went away without a key"

# Right, held: the pause ends, the student stays where it stood.
student_at_rest before-right
span=$STUDENT_SPAN
timeout 5 xdotool keydown Right
sleep 0.8
during=$(shot right-held)
timeout 5 xdotool keyup Right
notice_shown "$during" && fail "the notice stays after the key"
[ "$(student_columns "$during")" = "$span" ] || fail "the key that ended the pause moved the student ($span -> $(student_columns "$during"))"
first=$during
wait_screen 10 going-on ticking || fail "the game does not go on after the key"
is_playfield "$LAST_SHOT" || fail "no playfield after the pause"

# The next Right moves the student again.
move_student Right 0.4
[ "$MOVED_TO" -gt "$MOVED_FROM" ] || [ "$MOVED_FROM" -ge 560 ] || fail "Right does not move the student after the pause"

# A second pause, and Esc: suspended; Pokračovat continues.
focus "$CISTOMAT_WIN"
wait_screen 10 paused-again notice_shown || fail "no notice the second time"
focus "$GAME_WIN"
press Escape
wait_screen 10 suspended is_main_menu || fail "Esc in the pause did not suspend the game"
press Up Up Return
wait_screen 10 continued is_playfield || fail "Pokračovat did not continue the game"
notice_shown "$LAST_SHOT" && fail "the notice came back with the game"
press Escape
wait_screen 10 menu is_main_menu || fail "no main menu"
press Escape
wait_game_exit 15
pass
