#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A tab closed while the game saves or a game ends: whatever the moment,
IndexedDB holds afterwards a state the desktop could have on disk, the saved
game's three files all old or all new (each byte for byte as the game wrote
them), the top list old or new, every file whole; the page opened again
loads the game that IndexedDB holds.
Usage: web_tab_closed.py site brelovka cistomat"""

from brelovka_e2e import *

SAVED = {"fi.sav": 48, "fw.sav": 10, "fli.sav": 4}

MEMORY_FILES = """(() => {
  const files = {};
  for (const name of %s) {
    try { files[name] = btoa(String.fromCharCode(...FS.readFile("/brelovka/" + name))); }
    catch (e) { files[name] = null; }
  }
  return files;
})()""" % json.dumps(list(SAVED))


def trio(files):
    return {name: files.get(name) for name in SAVED}


def journey(j):
    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url)
    page.wait_game()
    page.close()
    other = browser.open(url + "page.css")
    other.write_indexed_files({"presetb.sav": bytes([0, 0]), "presetr.sav": bytes([3, 0])})
    other.close()

    seen = {"old": 0, "new": 0}
    for delay_ms in (0, 1, 2, 4, 8, 16, 30, 60, 120, 0, 3, 6):
        page = browser.open(url)
        page.wait_game()
        page.new_game()
        page.key("ArrowLeft")
        page.key("Escape")
        page.wait_screen(10, "suspended", j.is_main_menu, "Esc did not suspend the game")
        page.key("ArrowDown")
        page.key("ArrowDown")
        old = trio(page.indexed_files())
        before = page.evaluate(MEMORY_FILES)
        page.key("Enter")
        # The save is made in the program's memory first; the tab goes
        # `delay_ms` after it, while it may be on its way to IndexedDB.
        made = page.wait_until(10, "((now, before) => Object.keys(now).every(n => now[n]) && Object.keys(now).some(n => now[n] != before[n]) && now)"
                                   "(%s, %s)" % (MEMORY_FILES, json.dumps(before)), "the save in memory")
        check(all(made.values()), "the save in memory: %r" % made)
        new = {name: base64.b64decode(data) for name, data in made.items()}
        check({n: len(d) for n, d in new.items()} == SAVED, "the save made %r" % {n: len(d) for n, d in new.items()})
        time.sleep(delay_ms / 1000)
        page.close()

        other = browser.open(url + "page.css")
        after = other.indexed_files()
        other.close()
        held = trio(after)
        if held == new:
            seen["new"] += 1
        else:
            check(held == old, "closed %d ms after the save: IndexedDB holds %r, neither the old %r nor the new %r"
                  % (delay_ms, held, old, new))
            seen["old"] += 1
        j.log("closed %d ms after the save: IndexedDB holds the %s game" % (delay_ms, "new" if held == new else "old"))
        for name, data in after.items():
            if name == "toplist.sav":
                check(len(data) == 80, "toplist.sav has %d bytes" % len(data))

    # Games that end by themselves (speed 15, the student standing still),
    # entering the top five: the tab goes as the result is written.
    for delay_ms in (0, 4, 30):
        other = browser.open(url + "page.css")
        other.write_indexed_files({"presetr.sav": bytes([15, 0]), "toplist.sav": toplist_bytes(
            (5, -1000000), (6, -1000001), (7, -1000002), (8, -1000003), (9, -1000004))})
        old = other.indexed_files()
        other.close()
        page = browser.open(url)
        page.wait_game()
        page.new_game()
        read_top = "btoa(String.fromCharCode(...FS.readFile('/brelovka/toplist.sav')))"
        made = page.wait_until(90, "%s != %s && %s" % (read_top, json.dumps(base64.b64encode(old["toplist.sav"]).decode()),
                                                      read_top), "the game's end in memory")
        time.sleep(delay_ms / 1000)
        page.close()
        other = browser.open(url + "page.css")
        after = other.indexed_files()
        other.close()
        top = after.get("toplist.sav")
        check(top in (old["toplist.sav"], base64.b64decode(made)),
              "closed %d ms after a game's end: toplist.sav in IndexedDB is %s" % (delay_ms, top and top.hex(" ")))
        j.log("closed %d ms after a game's end: IndexedDB holds the %s top list"
              % (delay_ms, "old" if top == old["toplist.sav"] else "new"))
        for name in SAVED:
            check(after.get(name) == old.get(name), "%s changed at a game's end" % name)

    # The last game that IndexedDB holds loads in the page again.
    page = browser.open(url)
    page.wait_game()
    page.wait_screen(20, "menu-at-end", j.is_main_menu, "no main menu at the end")
    if all(v is not None for v in trio(page.indexed_files()).values()):
        page.key("ArrowDown")
        page.key("Enter")
        page.wait_screen(10, "loaded", is_playfield, "the saved game does not load")
        check(page.error_box() is None, "loading the saved game shows %r" % (page.error_box(),))
    j.log("states after the tab was closed: %r" % seen)
    browser.close()


run_web("web_tab_closed", journey, with_programs=True)
