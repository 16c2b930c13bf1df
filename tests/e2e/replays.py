# SPDX-License-Identifier: GPL-3.0-or-later
"""Replays in the real window: a short game played with real keys is recorded;
`brelovka --verify` plays it headless to the same score as the top list got;
key 1 on the top five shows it and Esc comes back with no file changed. Then
the demo, its idle time shortened to a few seconds: idle on the main menu with
a suspended game, any key back, and the suspended game continues. The top
five say which keys play replays and mark the row that has one; a replay on
the playfield is marked ("ZÁZNAM", with "4x" while fast; "DEMO"). Last,
`brelovka --replay` in the game's framed window, whose end waits with a notice
for a key.
Usage: replays.py brelovka cistomat"""
import glob
import os
import subprocess
import time

from brelovka_e2e import (GAME_BOX_CAPTION, GAME_CAPTION, check, count_colour, folder_state, is_playfield,
                          is_toplist, read_bytes, run, toplist_entries, write_bytes, yellow)

# The idle time before the demo, in place of the game's 30 s.
DEMO_IDLE_MS = 5000


# The marks, in yellow: a replay's below the panel, "4x" after it, the top
# five's hint above its Esc hint and the mark of the first row (the game's own).
def mark_at(img, box, pixels):
    return count_colour(img, box, yellow) >= pixels


def replay_marked(img):
    return is_playfield(img) and mark_at(img, (90, 26, 220, 340), 30)


def fast_marked(img):
    return replay_marked(img) and mark_at(img, (70, 26, 330, 340), 15)


def slow_marked(img):
    return replay_marked(img) and not mark_at(img, (70, 26, 330, 340), 1)


def toplist_hints(img):
    return is_toplist(img) and mark_at(img, (180, 14, 450, 412), 30) and mark_at(img, (14, 18, 420, 100), 10)


def replay_ended(img):
    """The notice at the end of a replay of its own."""
    return mark_at(img, (220, 26, 220, 96), 100)


