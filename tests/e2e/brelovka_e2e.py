# SPDX-License-Identifier: GPL-3.0-or-later
"""The library of the end-to-end journeys: the real brelovka and cistomat in a
real X window (Xvfb with openbox), driven by xdotool, judged by what the
screen shows (grabbed and checked with Pillow) and by the files they leave
behind (struct).

The same game in a page is driven in headless Chromium over the DevTools
protocol (python3-websocket), the site (the folder that a web server serves)
a parameter as the programs are: `run_web` runs such a journey, whose
`start_site`, `start_browser` and `Browser.open` give a `Page` to press keys
in, look at (the canvas's pixels) and read IndexedDB from.

A journey is a function of a Journey, run by `run`:

    def journey(j):
        j.start_display()
        ...
    run("launch_menu", journey)

`run` reads the two programs from the command line, makes the journey's
temporary folder (with a fresh HOME in it) and cleans up. Everything that the
journey starts (X server, window manager, game, cistomat) runs in its own
process group under `timeout`, so nothing outlives the journey, even when the
journey itself is killed. A failure is an exception: the folder (screenshots,
logs, the game's files) is kept and its path printed; E2E_KEEP=1 keeps it after
a pass too.

The command line of a program under test is made in one place,
`Journey.command`: E2E_WRAPPER (words, such as "wine64") goes in front of it.

Coordinates of screen checks are pixels of the game's 640 x 480 client area.
"""

import base64
import datetime
import hashlib
import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback

try:
    from PIL import Image, ImageChops, ImageDraw, ImageGrab
except ImportError:
    print("SKIP: no Pillow for %s (Debian's python3-pil)" % sys.executable, file=sys.stderr)
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

GAME_CAPTION = "Brelovka vs K7.B"
GAME_BOX_CAPTION = "Brelovka"
CISTOMAT_CAPTION = "Cistomat"

# No process that a journey starts lives longer than this many seconds.
LIFETIME = int(os.environ.get("E2E_LIFETIME", "150"))
# Colour difference per channel that still counts as the same: the game draws
# in 16-bit colour (a little over 8 of 255).
TOLERANCE = 8
# A channel above this is not black (16 % of 255).
DARK = 40


class Failure(Exception):
    """The journey failed; the message says what was not as it should be."""


def check(condition, message):
    """Fails the journey with the message unless the condition holds."""
    if not condition:
        raise Failure(message)


class Skip(Exception):
    """The journey cannot run here (CTest's skip code 77)."""


def white(r, g, b):
    return r >= 170 and g >= 170 and b >= 170


def yellow(r, g, b):
    return r >= 170 and g >= 170 and b <= 90


# ---------------------------------------------------------------- files

def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(bytes(data))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def hex_bytes(path):
    """A file's bytes in hex, separated by single spaces (for messages)."""
    try:
        return read_bytes(path).hex(" ")
    except OSError as e:
        return str(e)


def file_size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return None


# A top-list record: student (2 bytes), 2 reserved, score (4, signed),
# average (8-byte double), all little-endian.
TOPLIST_RECORD = struct.Struct("<HHid")


def catalogue_text(path, msgid):
    """The translation of msgid in a .po file (single-line entries)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'^msgid "%s"\nmsgstr "(.*)"$' % re.escape(msgid), text, re.M)
    if not m:
        raise Failure("%s has no msgid %r" % (path, msgid))
    return m.group(1)


def toplist_bytes(*entries):
    """The bytes of a top list of (student, score) records, average 0.0."""
    return b"".join(TOPLIST_RECORD.pack(s, 0, score, 0.0) for s, score in entries)


def write_toplist(path, *entries):
    write_bytes(path, toplist_bytes(*entries))


def toplist_entries(path):
    """The records of a top-list file: (student, reserved, score, average)."""
    data = read_bytes(path)
    return [TOPLIST_RECORD.unpack_from(data, o) for o in range(0, len(data) - 15, 16)]


def le_int(path, offset, size):
    """A little-endian integer of a file: 2 bytes unsigned, 4 signed."""
    fmt = {2: "<H", 4: "<i"}[size]
    return struct.unpack_from(fmt, read_bytes(path), offset)[0]


def folder_state(folder):
    """Every file of a folder with its checksum, links as links."""
    state = {}
    for base, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(base, name)
            rel = os.path.relpath(path, folder)
            if os.path.islink(path):
                state[rel] = "-> " + os.readlink(path)
            elif os.path.isfile(path):
                state[rel] = hashlib.md5(read_bytes(path)).hexdigest()
            else:
                state[rel] = "folder"
    return state


def prepare_folder(folder):
    """A player's data folder with the sound switched off (keeps the journeys
    fast; the greeting would hold the game). The game fills in the rest at its
    start and never overwrites what a journey put there."""
    os.makedirs(folder, exist_ok=True)
    write_bytes(os.path.join(folder, "presetb.sav"), [0, 0])


# ---------------------------------------------------------------- images

def load_picture(path):
    return Image.open(path).convert("RGB")


def channel_max(img):
    r, g, b = img.convert("RGB").split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b)


def crop(img, box):
    """box: (width, height, x, y), as ImageMagick's WxH+X+Y."""
    w, h, x, y = box
    return img.crop((x, y, x + w, y + h))


def diff_count(a, b, box=None, leave_out=()):
    """The pixels of images a and b (same size) that differ by more than the
    tolerance in some channel, within box (width, height, x, y), leaving out
    the rectangles (x0, y0, x1, y1) (inclusive corners, in the box's
    coordinates)."""
    a, b = a.convert("RGB"), b.convert("RGB")
    if box:
        a, b = crop(a, box), crop(b, box)
    if a.size != b.size:
        raise Failure("images of %s and %s pixels compared" % (a.size, b.size))
    diff = channel_max(ImageChops.difference(a, b)).point(lambda v: 255 if v > TOLERANCE else 0)
    if leave_out:
        draw = ImageDraw.Draw(diff)
        for r in leave_out:
            draw.rectangle(r, fill=0)
    return diff.histogram()[255]


def same_pixels(a, b):
    """Whether two pictures have the same size and the same pixels."""
    a, b = a.convert("RGB"), b.convert("RGB")
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


def count_colour(img, box, cond):
    """The pixels within box (width, height, x, y) whose colour satisfies cond(r, g, b)."""
    return sum(1 for p in crop(img.convert("RGB"), box).getdata() if cond(*p))


