#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows game under Wine, in a real window (Xvfb with openbox, keys by
xdotool), beside the Linux game, on the renderer SDL picks (Direct3D, as a
player's Windows has it):
  - both reach the main menu, and the client areas are the same pixel for
    pixel (both screenshots are kept in the work folder);
  - the Windows window's size hints (WM_NORMAL_HINTS) are set a few times at
    most in 3 s, on the main menu and during a game;
  - Alt+Enter fills the screen with it and gives the window back;
  - a second copy in the same data folder shows its box, the first copy
    going on;
  - the Windows game, with its data folder under a user name with Czech
    letters (C:/users/Štěpán/brelovka), plays a short game at speed 15 to its
    end, in no more time than the same game on Linux measured in this run;
    the result enters the top five of toplist.sav, and the replay it kept
    verifies with the Linux program;
  - cistomat.exe's window carries its own icon, and it puts the default top
    five back when its button is clicked.
Usage: wine_journey.py WORK LINUX_BRELOVKA WINE_SH PREFIX BRELOVKA_EXE CISTOMAT_EXE
Exits 77 (skipped) without Xvfb, openbox or xdotool."""
import os
import re
import shutil
import struct
import subprocess
import sys
import time

from PIL import Image, ImageChops

CAPTION = "Brelovka vs K7.B"
BOX_CAPTION = "Brelovka"
CISTOMAT = "Cistomat"
# A tick of the Windows game's whole game may take this much longer than one
# of the Linux game's. (Each game has a seed of its own, and so a length of its
# own: their times are compared per tick, the few end steps within them.)
PACE_SLACK = 1.1
# Size hints set in 3 s: a window that is left alone needs none.
MOST_HINT_CHANGES = 3
CZECH_USER = "\u0160t\u011bp\u00e1n"  # Štěpán


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def log(message):
    print(message, flush=True)


def wait_for(seconds, check):
    end = time.time() + seconds
    while True:
        result = check()
        if result or time.time() > end:
            return result
        time.sleep(0.2)


def toplist(entries):
    """Five records: student (u16), 2 bytes of nothing, score (i32), average 0.0."""
    return b"".join(struct.pack("<Hxxid", s, score, 0.0) for s, score in entries)


class Session:
    def __init__(self, work):
        self.work = work
        self.children = []
        self.shots = 0

    def start(self, args, log_name, **kw):
        out = open(os.path.join(self.work, log_name), "wb")
        child = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT, **kw)
        self.children.append(child)
        return child

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.kill()
                child.wait()

    def display(self):
        for tool in ("Xvfb", "openbox", "xdotool", "import"):
            if not shutil.which(tool):
                print(f"SKIP: {tool} is missing")
                sys.exit(77)
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    "-noreset"], "xvfb.log", pass_fds=(write,))
        os.close(write)
        number = os.read(read, 16).decode().strip()
        os.environ["DISPLAY"] = ":" + number
        self.start(["openbox"], "openbox.log")
        up = lambda: b"window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                    capture_output=True).stdout
        if not wait_for(20, up):
            fail("openbox did not come up")

    def window(self, name, seconds=60):
        def find():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"],
                                   capture_output=True, text=True).stdout.split()
            return found[0] if len(found) == 1 else None
        return wait_for(seconds, find)

    def shot(self, window, name):
        self.shots += 1
        path = os.path.join(self.work, f"{self.shots:03d}-{name}.png")
        subprocess.run(["import", "-silent", "-window", window, path], check=False, timeout=20)
        return Image.open(path).convert("RGB") if os.path.exists(path) else None

    def steady(self, window, name, seconds=60):
        """A screenshot that stays the same for a second: the screen is drawn."""
        last = [None]

        def same():
            image = self.shot(window, name)
            if image is not None and last[0] is not None and image.size == last[0].size and \
                    ImageChops.difference(image, last[0]).getbbox() is None:
                return image
            last[0] = image
            time.sleep(0.5)
            return None
        return wait_for(seconds, same)

    def keys(self, window, *keys):
        """Keys pressed as a player presses them, into the window made active."""
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        for key in keys:
            subprocess.run(["xdotool", "key", key], check=True, timeout=10)
            time.sleep(0.3)

    def geometry(self, window):
        """(width, height, x, y) of a window's client area on the screen."""
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        field = lambda label: int((re.search(r"^\s*%s:\s*(-?\d+)" % label, info, re.M) or [0, "-1"])[1])
        return (field("Width"), field("Height"), field("Absolute upper-left X"), field("Absolute upper-left Y"))

    def hint_changes(self, window, seconds=3):
        """How often the window's size hints are set in `seconds`."""
        spy = subprocess.run(["timeout", str(seconds), "xprop", "-id", window, "-spy", "WM_NORMAL_HINTS"],
                             capture_output=True, text=True).stdout
        return spy.count("WM_NORMAL_HINTS") - 1  # the first is the value at the start


def play_to_the_end(session, window, folder, before):
    """Enter (new game), Enter (the student), then the student stands still
    until the 15th miss: the seconds until toplist.sav changes."""
    session.keys(window, "Return", "Return")
    start = time.monotonic()
    changed = lambda: open(os.path.join(folder, "toplist.sav"), "rb").read() != before
    wait_for(120, changed) or fail("toplist.sav did not change within 120 s of the game")
    return time.monotonic() - start


def prepare(folder, before):
    """Speed 15 makes the game short; any result enters the top five `before`."""
    shutil.rmtree(folder, ignore_errors=True)  # an earlier run's
    os.makedirs(folder)
    with open(os.path.join(folder, "presetr.sav"), "wb") as f:
        f.write(struct.pack("<H", 15))
    with open(os.path.join(folder, "toplist.sav"), "wb") as f:
        f.write(before)


def kept_replay(linux, folder):
    """The one replay of the entry the game kept, verified by the Linux
    program: (its path, the lines --verify prints)."""
    replays = os.path.join(folder, "replays")
    kept = sorted(n for n in os.listdir(replays) if n != "last.rpl") if os.path.isdir(replays) else []
    if len(kept) != 1:
        fail(f"the replays folder holds {kept}, not one replay of the entry")
    path = os.path.join(replays, kept[0])
    verified = subprocess.run([linux, "--verify", path], capture_output=True, text=True)
    if verified.returncode != 0:
        fail(f"the replay {path} does not verify: " + verified.stdout + verified.stderr)
    return path, verified.stdout


def committed_icon(name):
    """The program's committed icon of a size (assets/icons/SIZE/NAME.png), or None."""
    icons = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "icons")

    def of_size(size):
        path = os.path.join(icons, str(size), name + ".png")
        return Image.open(path) if os.path.exists(path) else None
    return of_size


