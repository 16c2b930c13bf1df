# SPDX-License-Identifier: GPL-3.0-or-later
"""Clicks the real Cistomat window on a private X server with a window manager:
the window comes up with its caption, size and place, Zuvez!!!! resets the top
list, Esc does not close the window, a failure shows a modal error box, Konec
ends the program with status 0.
Usage: click_test.py path/to/brelovka path/to/cistomat"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from brelovka_e2e import (CISTOMAT_CAPTION, check, file_size, read_bytes, run,  # noqa: E402
                          write_bytes)


def journey(j):
    # In a sanitized build, fontconfig's caches would count as leaks at exit.
    lsan = j.env.get("LSAN_OPTIONS")
    j.env["LSAN_OPTIONS"] = (lsan + ":" if lsan else "") + "suppressions=" + os.path.join(HERE, "lsan.supp")
    j.start_display(640, 480)
    folder = j.path("player")
    os.makedirs(folder)
    toplist = os.path.join(folder, "toplist.sav")
    write_bytes(toplist, bytes(100))  # an old list, longer than five records
    cistomat = j.start_cistomat(folder)
    win = j.cistomat_win

    geometry = j.window_geometry(win)
    check(geometry == (108, 85, 199, 197), "the client area is %s, not 108 x 85 at 199,197" % (geometry,))
    check(j.window_name(win) == CISTOMAT_CAPTION, "wrong caption")

    # Zuvez!!!! at the middle of the first button (16, 16, 75 x 25) replaces
    # the list with the five default records.
    j.click_in(win, 16 + 37, 16 + 12)
    check(j.wait_for(5, lambda: file_size(toplist) == 80),
          "toplist.sav was not rewritten to 80 bytes (%s)" % file_size(toplist))
    first = read_bytes(toplist)[:8]
    check(first == bytes.fromhex("11000000a8610000"),
          "the first record starts %s, not student 17 with 25000" % first.hex())

    # Esc leaves the window open.
    j.focus(win)
    j.x("xdotool", "key", "Escape", timeout=5)
    time.sleep(0.5)
    check(cistomat.alive() and j.window_count(CISTOMAT_CAPTION) == 1, "Esc closed the window")

    # A list that may not be written: the error box comes up, blocks the
    # window behind it, and the list stays as it was.
    before = read_bytes(toplist)
    if j.make_read_only(toplist):
        j.click_in(win, 16 + 37, 16 + 12)
        check(j.wait_for(5, lambda: j.window_count(CISTOMAT_CAPTION) == 2), "no error box titled %s" % CISTOMAT_CAPTION)
        j.shot("error-box", "root")
        j.click_in(win, 16 + 37, 40 + 12)  # Konec, while the box is up
        time.sleep(0.5)
        check(cistomat.alive(), "the window behind the error box took a click")
        boxes = [w for w in j.windows_named(CISTOMAT_CAPTION) if int(w, 16) != int(win, 16)]
        check(boxes, "cannot tell the error box from the window")
        j.focus(boxes[0])
        j.x("xdotool", "key", "Return", timeout=5)
        check(j.wait_for(5, lambda: j.window_count(CISTOMAT_CAPTION) == 1), "the error box did not close")
        j.make_writable(toplist)
        check(read_bytes(toplist) == before, "the refused list changed")
    else:
        j.log("note: toplist.sav cannot be made read-only here, error box not tried")

    # Konec ends the program.
    j.click_in(win, 16 + 37, 40 + 12)
    j.wait_exit(cistomat, 5)
    check(j.window_gone(CISTOMAT_CAPTION), "the window is still there")


run("cistomat_click", journey)
