#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cistomat.html beside a game's tab that shows the top list: its window
speaks the player's language (Czech from the browser, English with ?lang=en);
its first button puts the default list (students 17 to 13, scores 25000 down
to 5000) into IndexedDB; the game's next key on the top list shows it, and
the game's tab, closed, does not bring its old list back. The second button
goes to the game. A list that cannot be saved (the site's data cleared
meanwhile) is said so in the page's box.
Usage: web_cistomat.py site brelovka cistomat"""

from brelovka_e2e import *

PO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "po", "en.po")
OLD_LIST = toplist_bytes((0, 900), (1, 800), (3, 700), (4, 600), (5, 500))

WINDOW = """[document.getElementById("window-caption").textContent,
            document.getElementById("button1").textContent,
            document.getElementById("button2").textContent]"""


def check_default_list(data, where):
    check(len(data) == 80, "%s: toplist.sav has %d bytes" % (where, len(data)))
    records = [TOPLIST_RECORD.unpack_from(data, o) for o in range(0, 80, 16)]
    check([(r[0], r[1], r[2]) for r in records] == [(18 - n, 0, 5000 * (6 - n)) for n in range(1, 6)],
          "%s: not the default list: %r" % (where, records))
    for n, record in enumerate(records, 1):
        check(any(record[3] == 1 + r / 5 for r in range(10)),
              "%s: record %d: average %r is not one of 1, 1.2, ..., 2.8" % (where, n, record[3]))


def open_cistomat(browser, url, language, texts):
    page = browser.open(url, language=language)
    state = page.wait_until(30, "['ready', 'failed'].includes(document.documentElement.dataset.cistomat) && "
                                "document.documentElement.dataset.cistomat", "cistomat's page")
    check(state == "ready", "cistomat's page did not start: %r" % (page.error_box(),))
    shown = page.evaluate(WINDOW)
    check(shown == texts, "cistomat's window (%s) says %r, not %r" % (language, shown, texts))
    check(page.evaluate("document.title") == texts[0], "the page's title is not %r" % texts[0])
    check(page.error_box() is None, "an error box: %r" % (page.error_box(),))
    page.screenshot("cistomat")
    return page


def journey(j):
    url = j.start_site()
    browser = j.start_browser()
    game = browser.open(url)
    game.wait_game()
    game.close()
    other = browser.open(url + "page.css")
    other.write_indexed_files({"toplist.sav": OLD_LIST})
    other.close()

    game = browser.open(url)
    game.wait_game()
    game.wait_screen(20, "menu", j.is_main_menu, "no main menu")
    game.key(" ")
    old_shot = game.wait_screen(10, "old-list", is_toplist, "Space did not show the top list")

    cistomat = open_cistomat(browser, url + "cistomat.html", "cs-CZ,cs", ["Cistomat", "Zuvez!!!!", "Konec"])
    cistomat.click("#button1")
    cistomat.wait_until(10, "Module.brelovkaDataFolder.writes > 0 && Module.brelovkaDataFolder.idle()",
                        "the reset written to IndexedDB")
    check(cistomat.error_box() is None, "an error box: %r" % (cistomat.error_box(),))
    reset = cistomat.indexed_files()["toplist.sav"]
    check_default_list(reset, "IndexedDB after the reset")

    # The game's tab has the new list in its folder, and its next key on the
    # top list shows it.
    game.wait_until(10, 'btoa(String.fromCharCode(...FS.readFile("/brelovka/toplist.sav"))) == %s'
                    % json.dumps(base64.b64encode(reset).decode()), "the reset list in the game's folder")
    game.key("ArrowDown")

    def new_list_shown(img):
        # the first row's score and student picture
        return (is_toplist(img) and diff_count(img, old_shot, (100, 18, 540, 100)) >= 20
                and diff_count(img, old_shot, (74, 110, 20, 50)) >= 100)

    game.wait_screen(10, "new-list", new_list_shown, "the top list did not change after a key")

    # The game's tab writes what it changed as it goes: not its old list.
    game.close()
    check(cistomat.indexed_files()["toplist.sav"] == reset, "the game's tab brought another list back")

    cistomat = open_cistomat(browser, url + "cistomat.html?lang=en", "cs-CZ,cs",
                             ["Cistomat", catalogue_text(PO, "Zuvez!!!!"), catalogue_text(PO, "Konec")])
    cistomat.click("#button2")
    cistomat.wait_until(30, "location.pathname.endsWith('/index.html') && window.BrelovkaPage && "
                            "BrelovkaPage.frames > 0", "the game after the second button")
    check(cistomat.evaluate("BrelovkaPage.language") == "en", "the game is not in English after ?lang=en")
    check(cistomat.indexed_files()["toplist.sav"] == reset, "the list changed again")
    cistomat.close()

    # The site's data cleared by the player while the page is open: the
    # list is not saved, and the page says so in its box.
    cistomat = open_cistomat(browser, url + "cistomat.html", "cs-CZ,cs", ["Cistomat", "Zuvez!!!!", "Konec"])
    cistomat.send("Storage.clearDataForOrigin", origin=url.split("/hry/")[0], storageTypes="indexeddb")
    cistomat.click("#button1")
    box = cistomat.wait_until(10, "document.getElementById('box').open && "
                                  "[document.getElementById('box-caption').textContent, "
                                  "document.getElementById('box-text').textContent]", "the error box")
    check(box[0] == "Cistomat" and box[1].startswith("Výchozí tabulku se nepodařilo uložit v prohlížeči.\n"),
          "the error box says %r" % (box,))
    cistomat.click("#box-ok")
    check(cistomat.error_box() is None, "OK did not close the box")
    check("toplist.sav" not in cistomat.indexed_files(), "a list that was not saved is in IndexedDB")
    browser.close()


if __name__ == "__main__":
    run_web("web_cistomat", journey, with_programs=True)