def pixel(img, x, y):
    return img.convert("RGB").getpixel((x, y))


def non_black_fraction(img):
    hist = channel_max(img).histogram()
    return sum(hist[DARK + 1:]) / (img.width * img.height)


def lit_columns(img, y0, y1):
    """For each column, whether rows y0..y1 hold a pixel that is not black."""
    strip = channel_max(img.crop((0, y0, img.width, y1 + 1))).point(lambda v: 255 if v > DARK else 0)
    data, w = strip.getdata(), strip.width
    return [any(data[y * w + x] for y in range(strip.height)) for x in range(w)]


def longest_run_of_columns(img, y0, y1):
    """The longest run of lit columns in rows y0..y1: (first, last), or None."""
    best, start, span = 0, None, None
    for x, on in enumerate(lit_columns(img, y0, y1)):
        if not on:
            start = None
            continue
        if start is None:
            start = x
        if x - start + 1 > best:
            best, span = x - start + 1, (start, x)
    return span


def column_extent(img, y0, y1):
    """The lit columns in rows y0..y1: (min, max), or None."""
    xs = [x for x, on in enumerate(lit_columns(img, y0, y1)) if on]
    return (xs[0], xs[-1]) if xs else None


def downscaled(img, k):
    """Every k-th pixel of a picture shown at k times its size."""
    return img.resize((img.width // k, img.height // k), Image.NEAREST)


def unscaled(img, width=640, height=480):
    """A full-screen screenshot brought back to 640 x 480: the game scales its
    picture by the smaller factor to the screen, letterboxed and centred;
    sampling that area back gives the picture again."""
    s = min(img.width / width, img.height / height)
    vw, vh = int(width * s + 0.5), int(height * s + 0.5)
    x, y = (img.width - vw) // 2, (img.height - vh) // 2
    return img.crop((x, y, x + vw, y + vh)).resize((width, height), Image.NEAREST)


def sharp_at(img, k):
    """Every pixel of a picture at k times its size is one of k x k equal
    pixels: the picture is scaled by whole pixels."""
    whole = img.crop((0, 0, img.width // k * k, img.height // k * k))
    back = downscaled(whole, k).resize(whole.size, Image.NEAREST)
    return diff_count(whole, back) <= 20


# ---------------------------------------------------------------- the journey

# ---------------------------------------------------------------- the browser

# Chromium's switches for a browser that a test drives: nothing of its own
# going on beside the page (no first-run dialogs, updates, sync or background
# traffic), no GPU, headless.
CHROMIUM_SWITCHES = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync"]


class DevTools:
    """One connection to Chromium's DevTools protocol: commands answered in
    turn, the events that came meanwhile kept for `wait_event`."""

    def __init__(self, url):
        import websocket  # Debian's python3-websocket
        self.websocket = websocket
        self.ws = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def _receive(self, limit):
        self.ws.settimeout(max(limit, 0.01))
        try:
            return json.loads(self.ws.recv())
        except self.websocket.WebSocketTimeoutException:
            return None

    def send(self, method, session=None, limit=30, **params):
        """A command; its result, or a Failure with the browser's error."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        end = time.monotonic() + limit
        while time.monotonic() < end:
            got = self._receive(end - time.monotonic())
            if got is None:
                continue
            if got.get("id") == self.next_id:
                if "error" in got:
                    raise Failure("%s: %s" % (method, got["error"].get("message")))
                return got.get("result", {})
            if "method" in got:
                self.events.append(got)
        raise Failure("%s: no answer in %d s" % (method, limit))

    def wait_event(self, method, limit, session=None, pred=lambda params: True):
        """The parameters of the first event `method` (of the session) that
        pred takes, waiting up to `limit` seconds; None if none came."""
        end = time.monotonic() + limit
        while True:
            for e in self.events:
                if e["method"] == method and (session is None or e.get("sessionId") == session) \
                        and pred(e.get("params", {})):
                    self.events.remove(e)
                    return e.get("params", {})
            left = end - time.monotonic()
            if left <= 0:
                return None
            got = self._receive(left)
            if got is not None and "method" in got:
                self.events.append(got)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


class Browser:
    """Headless Chromium with a profile of the journey's (IndexedDB and the
    rest live there, so a browser started again on it finds them)."""

    def __init__(self, journey, program, devtools):
        self.journey, self.program, self.devtools = journey, program, devtools
        self.pages = []

    def open(self, url, language="cs", width=640, height=480):
        """A new tab (a window of its own) at `url`, its browser languages
        `language`, its page `width` x `height` CSS pixels at one device
        pixel each."""
        target = self.devtools.send("Target.createTarget", url="about:blank", newWindow=True)["targetId"]
        session = self.devtools.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, target, session)
        for domain in ("Page", "Runtime"):
            page.send(domain + ".enable")
        page.send("Network.setUserAgentOverride", userAgent=self.user_agent(), acceptLanguage=language)
        page.resize(width, height)
        page.send("Page.navigate", url=url)
        if self.devtools.wait_event("Page.loadEventFired", 30, session=session) is None:
            raise Failure("%s did not load in 30 s" % url)
        self.pages.append(page)
        self.journey.log("page %s (%s, %dx%d)" % (url, language, width, height))
        return page

    def user_agent(self):
        if not hasattr(self, "_user_agent"):
            self._user_agent = self.devtools.send("Browser.getVersion")["userAgent"]
        return self._user_agent

    def close(self):
        """Closes the browser as a player does (it writes what it holds), or
        ends it when it does not."""
        try:
            self.devtools.send("Browser.close", limit=10)
        except Exception:
            pass
        self.devtools.close()
        try:
            self.program.popen.wait(15)
        except subprocess.TimeoutExpired:
            pass
        self.program.stop()


class Page:
    """One tab of the browser, driven through its session."""

    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def send(self, method, limit=30, **params):
        return self.browser.devtools.send(method, session=self.session, limit=limit, **params)

    def resize(self, width, height):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=False)

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page (JSON values)."""
        got = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in got:
            d = got["exceptionDetails"]
            raise Failure("in the page: %s: %s" % (expression[:80], d.get("exception", {}).get("description", d.get("text"))))
        return got.get("result", {}).get("value")

    def wait_until(self, limit, expression, what):
        """Waits up to `limit` seconds for a JavaScript expression to be true;
        fails the journey with `what` if it never is."""
        end = time.monotonic() + limit
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() >= end:
                raise Failure("%s: not seen in %d s (%s)" % (what, limit, expression))
            time.sleep(0.05)

    def wait_screen(self, limit, name, pred, message):
        """Screenshots until pred holds for one, for up to `limit` seconds;
        fails the journey with the message if it never does."""
        end = time.monotonic() + limit
        while True:
            shot = self.screenshot(name)
            if pred(shot):
                self.browser.journey.log("page screen %s: ok (%s)" % (name, os.path.basename(shot.filename)))
                return shot
            if time.monotonic() >= end:
                raise Failure("%s (last %s)" % (message, os.path.basename(shot.filename)))
            time.sleep(0.1)

    def wait_game(self, limit=30):
        """Waits until the game runs in the page and has presented a frame
        (the page's own signal); fails if the page says it failed."""
        self.wait_until(limit, "BrelovkaPage.frames > 0 || BrelovkaPage.state == 'failed'", "the game's first frame")
        check(self.state() == "running", "the page is %s, not running: %s" %
              (self.state(), self.evaluate("document.getElementById('notice').textContent")))

    def new_game(self):
        """From the main menu, Enter and Enter: a new game of the student
        chosen first, up to its playfield."""
        j = self.browser.journey
        self.wait_screen(20, "menu", j.is_main_menu, "no main menu")
        self.key("Enter")
        self.wait_screen(10, "student-choice", j.is_student_choice, "Enter on the main menu: no student choice")
        self.key("Enter")
        self.wait_screen(10, "playfield", is_playfield, "Enter on the student choice: no playfield")

    def state(self):
        """The page's state: loading, running, ended or failed."""
        return self.evaluate("document.documentElement.dataset.brelovka || ''")

    def key(self, key, holding=None):
        """A key press and release as the keyboard makes them, `key` a
        KeyboardEvent.key value; with `holding` ("Alt", "Control", "Shift")
        that key is pressed before it and let go after, as a player's chord."""
        modifiers = 0
        if holding:
            self._key_event("keyDown", holding, 0)
            modifiers = MODIFIERS[holding]
        self._key_event("keyDown", key, modifiers)
        self._key_event("keyUp", key, modifiers)
        if holding:
            self._key_event("keyUp", holding, 0)

    def _key_event(self, kind, key, modifiers):
        code, vk = KEYS[key]
        event = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk,
                     modifiers=modifiers)
        if kind == "keyDown" and len(key) == 1:
            event["text"] = key
        self.send("Input.dispatchKeyEvent", **event)

    def click(self, selector):
        """A left click of the mouse at the middle of the page's element
        `selector`, as a player's."""
        x, y = self.evaluate("""(() => { const r = document.querySelector(%s).getBoundingClientRect();
                                 return [r.left + r.width / 2, r.top + r.height / 2]; })()""" % json.dumps(selector))
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def screenshot(self, name):
        """What the page shows, kept numbered in the journey's folder."""
        data = self.send("Page.captureScreenshot", format="png")["data"]
        j = self.browser.journey
        j.shots += 1
        path = j.path("%03d-%s.png" % (j.shots, name))
        write_bytes(path, base64.b64decode(data))
        img = Image.open(path).convert("RGB")
        img.filename = path
        return img

    def indexed_files(self, database="/brelovka"):
        """The files of the data folder as IndexedDB holds them: {name: bytes}
        of every file below the folder (emscripten's IDBFS keeps one record a
        path, a file's bytes in its `contents`)."""
        got = self.evaluate("""new Promise((ok, fail) => {
          const open = indexedDB.open(%s);
          open.onerror = () => fail(String(open.error));
          open.onsuccess = () => {
            const db = open.result, files = {};
            if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); ok(files); return; }
            const cursor = db.transaction("FILE_DATA").objectStore("FILE_DATA").openCursor();
            cursor.onerror = () => fail(String(cursor.error));
            cursor.onsuccess = () => {
              const c = cursor.result;
              if (!c) { db.close(); ok(files); return; }
              const v = c.value;
              if (v.contents) files[c.key] = btoa(Array.from(new Uint8Array(v.contents),
                                                              b => String.fromCharCode(b)).join(""));
              c.continue();
            };
          };
        })""" % json.dumps(database), await_promise=True)
        prefix = database.rstrip("/") + "/"
        return {k[len(prefix):]: base64.b64decode(v) for k, v in got.items() if k.startswith(prefix)}

    def error_box(self):
        """The error box shown in the page, (caption, text, button), or None."""
        return self.evaluate("""(() => {
          const box = document.getElementById("box");
          if (!box || !box.open) return null;
          return [box.querySelector("h1").textContent, box.querySelector("p").textContent,
                  box.querySelector("button").textContent];
        })()""")

    def write_indexed_files(self, files, database="/brelovka"):
        """Puts files {name: bytes} into the data folder as IndexedDB holds it
        (as an earlier visit left them), in the layout of emscripten's IDBFS:
        one record a path, the bytes in `contents`, a regular file's mode; a
        record of a folder's mode for each folder a name has. The database
        must be there already (a visit made it)."""
        records = {database.rstrip("/") + "/" + name: base64.b64encode(bytes(data)).decode()
                   for name, data in files.items()}
        folders = sorted({database.rstrip("/") + "/" + os.path.dirname(name) for name in files if "/" in name})
        self.evaluate("""new Promise((ok, fail) => {
          const open = indexedDB.open(%s);
          open.onerror = () => fail(String(open.error));
          open.onsuccess = () => {
            const db = open.result;
            const t = db.transaction("FILE_DATA", "readwrite");
            const store = t.objectStore("FILE_DATA");
            for (const path of %s) store.put({timestamp: new Date(), mode: 0o40755}, path);
            for (const [path, data] of Object.entries(%s)) {
              const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
              store.put({timestamp: new Date(), mode: 0o100644, contents: bytes}, path);
            }
            t.oncomplete = () => { db.close(); ok(true); };
            t.onerror = () => fail(String(t.error));
          };
        })""" % (json.dumps(database), json.dumps(folders), json.dumps(records)), await_promise=True)

    def close(self):
        """Closes the tab, as a player does."""
        self.browser.devtools.send("Target.closeTarget", targetId=self.target)
        self.browser.pages.remove(self)


# KeyboardEvent.key: (KeyboardEvent.code, Windows key code).
KEYS = {
    "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38), "ArrowRight": ("ArrowRight", 39),
    "ArrowDown": ("ArrowDown", 40), "Enter": ("Enter", 13), "Escape": ("Escape", 27), " ": ("Space", 32),
    "Tab": ("Tab", 9), "PageDown": ("PageDown", 34), "End": ("End", 35),
    "Alt": ("AltLeft", 18), "Control": ("ControlLeft", 17), "Shift": ("ShiftLeft", 16),
}
# The modifier bits of the DevTools protocol's key events.
MODIFIERS = {"Alt": 1, "Control": 2, "Shift": 8}
KEYS.update({c: ("Key" + c.upper(), ord(c.upper())) for c in "abcdefghijklmnopqrstuvwxyz"})


class Program:
    """A program started in its own process group under `timeout`."""

    def __init__(self, name, popen, log_path):
        self.name, self.popen, self.log_path = name, popen, log_path

    def alive(self):
        return self.popen.poll() is None

    def log_text(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()
        except (OSError, TypeError):
            return ""

    def program_pid(self):
        """The program itself, the child of `timeout`."""
        try:
            with open("/proc/%d/task/%d/children" % (self.popen.pid, self.popen.pid)) as f:
                kids = f.read().split()
        except OSError:
            return None
        return int(kids[0]) if kids else None

    def stop(self):
        """TERM to the group, then KILL after 3 s."""
        if self.popen.returncode is not None:
            return
        try:
            os.killpg(self.popen.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.popen.wait(3)
        except subprocess.TimeoutExpired:
            pass
        try:
            os.killpg(self.popen.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.popen.wait()


class Journey:
    """One journey: its folder and environment, the programs it started, its
    X display, and the looks and keys at the game's window."""

    def __init__(self, name, brelovka, cistomat, site=None):
        self.name = name
        self.brelovka = brelovka and os.path.realpath(brelovka)
        self.cistomat = cistomat and os.path.realpath(cistomat)
        for p in (self.brelovka, self.cistomat):
            if p is not None and not os.access(p, os.X_OK):
                raise Failure("no program at %s" % p)
        self.site = site and os.path.realpath(site)
        if self.site is not None and not os.path.isfile(os.path.join(self.site, "index.html")):
            raise Failure("no site at %s (no index.html)" % self.site)
        self.tmp = tempfile.mkdtemp(prefix="brelovka-e2e-%s." % name,
                                    dir=os.environ.get("TMPDIR", "/tmp"))
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(self.home)
        self.env = dict(os.environ)
        self.env["SDL_AUDIODRIVER"] = "dummy"
        for v in ("SDL_VIDEODRIVER", "XDG_DATA_HOME", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "DISPLAY"):
            self.env.pop(v, None)
        # The C locale in UTF-8: the game in Czech, as it always was. A
        # journey in another language sets one, or game_args ["--lang", "en"].
        self.env["LANG"] = "C.UTF-8"
        # The programs' default data folder is a fresh one inside the folder.
        self.env["HOME"] = self.home
        self.programs = []
        self.xvfb = self.openbox = None
        self.screen = None
        self.game = self.cistomat_program = None
        self.game_win = self.cistomat_win = None
        self.game_args = []       # more arguments for the game, such as --lang en
        self.language = None      # the language of the menu pictures shown; None: Czech
        self.menu_pictures = os.environ.get("MENU_PICTURES", os.path.join(ROOT, "assets", "images"))
        self.shots = 0
        self.immutable = []
        self._pictures = {}
        self.log("test %s in %s" % (name, self.tmp))

    # ------------------------------------------------------------ basics

    def log(self, text):
        line = "%s %s" % (datetime.datetime.now().strftime("%H:%M:%S.%f")[:12], text)
        print(line, file=sys.stderr, flush=True)
        with open(os.path.join(self.tmp, "test.log"), "a") as f:
            f.write(line + "\n")

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def wait_for(self, limit, pred, every=0.1):
        """Tries pred every `every` seconds for up to `limit` seconds; returns
        its last value (truthy when it held)."""
        end = time.monotonic() + limit
        while True:
            got = pred()
            if got or time.monotonic() >= end:
                return got
            time.sleep(every)

    def cleanup(self):
        for p in reversed(self.programs):
            p.stop()
        for f in self.immutable:
            subprocess.run(["chattr", "-i", f], stderr=subprocess.DEVNULL)

    # ------------------------------------------------------------ processes

    def command(self, program, args):
        """The command line of a program under test: E2E_WRAPPER in front,
        and for a sanitized build the library of E2E_KEEP_LIBRARIES preloaded
        (tests/e2e/KeepLibraries.cpp), after the sanitizer's own runtime."""
        wrapper = os.environ.get("E2E_WRAPPER", "").split()
        keep = os.environ.get("E2E_KEEP_LIBRARIES")
        if keep:
            asan = os.environ.get("ASAN_OPTIONS", "")
            wrapper = ["env", "LD_PRELOAD=" + keep,
                       "ASAN_OPTIONS=" + (asan + ":" if asan else "") + "verify_asan_link_order=0"] + wrapper
        return wrapper + [program] + list(args)

    def start_group(self, name, argv, log_path=None, env=None, cwd="/", **kw):
        """Starts argv in its own process group (`timeout` makes one), bounded
        by LIFETIME, from the root folder."""
        out = open(log_path, "ab") if log_path else subprocess.DEVNULL
        try:
            popen = subprocess.Popen(["timeout", "-k", "5", str(LIFETIME)] + argv, cwd=cwd,
                                     env=env if env is not None else self.env,
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, **kw)
        finally:
            if log_path:
                out.close()
        p = Program(name, popen, log_path)
        self.programs.append(p)
        return p

    def new_log(self, stem):
        n = 1
        while os.path.exists(self.path("%s-%d.log" % (stem, n))):
            n += 1
        return self.path("%s-%d.log" % (stem, n))

    # ------------------------------------------------------------ X server

    def start_display(self, width=1280, height=1024):
        """Xvfb on a free display (it picks the number itself and tells it
        once it accepts clients), then openbox, ready once it has announced
        itself. The server never resets itself. Should openbox not come up,
        it is started again, up to three times."""
        missing = [t for t in ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop") if not shutil.which(t)]
        if missing:
            raise Skip("not installed: %s" % " ".join(missing))
        rfd, wfd = os.pipe()
        self.xvfb = self.start_group(
            "Xvfb", ["Xvfb", "-displayfd", str(wfd), "-screen", "0", "%dx%dx24" % (width, height),
                     "-nolisten", "tcp", "-noreset"], self.path("xvfb.log"), pass_fds=(wfd,))
        os.close(wfd)
        with os.fdopen(rfd) as r:
            number = r.readline().strip() if select.select([r], [], [], 20)[0] else ""
        if not number:
            raise Failure("Xvfb did not start: %s" % self.xvfb.log_text())
        self.env["DISPLAY"] = ":" + number
        self.screen = (width, height)
        self.log("Xvfb on :%s" % number)
        config = self.path("openbox-config")
        os.makedirs(config, exist_ok=True)
        for attempt in (1, 2, 3):
            self.openbox = self.start_group("openbox", ["openbox"], self.path("openbox.log"),
                                            env=dict(self.env, XDG_CONFIG_HOME=config))
            if self.wait_for(10, self.wm_is_up):
                return
            self.log("openbox did not come up (try %d)" % attempt)
            self.openbox.stop()
        raise Failure("openbox did not start: %s" % self.openbox.log_text())

    def stop_display(self):
        for p in (self.openbox, self.xvfb):
            if p:
                p.stop()
        self.openbox = self.xvfb = None
        self.env.pop("DISPLAY", None)

    def x(self, *argv, timeout=10):
        """Runs an X tool on the journey's display; returns its stdout, or
        None when it failed."""
        try:
            r = subprocess.run(list(argv), env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        return r.stdout.decode(errors="replace") if r.returncode == 0 else None

    def wm_is_up(self):
        return "window id" in (self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK") or "")

    def windows_named(self, name):
        """The ids of the mapped windows whose title is exactly name. (xwininfo,
        because xdotool does not see the UTF-8 titles of SDL's message boxes.)"""
        tree = self.x("xwininfo", "-root", "-tree") or ""
        ids = []
        needle = ' "%s": ' % name
        for line in tree.splitlines():
            words = line.split()
            if words and words[0].startswith("0x") and needle in line + " ":
                info = self.x("xwininfo", "-id", words[0]) or ""
                if "Map State: IsViewable" in info:
                    ids.append(words[0])
        return ids

    def window_count(self, name):
        return len(self.windows_named(name))

    def wait_window(self, name, limit=20):
        """Waits for exactly one window titled name, the same one at two looks
        in a row, and returns its id. (SDL may replace its first window by a
        new one while it sets up the renderer.)"""
        seen = [None]

        def same_one_twice():
            ids = self.windows_named(name)
            if len(ids) != 1:
                seen[0] = None
                return None
            if ids[0] == seen[0]:
                return ids[0]
            seen[0] = ids[0]
            return None

        win = self.wait_for(limit, same_one_twice)
        if not win:
            raise Failure("no window titled '%s' (windows: %s)" % (name, self.windows_named(name)))
        return win

    def window_gone(self, name):
        return self.window_count(name) == 0

    def window_geometry(self, win):
        """(width, height, x, y) of a window's client area, x and y on the screen."""
        info = self.x("xwininfo", "-id", win) or ""

        def field(label):
            m = re.search(r"^\s*%s:\s*(-?\d+)" % re.escape(label), info, re.M)
            return int(m.group(1)) if m else None

        return (field("Width"), field("Height"), field("Absolute upper-left X"), field("Absolute upper-left Y"))

    def window_name(self, win):
        return (self.x("xdotool", "getwindowname", win) or "").rstrip("\n")

    def frame_extents(self, win):
        """The window manager's frame around a window: (left, right, top,
        bottom), or None while it has none."""
        out = self.x("xprop", "-id", win, "_NET_FRAME_EXTENTS") or ""
        m = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else None

    def has_frame(self, win):
        """A frame with a caption bar: all four extents known, the top one not 0."""
        f = self.frame_extents(win)
        return f is not None and f[2] > 0

    def has_focus(self, win):
        out = self.x("xdotool", "getactivewindow")
        return out is not None and out.strip() and int(out) == int(win, 16)

    def focus(self, win):
        """Gives a window the keyboard focus and waits until it has it."""
        for _ in range(5):
            if self.x("xdotool", "windowactivate", "--sync", win, timeout=5) is None:
                self.x("xdotool", "windowfocus", "--sync", win, timeout=5)
            if self.wait_for(2, lambda: self.has_focus(win)):
                return
        raise Failure("window %s does not take the focus" % win)

    def press(self, *keys):
        """Presses keys (xdotool names) in the game window, one after the other."""
        if not self.has_focus(self.game_win):
            self.focus(self.game_win)
        self.log("keys: %s" % " ".join(keys))
        if self.x("xdotool", "key", "--delay", "60", *keys, timeout=20) is None:
            raise Failure("xdotool key %s failed" % " ".join(keys))

    def key_down(self, key):
        self.x("xdotool", "keydown", key, timeout=5)

    def key_up(self, key):
        self.x("xdotool", "keyup", key, timeout=5)

    def hold(self, key, seconds):
        """Holds a key down for some seconds in the game window."""
        if not self.has_focus(self.game_win):
            self.focus(self.game_win)
        self.log("hold %s for %s s" % (key, seconds))
        self.key_down(key)
        time.sleep(seconds)
        self.key_up(key)

    def click_in(self, win, x, y):
        """Clicks at (x, y) of a window's client area."""
        self.log("click at (%d, %d) in %s" % (x, y, win))
        if self.x("xdotool", "mousemove", "--window", win, str(x), str(y), "click", "1", timeout=5) is None:
            raise Failure("xdotool click failed")

    # ------------------------------------------------------------ screenshots

    def grab(self, win):
        """What the screen shows of a window's client area (the part on the
        screen), or of the whole screen for "root"; None if there is no such
        window."""
        box = None
        if win != "root":
            w, h, x, y = self.window_geometry(win)
            if w is None:
                return None
            box = (max(x, 0), max(y, 0), min(x + w, self.screen[0]), min(y + h, self.screen[1]))
        return ImageGrab.grab(bbox=box, xdisplay=self.env["DISPLAY"]).convert("RGB")

    def shot(self, name, win=None):
        """A screenshot of the game window's client area (or of another window,
        or of "root"), kept numbered in the folder; returns the image."""
        win = win or self.game_win
        img = self.grab(win)
        if img is None:
            raise Failure("no screenshot of %s: no such window" % win)
        self.shots += 1
        img.filename = self.path("%03d-%s.png" % (self.shots, name))
        img.save(img.filename, compress_level=1)
        return img

    def wait_screen(self, limit, name, pred):
        """Takes screenshots until pred holds for one, for up to limit seconds.
        Returns that screenshot, or None."""
        end = time.monotonic() + limit
        while True:
            shot = self.shot(name)
            if pred(shot):
                self.log("screen %s: ok (%s)" % (name, os.path.basename(shot.filename)))
                return shot
            if time.monotonic() >= end:
                break
            time.sleep(0.2)
        self.log("screen %s: not seen (last %s)" % (name, os.path.basename(shot.filename)))
        return None

    def expect_screen(self, limit, name, pred, message):
        """wait_screen, failing the journey with the message if pred never held."""
        shot = self.wait_screen(limit, name, pred)
        if shot is None:
            raise Failure(message)
        return shot

    # ------------------------------------------------------------ the programs

    def start(self, program, args, extra_env=None):
        """Starts brelovka or cistomat (self.brelovka, self.cistomat) with
        the arguments, from the root folder, with the environment changed
        (a value None removes the variable); its output goes to a log."""
        env = dict(self.env)
        for k, v in (extra_env or {}).items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = v
        name = os.path.basename(program)
        return self.start_group(name, self.command(program, args), self.new_log(name), env=env)

    def start_game(self, folder, extra_env=None):
        """Starts the game with data folder `folder` (--data-dir; None: no
        option) and game_args. Does not wait for the window."""
        self.game_win = None
        self.log("starting brelovka with data folder %s" % folder)
        args = (["--data-dir", folder] if folder else []) + self.game_args
        self.game = self.start(self.brelovka, args, extra_env)
        return self.game

    def wait_game_window(self):
        """Waits for the game's window and gives it the focus."""
        self.game_win = self.wait_window(GAME_CAPTION, 30)
        self.log("game window %s" % self.game_win)
        self.focus(self.game_win)

    def start_game_to_menu(self, folder, **kw):
        """Starts the game and waits until its main menu is shown."""
        self.start_game(folder, **kw)
        self.wait_game_window()
        return self.expect_screen(20, "menu", self.is_main_menu, "the main menu did not come up")

    def desktop_main_menu(self):
        """The Linux game's main menu, its hint painted, in a prepared folder
        (windowed, sound off): what the page's picture is held against."""
        self.start_display()
        folder = self.path("player")
        prepare_folder(folder)
        self.start_game_to_menu(folder)
        menu = self.expect_screen(10, "desktop-menu", self.main_menu_hint_painted, "the desktop's menu has no hint")
        self.game.stop()
        return menu

    def start_game_that_enters_at_the_top(self):
        """A new game at speed 15 in a fresh folder whose top list any result
        enters first, started up to its playfield: (folder, the top list's
        path, its bytes before the game)."""
        folder = self.path("player")
        prepare_folder(folder)
        write_bytes(os.path.join(folder, "presetr.sav"), [15, 0])
        toplist = os.path.join(folder, "toplist.sav")
        write_toplist(toplist, (5, -1000000), (6, -1000001), (7, -1000002), (8, -1000003), (9, -1000004))
        before = read_bytes(toplist)
        self.start_game_to_menu(folder)
        self.press("Return")
        self.expect_screen(10, "student-choice", self.is_student_choice, "no student choice")
        self.press("Return")
        self.expect_screen(10, "playfield", is_playfield, "no playfield")
        return folder, toplist, before

    def start_cistomat(self, folder, extra_env=None):
        """Starts cistomat with data folder `folder` and waits for its window."""
        self.log("starting cistomat with data folder %s" % folder)
        self.cistomat_program = self.start(self.cistomat, ["--data-dir", folder], extra_env)
        self.cistomat_win = self.wait_window(CISTOMAT_CAPTION, 30)
        self.log("cistomat window %s" % self.cistomat_win)
        return self.cistomat_program

    def only_library_leaks(self, log):
        """In a sanitized build, LeakSanitizer may report at exit memory that a
        graphics library allocated and that was unloaded before the report.
        Such a report, with no frame in our own sources and no other sanitizer
        error, is the libraries' business, not the program's."""
        return ("ERROR: LeakSanitizer: detected memory leaks" in log
                and "ERROR: AddressSanitizer" not in log and "runtime error:" not in log
                and ROOT + "/" not in log)

    def wait_exit(self, program, limit=15, status=0):
        """Waits up to limit seconds for a program to end with the status."""
        if not self.wait_for(limit, lambda: not program.alive()):
            raise Failure("%s did not end" % program.name)
        got = program.popen.returncode
        if got != status and self.only_library_leaks(program.log_text()):
            self.log("note: status %d from LeakSanitizer, for leaks inside libraries only (see %s)"
                     % (got, os.path.basename(program.log_path)))
            got = status
        if got != status:
            raise Failure("%s ended with status %d, not %d" % (program.name, got, status))
        self.log("%s ended with status %d" % (program.name, status))

    def wait_game_exit(self, limit=15):
        self.wait_exit(self.game, limit)
        self.game_win = None

    def close_error_box(self, caption, limit=15):
        """Waits for an error box titled caption and closes it with Return;
        returns its id."""
        box = self.wait_window(caption, limit)
        self.log("error box '%s' (%s)" % (caption, box))
        self.shot("error-box", "root")
        # A box that has only just been mapped may not take keys yet (seen
        # under the sanitizers): Return again, up to three times.
        for attempt in (1, 2, 3):
            self.focus(box)
            self.x("xdotool", "key", "Return", timeout=5)
            if self.wait_for(4, lambda: self.window_gone(caption)):
                return box
            self.log("the error box '%s' is still there after Return %d" % (caption, attempt))
        raise Failure("the error box '%s' did not close" % caption)

    def one_start_error_then_black_menu(self):
        """After a failure at start-up: exactly one error box, which Return
        closes; then the game goes on with a black main menu (no menu picture
        was loaded) that still answers keys: Space shows the top list and Esc
        comes back."""
        self.close_error_box(GAME_BOX_CAPTION, 20)
        self.wait_game_window()
        time.sleep(1.5)  # a second box would come up right after the first
        check(self.window_count(GAME_BOX_CAPTION) == 0, "a second error box came up")
        check(self.game.alive(), "the game ended after the error box")
        self.expect_screen(10, "black-menu", is_black, "the main menu is not black without its pictures")
        self.press("space")
        self.expect_screen(10, "toplist", is_toplist, "Space did not show the top list")
        self.press("Escape")
        self.expect_screen(10, "black-menu-again", is_black,
                           "Esc on the top list did not go back to the black main menu")
        check(self.window_count(GAME_BOX_CAPTION) == 0, "an error box came up on the way")

    def make_read_only(self, path):
        """Makes a file one that the game may not open for writing: the
        immutable flag for root (who may write any file otherwise), no write
        permission for anyone else. Cleared at the end, pass or fail."""
        if os.getuid() == 0:
            with open(self.path("chattr.log"), "ab") as log:
                if subprocess.run(["chattr", "+i", path], stdout=log, stderr=log).returncode != 0:
                    return False
            self.immutable.append(path)
        else:
            os.chmod(path, os.stat(path).st_mode & ~0o222)
        try:
            open(path, "ab").close()
            return False
        except OSError:
            return True

    def make_writable(self, path):
        if os.getuid() == 0:
            subprocess.run(["chattr", "-i", path], check=True)
        else:
            os.chmod(path, os.stat(path).st_mode | 0o200)

    # ------------------------------------------------------------ the screens

    def picture(self, name, folder=None):
        """A menu picture that the game shows: the installed (or source
        tree's) ones, or for another language the source tree's of it."""
        if folder is None:
            folder = (os.path.join(ROOT, "assets", "images", self.language) if self.language
                      else self.menu_pictures)
        path = os.path.join(folder, name)
        if path not in self._pictures:
            self._pictures[path] = load_picture(path)
        return self._pictures[path]

    def shows_picture(self, img, name, *leave_out, folder=None):
        """A menu screen is its picture, apart from the given rectangles
        (cursor bar, texts, ticks): at most 1 % of the rest may differ."""
        picture = self.picture(name, folder)
        return img.size == picture.size and diff_count(img, picture, None, leave_out) <= 3000

    def is_main_menu(self, img):
        """menu.bmp, the cursor bar on some entry, the hint at (40, 300)."""
        return self.shows_picture(img, "menu.bmp", (120, 60, 419, 295), (36, 296, 330, 321))

    def main_menu_cursor_on(self, img, entry):
        """The cursor bar is drawn on main-menu entry 1 to 7."""
        y = 68 + (entry - 1) * 32
        return diff_count(img, self.picture("menu.bmp"), (300, 28, 120, y)) >= 200

    def main_menu_hint_painted(self, img):
        """The hint "Pro TOP 5 stiskni mezerník" at (40, 300): dark pixels
        that the picture does not have there."""
        dark = lambda r, g, b: r + g + b < 240
        box = (230, 18, 40, 300)
        return count_colour(img, box, dark) - count_colour(self.picture("menu.bmp"), box, dark) >= 40

    def is_student_choice(self, img):
        return self.shows_picture(img, "new.bmp", (120, 330, 419, 395), (40, 250, 113, 359),
                                  (170, 200, 243, 309), (285, 190, 358, 299), (400, 200, 473, 309),
                                  (550, 250, 623, 359))

    def is_options(self, img):
        return self.shows_picture(img, "options.bmp", (120, 140, 419, 285), (550, 145, 579, 174),
                                  (550, 181, 579, 210), (545, 215, 639, 255))

    def is_author(self, img, folder=None):
        return self.shows_picture(img, "autor.bmp", folder=folder)

    # ------------------------------------------------------------ the student

    def student_at_rest(self, name):
        """The student once it stands still (two screenshots in a row agree):
        (span, screenshot). A falling grade that passes the bottom rows changes
        the span between two screenshots; the student alone does not."""
        prev = None
        for _ in range(15):
            img = self.shot(name)
            cur = student_columns(img)
            if cur and cur == prev:
                return cur, img
            prev = cur
            time.sleep(0.15)
        raise Failure("cannot find the student at rest in the bottom rows")

    def move_student(self, key, seconds):
        """Holds an arrow key; returns the student's centre before and after."""
        (x0, x1), before = self.student_at_rest("before-" + key)
        self.hold(key, seconds)
        (y0, y1), after = self.student_at_rest("after-" + key)
        check(diff_count(before, after, (640, 50, 0, 430)) > 100, "holding %s changed nothing in the bottom rows" % key)
        return (x0 + x1) // 2, (y0 + y1) // 2

    def rocket_rises(self):
        """With the student standing still, screenshots taken while Up is held
        show new pixels in the student's middle columns, above the student. The
        grade falls in the teacher's columns, so a try with the teacher near
        those columns proves nothing and is repeated once the rocket has gone."""
        for attempt in range(1, 9):
            (x0, x1), a = self.student_at_rest("rocket-before")
            c = (x0 + x1) // 2
            left, right = max(c - 8, 0), min(c + 20, 639)
            near = lambda img: near_columns(column_extent(img, 20, 34), c - 40, c + 50)
            teacher_near = near(a)
            if not self.has_focus(self.game_win):
                self.focus(self.game_win)
            self.key_down("Up")
            try:
                for _ in range(12):
                    if teacher_near:
                        break
                    time.sleep(0.1)
                    b = self.shot("rocket-while-up")
                    if near(b):
                        teacher_near = True
                        break
                    n = diff_count(a, b, (right - left + 1, 353, left, 20))
                    if n >= 40:
                        self.log("rocket: %d new pixels in columns %d-%d above the student" % (n, left, right))
                        return True
            finally:
                self.key_up("Up")
            if not teacher_near:
                return False
            self.log("rocket try %d: the teacher is above the student, trying again" % attempt)
            time.sleep(2.5)
        raise Failure("the teacher stood above the student in every try")

    # ------------------------------------------------------------ the window

    def windowed_with_frame(self, w, h):
        """The game's window is a window: client area w x h, a frame with a
        caption bar, and the game's caption. Waits up to 10 s."""
        check(self.wait_for(10, lambda: self.window_geometry(self.game_win)[:2] == (w, h)),
              "the window is %s, not %d x %d" % (self.window_geometry(self.game_win), w, h))
        check(self.wait_for(10, lambda: self.has_frame(self.game_win)),
              "the window has no frame: _NET_FRAME_EXTENTS %s" % (self.frame_extents(self.game_win),))
        name = self.window_name(self.game_win)
        check(name == GAME_CAPTION, "the caption is '%s'" % name)
        self.log("window %d x %d with frame %s" % (w, h, self.frame_extents(self.game_win)))

    def covers_screen_of(self, w, h):
        return self.window_geometry(self.game_win) == (w, h, 0, 0)

    def game_window_painted(self):
        """The game's window once it shows a picture: SDL may make the window
        anew when its renderer first comes up, so the first window seen may
        go. Sets game_win."""
        ids = self.windows_named(GAME_CAPTION)
        if len(ids) != 1:
            return False
        img = self.grab(ids[0])
        if img is None or non_black_fraction(img) <= 0.1:
            return False
        self.game_win = ids[0]
        return True

    # ------------------------------------------------------------ the browser

    def start_site(self, subpath="hry/brelovka"):
        """Serves the site from a sub-path of a plain static server on this
        machine (Python's http.server: no special headers); returns its address."""
        root = self.path("www")
        os.makedirs(os.path.dirname(os.path.join(root, subpath)), exist_ok=True)
        os.symlink(self.site, os.path.join(root, subpath))
        log = self.new_log("http")
        self.start_group("http.server", [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                         "--directory", root, "0"], log_path=log)
        port = self.wait_for(10, lambda: re.search(r"port (\d+)", open(log).read()))
        if not port:
            raise Failure("the web server did not start: %s" % open(log).read())
        url = "http://127.0.0.1:%s/%s/" % (port.group(1), subpath)
        self.log("site %s at %s" % (self.site, url))
        return url


    def start_browser(self):
        """Headless Chromium (found on PATH) on the journey's own profile; a
        journey that starts it again gets the same profile. Skips the journey
        when Chromium cannot start here."""
        chromium = shutil.which("chromium")
        if chromium is None:
            raise Skip("no chromium on PATH (Debian's chromium)")
        profile = self.path("browser-profile")
        os.makedirs(profile, exist_ok=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)
        argv = [chromium] + CHROMIUM_SWITCHES + ["--user-data-dir=" + profile, "--remote-debugging-port=0",
                                                "about:blank"]
        if os.geteuid() == 0:
            argv.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        log = self.new_log("chromium")
        program = self.start_group("chromium", argv, log_path=log)
        lines = self.wait_for(30, lambda: os.path.exists(port_file) and open(port_file).read().split() or
                              not program.alive())
        if not isinstance(lines, list) or len(lines) < 2:
            program.stop()
            raise Skip("Chromium cannot start here: %s" % program.log_text().strip()[-400:])
        try:
            devtools = DevTools("ws://127.0.0.1:%s%s" % (lines[0], lines[1]))
        except ImportError:
            program.stop()
            raise Failure("no websocket module for %s (Debian's python3-websocket)" % sys.executable)
        return Browser(self, program, devtools)


# ---------------------------------------------------------------- screens that need no picture

def is_playfield(img):
    """The playfield: black, with the white and yellow texts of the panel."""
    return (count_colour(img, (250, 100, 220, 160), white) >= 100
            and count_colour(img, (200, 36, 220, 280), yellow) >= 50
            and non_black_fraction(img) < 0.4)


def is_toplist(img):
    """The top list: black, yellow headings and hint, white ranks (yellow in
    the row of a game just ended)."""
    light = lambda r, g, b: r >= 170 and g >= 170
    return (count_colour(img, (190, 20, 440, 50), yellow) >= 30
            and count_colour(img, (190, 18, 450, 430), yellow) >= 30
            and count_colour(img, (10, 18, 9, 100), light) >= 5
            and count_colour(img, (10, 18, 9, 380), light) >= 5
            and non_black_fraction(img) < 0.5)


def is_black(img):
    return non_black_fraction(img) < 0.001


def screens_differ(a, b, pixels=20):
    return diff_count(a, b) > pixels


def student_columns(img):
    """The student on the playfield: the longest run of lit columns in the
    bottom rows, (first, last)."""
    return longest_run_of_columns(img, 440, 479)


def near_columns(extent, lo, hi):
    """Whether the extent (min, max) (maybe None) reaches into columns lo..hi."""
    return extent is not None and extent[1] >= lo and extent[0] <= hi


# ---------------------------------------------------------------- running

def run_web(name, journey, with_programs=False):
    """Runs a journey of the game in the browser: `script SITE [more]`, SITE
    the folder of the site (index.html and the rest); with_programs, `script
    SITE BRELOVKA CISTOMAT [more]`, to hold the page against the desktop's
    game."""
    need = 4 if with_programs else 2
    if len(sys.argv) < need:
        print("usage: %s site%s" % (sys.argv[0], " brelovka cistomat" if with_programs else ""), file=sys.stderr)
        sys.exit(2)
    programs = tuple(sys.argv[2:4]) if with_programs else (None, None)
    run(name, journey, programs=programs, site=sys.argv[1], more=sys.argv[need:])


def run(name, journey, extra_args=0, programs=None, site=None, more=None):
    """Runs a journey: `script BRELOVKA CISTOMAT [more]`, or with the two
    programs given as (brelovka, cistomat) `script [more]`; the exit status is
    0 for a pass, 77 for a skip, 1 for a failure."""
    if programs is None:
        if len(sys.argv) < 3 + extra_args:
            print("usage: %s brelovka cistomat%s" % (sys.argv[0], " ..." if extra_args else ""), file=sys.stderr)
            sys.exit(2)
        programs, more = sys.argv[1:3], sys.argv[3:]
    elif more is None:
        more = sys.argv[1:]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        j = Journey(name, *programs, site=site)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        sys.exit(1)
    status = 1
    try:
        journey(j, *more)
        j.log("PASS: %s" % name)
        status = 0
    except Skip as e:
        j.log("SKIP: %s" % e)
        status = 77
    except Failure as e:
        j.log("FAIL: %s" % e)
    except SystemExit:
        j.log("terminated")
        status = 143
    except KeyboardInterrupt:
        j.log("interrupted")
        status = 130
    except Exception as e:
        j.log("FAIL: %s" % "".join(traceback.format_exception(e)).rstrip())
    finally:
        if status not in (0, 77) and j.xvfb and j.xvfb.alive():
            j.grab("root").save(j.path("last-screen.png"))
        j.cleanup()
    if status not in (0, 77):
        print("e2e test %s failed; screenshots, logs and files kept in %s" % (name, j.tmp), file=sys.stderr)
    elif os.environ.get("E2E_KEEP", "0") == "1":
        print("e2e test %s ended with status %d; its folder is kept in %s" % (name, status, j.tmp), file=sys.stderr)
    else:
        shutil.rmtree(j.tmp, ignore_errors=True)
    sys.exit(status)
