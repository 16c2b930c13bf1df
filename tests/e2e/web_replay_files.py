#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Replays as files in the page: with a mouse over the page a bar above the
picture offers the last game's replay and each top-five game's for download
(a game played in the page into the first place, then a top five of
another's replays), as the bytes of the data folder, named
brelovka-DATE-zak-NN-SCORE.rpl as the desktop names its exports, and the
Linux game verifies the download as it verifies the replay kept; a place
whose replay is not kept offers none. A replay file dropped on the page is
watched (the playfield comes) once, and no file of the data folder changes; a
damaged one chosen in the file picker is refused in one box, which names it.
Usage: web_replay_files.py site brelovka cistomat"""

from brelovka_e2e import *

REPLAYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays")


def replay_student(data):
    """The student (0 to 19) who plays the replay, read as its layout says:
    the starting state after the game's version, its StudentIndex 53 bytes in."""
    return struct.unpack_from("<H", data, 11 + data[10] + 53)[0]


def verified(j, path):
    """What the Linux game's --verify says of a file, and its status."""
    run = subprocess.run([j.brelovka, "--verify", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         timeout=60)
    return run.stdout.decode(), run.returncode


def click(page, selector):
    """A mouse's move to the middle of an element and a click there."""
    r = page.evaluate("(b => b.getBoundingClientRect().toJSON())(document.querySelector(%s))" % json.dumps(selector))
    x, y = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
    page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    for kind in ("mousePressed", "mouseReleased"):
        page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def open_file(page, path):
    """The file chosen in the page's picker, and the page started again."""
    document = page.send("DOM.getDocument")["root"]["nodeId"]
    node = page.send("DOM.querySelector", nodeId=document, selector="#replay-file")["nodeId"]
    check(node, "the page has no file picker for replays")
    page.send("DOM.setFileInputFiles", nodeId=node, files=[path])
    check(page.browser.devtools.wait_event("Page.loadEventFired", 30, session=page.session) is not None,
          "the page did not start again with the file opened")


def drop_file(page, path):
    """The file dragged onto the page and dropped there, and the page started again."""
    data = {"items": [], "files": [path], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        page.send("Input.dispatchDragEvent", type=kind, x=320, y=240, data=data)
    check(page.browser.devtools.wait_event("Page.loadEventFired", 30, session=page.session) is not None,
          "the page did not start again with the file dropped")


def data_folder(browser, url):
    """The page's data folder in IndexedDB, read from a page that runs no game."""
    other = browser.open(url + "page.css")
    files = other.indexed_files()
    other.close()
    return files


def show_bar(page):
    """The bar of replays after a mouse's move over the page."""
    page.send("Input.dispatchMouseEvent", type="mouseMoved", x=320, y=300)
    page.wait_until(5, "!document.getElementById('replays').hidden", "the bar of replays after a mouse's move")


def download(j, page, downloads, button):
    """The file that the bar's button (data-replay) downloads: (name, bytes)."""
    # The folder emptied first: a download of the same name comes again.
    for old in os.listdir(downloads):
        os.remove(os.path.join(downloads, old))
    click(page, "#replays button[data-replay='%s']" % button)
    got = j.wait_for(15, lambda: [n for n in os.listdir(downloads) if not n.endswith(".crdownload")])
    check(got, "the button %s downloaded nothing (%r)" % (button, os.listdir(downloads)))
    path = os.path.join(downloads, got[0])
    j.wait_for(5, lambda: os.path.getsize(path) > 0)
    return got[0], read_bytes(path)


def check_download(j, name, data, kept, student, score, dates):
    """A downloaded replay: the data folder's bytes, named for the date, the
    student (0 to 19) and the score, and the Linux game verifies it to the
    result that the kept replay verifies to, with status 0."""
    check(data == kept, "%s: %d bytes, not the %d bytes of the data folder's replay" % (name, len(data), len(kept)))
    names = {"brelovka-%s-zak-%02d-%d.rpl" % (d, student + 1, score) for d in dates}
    check(name in names, "the download is named %r, not one of %r" % (name, sorted(names)))
    check(" " not in name, "a space in %r" % name)
    path = j.path("downloaded-" + name)
    write_bytes(path, data)
    kept_path = j.path("kept-" + name)
    write_bytes(kept_path, kept)
    lines, status = verified(j, path)
    expected, _ = verified(j, kept_path)
    check((lines, status) == (expected, 0), "--verify %s: %r, status %d; the kept replay's %r"
          % (name, lines, status, expected))
    check(re.search(r"^score %d$" % score, lines, re.M), "--verify %s: %r, not the score %d" % (name, lines, score))
    j.log("%s: %s" % (name, lines.strip().replace("\n", ", ")))


def play_to_the_top(j, browser, url, downloads):
    """A game played in the page into the first place; its replay downloaded
    as the first place's and as the last game's."""
    seeded = {"presetb.sav": bytes([0, 0]), "presetr.sav": bytes([15, 0]),
              "toplist.sav": toplist_bytes((5, -1000000), (6, -1000001), (7, -1000002), (8, -1000003),
                                           (9, -1000004))}
    other = browser.open(url + "page.css")
    other.write_indexed_files(seeded)
    other.close()
    page = browser.open(url)
    page.wait_game()
    page.new_game()
    j.log("the game runs in the page; waiting for its end")
    page.wait_until(90, "(() => { try { return FS.readFile('/brelovka/toplist.sav').some((b, i) => b != %s[i]); }"
                        " catch (e) { return false; } })()" % json.dumps(list(seeded["toplist.sav"])),
                    "the game's end in the top five")
    page.wait_screen(10, "toplist", is_toplist, "the top list is not shown at the end of the game")
    page.wait_until(10, "BrelovkaDataFolder.idle()", "the game's files written through")
    files = page.indexed_files()
    student, _, score, _ = TOPLIST_RECORD.unpack_from(files["toplist.sav"], 0)
    j.log("the game: student %d, score %d" % (student, score))
    show_bar(page)
    dates = {time.strftime("%Y-%m-%d")}
    for button in ("1", "last"):
        name, data = download(j, page, downloads, button)
        dates.add(time.strftime("%Y-%m-%d"))
        check_download(j, name, data, files["replays/last.rpl"], student, score, dates)
    page.close()


def journey(j):
    top_replay = read_bytes(os.path.join(REPLAYS, "top_five.rpl"))
    last_replay = read_bytes(os.path.join(REPLAYS, "new_game.rpl"))
    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url)
    page.wait_game()
    page.wait_until(10, "BrelovkaDataFolder.writes > 0 && BrelovkaDataFolder.idle()", "the first visit's files")
    page.close()
    downloads = j.path("downloads")
    os.makedirs(downloads)
    browser.devtools.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    play_to_the_top(j, browser, url, downloads)

    # A top five whose first place kept a replay of another student's (named by the entry's 16
    # bytes), the third place's replay not kept, and the last game's.
    top_entry = TOPLIST_RECORD.pack(replay_student(top_replay), 0, 38400, 71.25)
    toplist = top_entry + toplist_bytes((6, 9000), (7, 8000), (8, 7000), (9, 6000))
    seeded = {"toplist.sav": toplist, "replays/top-%s.rpl" % top_entry.hex(): top_replay,
              "replays/last.rpl": last_replay}
    other = browser.open(url + "page.css")
    other.write_indexed_files(seeded)
    other.close()

    dates = {time.strftime("%Y-%m-%d")}
    page = browser.open(url)
    page.wait_game()
    page.wait_screen(20, "menu", j.is_main_menu, "no main menu")
    check(page.evaluate("document.getElementById('replays').hidden"), "the bar is shown to a keyboard player")
    show_bar(page)
    bar = page.evaluate("document.getElementById('replays').getBoundingClientRect().toJSON()")
    canvas = page.evaluate("document.getElementById('canvas').getBoundingClientRect().toJSON()")
    check(bar["bottom"] <= canvas["top"] + 0.5, "the bar %r lies over the picture %r" % (bar, canvas))
    page.screenshot("bar")
    texts = page.evaluate("[...document.querySelectorAll('#replays button')].map(b => [b.textContent, b.disabled])")
    j.log("the bar: %r" % texts)
    check(texts[0] == ["Poslední hra", False], "the last game's button: %r" % texts[0])
    check(texts[1] == ["1. místo", False], "the first place's button: %r" % texts[1])
    check(texts[3] == ["3. místo", True], "the third place, with no replay kept, offers one: %r" % texts[3])

    for button, data in (("1", top_replay), ("last", last_replay)):
        name, got = download(j, page, downloads, button)
        dates.add(time.strftime("%Y-%m-%d"))
        kept = j.path("fixture-%s.rpl" % button)
        write_bytes(kept, data)
        score = int(re.search(r"^score (-?\d+)$", verified(j, kept)[0], re.M).group(1))
        check_download(j, name, got, data, replay_student(data), score, dates)
    check(page.evaluate("document.activeElement === document.getElementById('canvas')"),
          "the keyboard's focus left the game")
    page.close()

    # A replay dropped on the page is watched, and changes no file.
    before = data_folder(browser, url)
    page = browser.open(url)
    page.wait_game()
    watched = j.path("opened.rpl")
    write_bytes(watched, read_bytes(os.path.join(REPLAYS, "long_game.rpl")))
    drop_file(page, watched)
    page.wait_game()
    page.wait_screen(20, "watched", is_playfield, "the dropped replay is not watched")
    check(page.error_box() is None, "a box over the watched replay: %r" % (page.error_box(),))
    # The tab started again plays: the file is watched once.
    page.send("Page.reload")
    check(page.browser.devtools.wait_event("Page.loadEventFired", 30, session=page.session) is not None,
          "the page did not load again")
    page.wait_game()
    page.wait_screen(20, "menu-after-watching", j.is_main_menu, "the page started again shows no main menu")
    page.close()
    check(data_folder(browser, url) == before, "watching a dropped replay changed the data folder")

    # A damaged one chosen in the file picker: one box, naming it; the game
    # then ends.
    page = browser.open(url)
    page.wait_game()
    damaged = j.path("kaputt.rpl")
    write_bytes(damaged, top_replay[:-7])
    open_file(page, damaged)
    box = page.wait_until(30, "(() => { const b = document.getElementById('box'); "
                              "return b.open && [b.querySelector('h1').textContent, "
                              "b.querySelector('p').textContent]; })()", "a box for the damaged replay")
    j.log("the box: %r" % box)
    check("kaputt.rpl" in box[1], "the box does not name the file: %r" % box)
    page.screenshot("damaged")
    page.key("Enter")
    page.wait_until(15, "BrelovkaPage.state == 'ended'", "the game's end after the box")
    check(page.error_box() is None, "a second box after the first: %r" % (page.error_box(),))
    page.close()
    check(data_folder(browser, url) == before, "a damaged replay opened changed the data folder")
    browser.close()


run_web("web_replay_files", journey, with_programs=True)
