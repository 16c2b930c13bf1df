#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The data folder of the page is the desktop's: a first visit fills it with
the files that the Linux game makes in a new folder, byte for byte where the
bytes are not drawn at random; a game played in the page to its end enters
the top five in IndexedDB as the desktop's game enters toplist.sav, and its
replay with it; the Linux game, given the page's files, shows the same top
five pixel for pixel; the
browser closed and started again still has them.
Usage: web_game.py site brelovka cistomat"""

from brelovka_e2e import *

RECORD_FILES = ("presetb.sav", "presetr.sav", "toplist.sav")


def desktop_top_five(j, files, name):
    """The top five that the Linux game shows for the files."""
    folder = j.path(name)
    os.makedirs(folder)
    for file, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(folder, file)), exist_ok=True)
        write_bytes(os.path.join(folder, file), data)
    j.start_game_to_menu(folder)
    j.press("space")
    shot = j.expect_screen(10, name, is_toplist, "the desktop shows no top five")
    j.game.stop()
    return shot


def page_top_five(page, name):
    page.wait_screen(20, "menu-" + name, page.browser.journey.is_main_menu, "no main menu in the page")
    page.key(" ")
    return page.wait_screen(10, name, is_toplist, "Space on the page's main menu shows no top five")


def journey(j):
    j.start_display()
    # What the desktop's game makes in a new folder.
    fresh = j.path("desktop-fresh")
    j.start_game_to_menu(fresh)
    j.game.stop()
    desktop = {name: read_bytes(os.path.join(fresh, name)) for name in RECORD_FILES}

    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url)
    page.wait_game()
    page.wait_screen(20, "first-menu", j.is_main_menu, "no main menu on the first visit")
    files = page.wait_until(10, "BrelovkaDataFolder.writes > 0 && BrelovkaDataFolder.idle()",
                            "the first visit's files written through") and page.indexed_files()
    for name in ("presetb.sav", "presetr.sav"):
        check(files.get(name) == desktop[name], "%s in IndexedDB is %r, the desktop's %r"
              % (name, files.get(name), desktop[name]))
    # The default top five: the same students and scores, their averages drawn.
    top = files.get("toplist.sav", b"")
    check(len(top) == 80, "toplist.sav in IndexedDB has %d bytes, not 80" % len(top))
    for n in range(5):
        check(top[n * 16:n * 16 + 8] == desktop["toplist.sav"][n * 16:n * 16 + 8],
              "top list entry %d: %s, the desktop's %s" % (n + 1, top[n * 16:n * 16 + 8].hex(" "),
                                                           desktop["toplist.sav"][n * 16:n * 16 + 8].hex(" ")))
    page.close()

    # A top five that any game enters first, speed 15 and no sound, as a
    # player's earlier visits could have left them.
    seeded = {"presetb.sav": bytes([0, 0]), "presetr.sav": bytes([15, 0]),
              "toplist.sav": toplist_bytes((5, -1000000), (6, -1000001), (7, -1000002), (8, -1000003),
                                           (9, -1000004))}
    other = browser.open(url + "page.css")  # a document of the site that runs no game
    other.write_indexed_files(seeded)
    other.close()

    page = browser.open(url)
    page.wait_game()
    page.new_game()
    j.log("the game runs in the page; waiting for its end")
    page.wait_until(90, "!!document.querySelector('canvas')", "the page")
    end = time.monotonic() + 90
    while True:
        after = page.indexed_files().get("toplist.sav")
        if after != seeded["toplist.sav"]:
            break
        check(time.monotonic() < end, "toplist.sav in IndexedDB did not change within 90 s")
        time.sleep(0.5)
    shown = page.wait_screen(10, "toplist", is_toplist, "the top list is not shown at the end of the game")
    check(count_colour(shown, (2, 24, 436, 97), yellow) >= 40, "the game's row (the first) is not framed")
    check(len(after) == 80, "toplist.sav has %d bytes, not 80" % len(after))
    student, _, score, average = TOPLIST_RECORD.unpack_from(after, 0)
    j.log("entry 1: student %d, score %d, average %r" % (student, score, average))
    check(student == 2, "entry 1 is student %d, not the student played (2)" % student)
    check(score % 750 == 0 and -300000 < score < 300000, "score %d" % score)
    for n in (2, 3, 4, 5):
        check(after[(n - 1) * 16:n * 16] == seeded["toplist.sav"][(n - 2) * 16:(n - 1) * 16],
              "entry %d is not the old entry %d" % (n, n - 1))
    page.key("Escape")
    page_shot = page_top_five(page, "page-top-five")
    played = page.indexed_files()
    page.close()

    # The Linux game with the page's files (the replay of the game too) shows
    # the same top five.
    j.log("the page's files: %s" % ", ".join(sorted(played)))
    check(any(n.startswith("replays/") for n in played), "no replay of the game in IndexedDB")
    desktop_shot = desktop_top_five(j, {n: d for n, d in played.items() if n != "brelovka.lock"},
                                    "desktop-top-five")
    check(same_pixels(page_shot, desktop_shot), "the page's top five and the desktop's differ in %d pixels"
          % diff_count(page_shot, desktop_shot))

    # The browser closed and started again: the files are still there.
    browser.close()
    browser = j.start_browser()
    page = browser.open(url)
    page.wait_game()
    again = page.indexed_files()
    for name in RECORD_FILES:
        check(again.get(name) == played[name], "%s changed over the browser's restart" % name)
    check(same_pixels(page_top_five(page, "top-five-after-restart"), page_shot),
          "the top five differ after the browser's restart")
    browser.close()


run_web("web_game", journey, with_programs=True)
