#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page on a touch screen: no buttons for a keyboard player; the first
touch (a tap on the picture, which does nothing to the game) brings them,
beside the picture and never over it, each a <button> with its key in
data-key, and the bar of replays above it; fingers on them start a game, hold the student's moves and fire,
two at once (move and fire).
Usage: web_touch.py site brelovka cistomat"""

from brelovka_e2e import *

# The page: the picture 640 x 480 at one pixel a pixel between the two
# columns of buttons (11rem each).
WIDTH, HEIGHT = 640 + 2 * 176, 480
KEYS_SHOWN = ["Escape", "Enter", "ArrowLeft", "ArrowRight", "Enter", " ", "ArrowUp"]


def picture(page, name):
    """The game's picture alone, as a 640 x 480 screenshot."""
    r = page.evaluate("(r => [r.x, r.y, r.width, r.height])(document.getElementById('canvas').getBoundingClientRect())")
    check(r[2:] == [640, 480], "the picture is %r, not 640 x 480 at one pixel a pixel" % r)
    data = page.send("Page.captureScreenshot", format="png",
                     clip=dict(x=r[0], y=r[1], width=640, height=480, scale=1))["data"]
    j = page.browser.journey
    j.shots += 1
    path = j.path("%03d-%s.png" % (j.shots, name))
    write_bytes(path, base64.b64decode(data))
    img = Image.open(path).convert("RGB")
    img.filename = path
    return img


def wait_picture(page, limit, name, pred, message):
    end = time.monotonic() + limit
    while True:
        shot = picture(page, name)
        if pred(shot):
            return shot
        check(time.monotonic() < end, "%s (last %s)" % (message, os.path.basename(shot.filename)))
        time.sleep(0.1)


class Fingers:
    """Fingers on the page's touch screen, each on a point until lifted."""

    def __init__(self, page):
        self.page, self.down, self.next_id = page, {}, 1

    def button(self, key, alt=False):
        """The middle of the button of `key` (data-key)."""
        selector = '.touch-keys button[data-key="%s"]%s' % (key, "[data-alt]" if alt else ":not([data-alt])")
        r = self.page.evaluate("(b => b && (r => [r.x + r.width / 2, r.y + r.height / 2])"
                               "(b.getBoundingClientRect()))(document.querySelector(%s))" % json.dumps(selector))
        check(r, "no button %s" % selector)
        return r

    def _send(self, kind):
        points = [dict(x=x, y=y, id=i, radiusX=8, radiusY=8, force=1) for i, (x, y) in self.down.items()]
        self.page.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def put(self, x, y):
        finger = self.next_id
        self.next_id += 1
        self.down[finger] = (x, y)
        self._send("touchStart")
        return finger

    def lift(self, finger):
        del self.down[finger]
        self._send("touchEnd")

    def tap(self, x, y):
        self.lift(self.put(x, y))


def student_at_rest(page, name):
    prev = None
    for _ in range(20):
        img = picture(page, name)
        cur = student_columns(img)
        if cur and cur == prev:
            return cur, img
        prev = cur
        time.sleep(0.15)
    raise Failure("cannot find the student at rest in the bottom rows")


def middle(span):
    return (span[0] + span[1]) // 2


