# SPDX-License-Identifier: GPL-3.0-or-later
"""SIGTERM and SIGINT end the programs within a second, an open error box
included, and the box goes with them; the player's files stay whole. The
signal goes to the program alone, not to its process group, as a logging-out
desktop or a kill(1) sends it. Cases: the game's box at start (a settings file
that cannot be read), the box of a second copy in the same folder, the game on
its main menu, the game waiting for the folder's lock held by another process,
and cistomat's box after a reset that fails.
Usage: end_signals.py brelovka cistomat"""
import fcntl
import os
import signal
import time

from brelovka_e2e import (CISTOMAT_CAPTION, GAME_BOX_CAPTION, Failure, check, folder_state, prepare_folder, run,
                          write_bytes)


def journey(j):
    j.start_display()
    folder = j.path("player")
    prepare_folder(folder)
    settings = os.path.join(folder, "presetb.sav")

    def signal_and_wait(program, sig):
        """Sends sig to the program itself, then waits up to a second for its
        process group's leader to end."""
        pid = program.program_pid()
        check(pid, "no program under %d" % program.popen.pid)
        start = time.monotonic()
        os.kill(pid, sig)
        check(j.wait_for(1, lambda: not program.alive(), every=0.02),
              "still running a second after %s" % signal.Signals(sig).name)
        j.log("%s: ended after %d ms" % (signal.Signals(sig).name, (time.monotonic() - start) * 1000))

    for sig in (signal.SIGTERM, signal.SIGINT):
        j.log("--- the game's box at start, %s" % sig.name)
        os.remove(settings)
        os.symlink("no-such-file", settings)
        game = j.start_game(folder)
        j.wait_window(GAME_BOX_CAPTION, 30)
        before = folder_state(folder)
        signal_and_wait(game, sig)
        check(j.wait_for(2, lambda: j.window_gone(GAME_BOX_CAPTION)), "the error box outlived the game")
        check(folder_state(folder) == before, "the folder changed")
        os.remove(settings)
        write_bytes(settings, [0, 0])

    j.log("--- a second copy's box, then the first copy on its main menu")
    j.start_game_to_menu(folder)
    first = j.game
    second = j.start_game(folder)
    try:
        j.wait_window(GAME_BOX_CAPTION, 30)
    except Failure:
        raise Failure("the second copy shows no box")
    before = folder_state(folder)
    signal_and_wait(second, signal.SIGTERM)
    check(j.wait_for(2, lambda: j.window_gone(GAME_BOX_CAPTION)), "the error box outlived the second copy")
    check(first.alive(), "the first copy ended too")
    signal_and_wait(first, signal.SIGTERM)
    check(folder_state(folder) == before, "the folder changed")

    for sig in (signal.SIGTERM, signal.SIGINT):
        j.log("--- another process holds brelovka.lock, the game waits for it at start, %s" % sig.name)
        with open(os.path.join(folder, "brelovka.lock"), "ab") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            before = folder_state(folder)
            game = j.start_game(folder)

            def waits_for_lock():
                pid = game.program_pid()
                try:
                    fds = os.listdir("/proc/%d/fd" % pid) if pid else []
                    return any(os.readlink("/proc/%d/fd/%s" % (pid, fd)).endswith("/brelovka.lock") for fd in fds)
                except OSError:
                    return False

            check(j.wait_for(10, waits_for_lock), "the game does not wait for the lock")
            signal_and_wait(game, sig)
        check(folder_state(folder) == before, "the folder changed")

    j.log("--- cistomat's box")
    os.rename(os.path.join(folder, "toplist.sav"), j.path("toplist.sav"))
    os.mkdir(os.path.join(folder, "toplist.sav"))
    cistomat = j.start_cistomat(folder)
    # Zuvez!!!! at the middle of the first button (16, 16, 75 x 25).
    j.click_in(j.cistomat_win, 16 + 37, 16 + 12)
    check(j.wait_for(10, lambda: j.window_count(CISTOMAT_CAPTION) == 2), "no error box from cistomat")
    before = folder_state(folder)
    signal_and_wait(cistomat, signal.SIGTERM)
    check(j.wait_for(2, lambda: j.window_gone(CISTOMAT_CAPTION)), "cistomat's box outlived it")
    check(folder_state(folder) == before, "the folder changed")


run("end_signals", journey)