def icon_matches(window, picture_of_size):
    """Whether one of the window's _NET_WM_ICON pictures is the program's
    icon of its size (picture_of_size(n): the committed PNG, or None): each
    pixel's alpha and, where it is not clear, colour within 8."""
    out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                         capture_output=True, text=True).stdout
    values = [int(v) for v in re.findall(r"\d+", out.partition("=")[2])]
    while len(values) >= 2:
        w, h = values[0], values[1]
        pixels, values = values[2:2 + w * h], values[2 + w * h:]
        picture = picture_of_size(w) if w == h else None
        if picture is None or len(pixels) != w * h:
            continue
        expected = list(picture.convert("RGBA").getdata())
        near = lambda a, b: abs(a - b) <= 8
        if all(near(v >> 24, e[3]) and (e[3] == 0 or all(near((v >> s) & 255, c) for s, c in zip((16, 8, 0), e)))
               for v, e in zip(pixels, expected)):
            return True
    return False


def ticks(verified):
    return int(re.search(r"^ticks (\d+)$", verified, re.M)[1])


def main():
    work, linux, wine_sh, prefix, exe, cistomat = sys.argv[1:7]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = Session(work)
    try:
        session.display()
        wine = ["bash", wine_sh, prefix]
        before = toplist([(5, -1000000), (6, -1000001), (7, -1000002), (8, -1000003), (9, -1000004)])

        # The Linux game: its main menu, then a whole game, timed.
        linux_dir = os.path.join(work, "linux")
        prepare(linux_dir, before)
        game = session.start([linux, "--data-dir", linux_dir, "--no-demo", "--lang", "cs"], "linux-brelovka.log",
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        window = session.window(CAPTION) or fail("the Linux game's window did not come up")
        linux_menu = session.steady(window, "linux-menu") or fail("the Linux main menu did not settle")
        linux_seconds = play_to_the_end(session, window, linux_dir, before)
        linux_ticks = ticks(kept_replay(linux, linux_dir)[1])
        log(f"Linux: the game of 15 misses at speed 15 in {linux_seconds:.2f} s, "
            f"{linux_ticks} ticks ({linux_ticks / linux_seconds:.1f} a second)")
        game.terminate()
        game.wait(30)

        user = os.path.join(prefix, "drive_c", "users", CZECH_USER)
        folder = os.path.join(user, "brelovka")
        prepare(folder, before)
        data_dir = "C:/users/" + CZECH_USER + "/brelovka"
        game = session.start(wine + [exe, "--data-dir", data_dir, "--no-demo", "--lang", "cs"], "windows-brelovka.log")
        window = session.window(CAPTION, 120) or fail("the Windows game's window did not come up")
        windows_menu = session.steady(window, "windows-menu") or fail("the Windows main menu did not settle")
        if windows_menu.size != linux_menu.size:
            fail(f"the client area is {windows_menu.size} on Windows, {linux_menu.size} on Linux")
        box = ImageChops.difference(windows_menu, linux_menu).getbbox()
        if box is not None:
            differing = sum(1 for p in ImageChops.difference(windows_menu, linux_menu).getdata() if p != (0, 0, 0))
            fail(f"the main menus differ in {differing} pixels, within {box}")
        log(f"main menu: the same {linux_menu.size[0]}x{linux_menu.size[1]} pixels on Windows and Linux")
        hints = session.hint_changes(window)
        log(f"main menu: the size hints set {hints} times in 3 s")
        if hints > MOST_HINT_CHANGES:
            fail(f"the window's size hints were set {hints} times in 3 s on the main menu")

        # Alt+Enter: the whole screen, then the window back where it was.
        place = session.geometry(window)
        session.keys(window, "alt+Return")
        wait_for(10, lambda: session.geometry(window) == (1280, 1024, 0, 0)) or \
            fail(f"Alt+Enter: the window is {session.geometry(window)}, not the whole 1280x1024 screen")
        session.keys(window, "alt+Return")
        wait_for(10, lambda: session.geometry(window) == place) or \
            fail(f"Alt+Enter again: the window is {session.geometry(window)}, not {place} as before")
        session.steady(window, "windows-menu-back") or fail("no steady main menu back in the window")
        log(f"Alt+Enter: the whole screen, then the window back at {place}")

        # A second copy in the same folder: its box, and the first copy goes on.
        second = session.start(wine + [exe, "--data-dir", data_dir, "--no-demo", "--lang", "cs"], "windows-second.log")
        second_box = session.window(BOX_CAPTION, 120) or fail("the second copy shows no box")
        session.shot(second_box, "second-copy-box")
        session.keys(second_box, "Return")
        if wait_for(30, lambda: second.poll() is not None) is None:
            fail("the second copy did not end when its box was closed")
        if game.poll() is not None:
            fail("the first copy ended with the second")
        log(f"a second copy: its box, then it ended ({second.returncode}), the first going on")

        # A whole game, timed, its size hints counted at its start.
        session.keys(window, "Return", "Return")
        start = time.monotonic()
        hints = session.hint_changes(window)
        log(f"a game: the size hints set {hints} times in its first 3 s")
        if hints > MOST_HINT_CHANGES:
            fail(f"the window's size hints were set {hints} times in 3 s of a game")
        changed = lambda: open(os.path.join(folder, "toplist.sav"), "rb").read() != before
        wait_for(120, changed) or fail("toplist.sav did not change within 120 s of the game")
        windows_seconds = time.monotonic() - start
        after = open(os.path.join(folder, "toplist.sav"), "rb").read()
        if len(after) != 80 or after[16:] != before[:64]:
            fail("the game's result did not enter the top five at the top: " + after.hex())
        student, score, average = struct.unpack("<Hxxid", after[:16])
        log(f"top five, entry 1: student {student}, score {score}, average {average}")
        path, verified = kept_replay(linux, folder)
        log("the replay under Linux: " + verified.strip().replace("\n", ", "))
        windows_ticks = ticks(verified)
        ratio = (windows_seconds / windows_ticks) / (linux_seconds / linux_ticks)
        log(f"Windows: the game in {windows_seconds:.2f} s, {windows_ticks} ticks "
            f"({windows_ticks / windows_seconds:.1f} a second); a tick {ratio:.3f} times the Linux game's")
        if ratio > PACE_SLACK:
            fail(f"a tick took {ratio:.3f} times as long on Windows as on Linux")
        session.keys(window, "Escape", "Escape")
        if wait_for(30, lambda: game.poll() is not None) is None or game.returncode != 0:
            fail(f"the Windows game did not end with status 0 after Esc on the main menu ({game.poll()})")

        # Cistomat puts the default top five back.
        tool = session.start(wine + [cistomat, "--data-dir", data_dir], "windows-cistomat.log")
        window = session.window(CISTOMAT, 120) or fail("cistomat's window did not come up")
        time.sleep(1)
        icon_matches(window, committed_icon("cistomat")) or fail("cistomat's window does not carry its own icon")
        log("cistomat.exe: its window carries its own icon")
        subprocess.run(["xdotool", "mousemove", "--window", window, "53", "28", "click", "1"], check=True)
        default = lambda: open(os.path.join(folder, "toplist.sav"), "rb").read()[:8] == bytes.fromhex("11000000a8610000")
        wait_for(10, default) or fail("cistomat did not write the default top five")
        log("cistomat.exe: the default top five written")
        tool.kill()
    finally:
        session.close()
    log("PASS")


if __name__ == "__main__":
    main()