def journey(j):
    url = j.start_site()
    browser = j.start_browser()
    page = browser.open(url, width=WIDTH, height=HEIGHT)
    page.wait_game()
    menu = wait_picture(page, 20, "menu", j.is_main_menu, "no main menu in the page")
    shown = "[...document.querySelectorAll('.touch-keys')].map(g => getComputedStyle(g).display != 'none')"
    check(page.evaluate(shown) == [False, False], "a keyboard player's page shows the touch buttons")

    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    fingers = Fingers(page)
    # A tap on the picture: the buttons come, the game goes on as it was.
    fingers.tap(176 + 320, 240)
    page.wait_until(5, "[...document.querySelectorAll('.touch-keys')].every(g => getComputedStyle(g).display != 'none')",
                    "the touch buttons after a touch")
    # The bar of replays comes with the touch too (a tablet has no mouse to
    # bring it), above the picture: the page grows by the bar's 2.25rem, so
    # that the picture stays at one pixel a pixel.
    check(page.evaluate("!document.getElementById('replays').hidden"), "no bar of replays after a touch")
    page.resize(WIDTH, HEIGHT + 36)
    time.sleep(0.5)  # time for the tap to do something, if it did
    check(same_pixels(picture(page, "menu-tapped"), menu), "a tap on the picture changed the main menu")
    keys = page.evaluate("[...document.querySelectorAll('.touch-keys button')].map(b => "
                         "[b.tagName, b.dataset.key, b.getBoundingClientRect().toJSON()])")
    check([k[1] for k in keys] == KEYS_SHOWN, "the buttons' keys: %r" % [k[1] for k in keys])
    canvas = page.evaluate("document.getElementById('canvas').getBoundingClientRect().toJSON()")
    for tag, key, r in keys:
        check(tag == "BUTTON", "%r is a %s" % (key, tag))
        check(r["width"] >= 48 and r["height"] >= 48, "the button of %r is %dx%d, too small for a finger"
              % (key, r["width"], r["height"]))
        over = not (r["right"] <= canvas["left"] or r["left"] >= canvas["right"]
                    or r["bottom"] <= canvas["top"] or r["top"] >= canvas["bottom"])
        check(not over, "the button of %r lies over the picture: %r, the picture %r" % (key, r, canvas))
    bar = page.evaluate("document.getElementById('replays').getBoundingClientRect().toJSON()")
    check(bar["bottom"] <= canvas["top"], "the bar of replays %r lies over the picture %r" % (bar, canvas))
    page.screenshot("touch-buttons")

    fingers.tap(*fingers.button("Enter"))
    wait_picture(page, 10, "students", j.is_student_choice, "Enter's button: no student choice")
    fingers.tap(*fingers.button("Enter"))
    wait_picture(page, 10, "playfield", is_playfield, "Enter's button again: no playfield")

    # Held: the student walks for as long as the finger stays. A game's
    # student starts anywhere, maybe at a wall: the way with more room
    # first, and the other one back over it.
    start, _ = student_at_rest(page, "start")
    ways = [("ArrowLeft", -1), ("ArrowRight", 1)]
    if middle(start) < 320:
        ways.reverse()
    for key, way in ways:
        before, _ = student_at_rest(page, "before-" + key)
        finger = fingers.put(*fingers.button(key))
        time.sleep(0.6)
        fingers.lift(finger)
        after, _ = student_at_rest(page, "after-" + key)
        j.log("%s held: the student from %d to %d" % (key, middle(before), middle(after)))
        check((middle(after) - middle(before)) * way > 30, "%s held moved the student from %d to %d"
              % (key, middle(before), middle(after)))

    # Two fingers: left held, and fire meanwhile; the student goes on
    # walking, and a rocket rises above it.
    for attempt in range(1, 6):
        before, quiet = student_at_rest(page, "two-before")
        walk = fingers.put(*fingers.button("ArrowLeft"))
        time.sleep(0.2)
        fire = fingers.put(*fingers.button("ArrowUp"))
        rose = 0
        for _ in range(8):
            shot = picture(page, "two-fingers")
            at = student_columns(shot) or before
            left, right = max(middle(at) - 30, 0), min(middle(at) + 30, 639)
            rose = max(rose, diff_count(quiet, shot, (right - left + 1, 353, left, 60)))
            time.sleep(0.05)
        fingers.lift(fire)
        time.sleep(0.3)
        fingers.lift(walk)
        after, _ = student_at_rest(page, "two-after")
        j.log("two fingers: the student from %d to %d, %d new pixels above it" % (middle(before), middle(after), rose))
        check(middle(after) < middle(before) - 30 or middle(before) < 80,
              "with fire held too, left did not move the student (%d to %d)" % (middle(before), middle(after)))
        if rose >= 40:
            break
        check(attempt < 5, "fire held beside left fired no rocket")
    browser.close()


run_web("web_touch", journey, with_programs=True)