def journey(j):
    j.env["BRELOVKA_TEST_DEMO_IDLE_MS"] = str(DEMO_IDLE_MS)
    j.start_display()
    folder, toplist, before = j.start_game_that_enters_at_the_top()
    changed = lambda: read_bytes(toplist) != before
    # Real keys: right, left and fire, until the game ends by itself.
    for i in range(60):
        if changed():
            break
        j.hold(*[("Right", 0.7), ("Up", 0.5), ("Left", 0.7)][i % 3])
    check(j.wait_for(90, changed, every=0.5), "toplist.sav did not change")
    j.expect_screen(10, "toplist", toplist_hints,
                    "no top list with the replay hint and the row's mark at the end of the game")
    student, _, score, average = toplist_entries(toplist)[0]
    j.log("entry 1: student %d, score %d, average %r" % (student, score, average))

    last = os.path.join(folder, "replays", "last.rpl")
    check(os.path.isfile(last), "no replays/last.rpl")
    tops = glob.glob(os.path.join(folder, "replays", "top-*.rpl"))
    check(len(tops) == 1, "not one top-five replay: %s" % tops)
    check(read_bytes(last) == read_bytes(tops[0]), "the top-five replay is not the last game")
    verify = subprocess.run(j.command(j.brelovka, ["--verify", last]), env=j.env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=60)
    said = verify.stdout.decode(errors="replace")
    j.log("--verify: " + said.replace("\n", " | "))
    check(verify.returncode == 0, "--verify ended with status %d" % verify.returncode)
    lines = said.splitlines()
    check("ok" in lines, "--verify did not say ok")
    check("score %d" % score in lines, "--verify gives another score than the top list's %d" % score)
    check("missed 15" in lines, "--verify does not count 15 misses")

    # Watching it from the top five changes no file.
    files = folder_state(folder)
    j.press("1")
    j.expect_screen(10, "watching", slow_marked, "key 1 on the top five shows no game with the replay's mark")
    time.sleep(2)
    j.press("space")
    j.expect_screen(10, "watching-4x", fast_marked, "Space while watching shows no 4x")
    j.press("Escape")
    j.expect_screen(10, "toplist-back", is_toplist, "Esc while watching did not come back to the top five")
    check(folder_state(folder) == files, "watching changed files")
    # The same replay damaged: a box, and the top five stays.
    good = read_bytes(tops[0])
    write_bytes(tops[0], good[:30])
    j.press("1")
    j.close_error_box(GAME_BOX_CAPTION, 10)
    j.focus(j.game_win)
    j.expect_screen(10, "toplist-after-damaged", is_toplist, "the top five went after a damaged replay")
    write_bytes(tops[0], good)

    # A suspended game, then the main menu without a key: the demo.
    j.press("Escape")
    j.expect_screen(10, "menu", j.is_main_menu, "no main menu")
    j.press("Return")
    j.expect_screen(10, "student-choice-2", j.is_student_choice, "no student choice")
    j.press("Return")
    j.expect_screen(10, "playfield-2", is_playfield, "no second game")
    time.sleep(1)
    idle_from = time.monotonic()
    j.press("Escape")
    j.expect_screen(10, "suspended", j.is_main_menu, "Esc did not suspend the game")
    files = folder_state(folder)
    j.expect_screen(20, "demo", slow_marked, "no demo with its mark after %d ms on the main menu" % DEMO_IDLE_MS)
    waited = time.monotonic() - idle_from
    j.log("the demo after %.1f s" % waited)
    check(waited >= DEMO_IDLE_MS / 1000, "the demo came after %.1f s, before its idle time" % waited)
    time.sleep(2)
    j.expect_screen(5, "demo-still", is_playfield, "the demo stopped by itself")
    j.press("Down")
    j.expect_screen(10, "menu-after-demo", j.is_main_menu, "a key did not end the demo")
    check(j.main_menu_cursor_on(j.shot("cursor"), 1), "the key that ended the demo moved the cursor")
    check(folder_state(folder) == files, "the demo changed files")
    # The suspended game is still there to continue.
    j.press("Down", "Down", "Down", "Down", "Down")
    j.expect_screen(10, "entry-6", lambda s: j.main_menu_cursor_on(s, 6), "the cursor is not on entry 6")
    j.press("Return")
    j.expect_screen(10, "continued", is_playfield, "the suspended game did not continue after the demo")
    j.press("Escape")
    j.expect_screen(10, "menu-end", j.is_main_menu, "no main menu")
    j.press("Escape")
    j.wait_game_exit(15)

    # --replay: the framed window of the game; at the end, its last frame
    # with a notice until a key.
    watched = j.path("watched.rpl")
    write_bytes(watched, read_bytes(last))
    j.game_args = ["--replay", watched]
    j.start_game(j.path("no-folder"))
    j.wait_game_window()
    check(j.wait_for(10, lambda: j.has_frame(j.game_win)), "--replay's window has no frame")
    j.expect_screen(10, "replay-alone", slow_marked, "--replay shows no marked replay")
    j.press("space")
    j.expect_screen(10, "replay-alone-4x", fast_marked, "--replay: Space shows no 4x")
    j.expect_screen(120, "replay-alone-end", replay_ended, "--replay's end shows no notice")
    time.sleep(2)
    check(j.game.alive(), "--replay's window closed by itself at the end")
    j.press("Down")
    j.wait_game_exit(15)

    # A damaged file opened as from a file manager: a box, and the message
    # with the file on stderr.
    bad = j.path("bad.rpl")
    write_bytes(bad, read_bytes(last)[:30])
    j.game_args = ["--replay", bad]
    j.start_game(j.path("no-folder"))
    j.close_error_box(GAME_BOX_CAPTION, 20)
    j.wait_exit(j.game, 10, status=2)
    check("%s: the replay is cut short" % bad in j.game.log_text(), "stderr: %s" % j.game.log_text())
    check(j.window_count(GAME_CAPTION) == 0, "a game window came up")


run("replays", journey)
