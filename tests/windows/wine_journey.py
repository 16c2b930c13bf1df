#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows game under Wine, in a real window (Xvfb with openbox, keys by
xdotool), beside the Linux game:
  - both reach the main menu, and the client areas are the same pixel for
    pixel (both screenshots are kept in the work folder);
  - the Windows game, with its data folder under a user name with Czech
    letters (C:/users/Štěpán/brelovka), plays a short game at speed 15 to its
    end; the result enters the top five of toplist.sav, and the replay it kept
    verifies with the Linux program;
  - cistomat.exe puts the default top five back when its button is clicked.
Usage: wine_journey.py WORK LINUX_BRELOVKA WINE_SH PREFIX BRELOVKA_EXE CISTOMAT_EXE
Exits 77 (skipped) without Xvfb, openbox or xdotool."""
import os
import shutil
import struct
import subprocess
import sys
import time

from PIL import Image, ImageChops

CAPTION = "Brelovka vs K7.B"
CISTOMAT = "Cistomat"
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
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        for key in keys:
            subprocess.run(["xdotool", "key", "--window", window, key], check=True, timeout=10)
            time.sleep(0.3)


def main():
    work, linux, wine_sh, prefix, exe, cistomat = sys.argv[1:7]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    session = Session(work)
    try:
        session.display()
        wine = ["bash", wine_sh, prefix]

        # The main menu of both, side by side.
        linux_dir = os.path.join(work, "linux")
        os.makedirs(linux_dir)
        game = session.start([linux, "--data-dir", linux_dir, "--no-demo", "--lang", "cs"], "linux-brelovka.log",
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        window = session.window(CAPTION) or fail("the Linux game's window did not come up")
        linux_menu = session.steady(window, "linux-menu") or fail("the Linux main menu did not settle")
        game.terminate()
        game.wait(30)

        user = os.path.join(prefix, "drive_c", "users", CZECH_USER)
        folder = os.path.join(user, "brelovka")
        shutil.rmtree(folder, ignore_errors=True)  # an earlier run's
        os.makedirs(folder)
        # Speed 15 makes the game short; any result enters this top five.
        with open(os.path.join(folder, "presetr.sav"), "wb") as f:
            f.write(struct.pack("<H", 15))
        before = toplist([(5, -1000000), (6, -1000001), (7, -1000002), (8, -1000003), (9, -1000004)])
        with open(os.path.join(folder, "toplist.sav"), "wb") as f:
            f.write(before)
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

        # A whole game: Enter (new game), Enter (the student), then the student
        # stands still until the 15th miss.
        session.keys(window, "Return", "Return")
        changed = lambda: open(os.path.join(folder, "toplist.sav"), "rb").read() != before
        wait_for(120, changed) or fail("toplist.sav did not change within 120 s of the game")
        after = open(os.path.join(folder, "toplist.sav"), "rb").read()
        if len(after) != 80 or after[16:] != before[:64]:
            fail("the game's result did not enter the top five at the top: " + after.hex())
        student, score, average = struct.unpack("<Hxxid", after[:16])
        log(f"top five, entry 1: student {student}, score {score}, average {average}")
        replays = os.path.join(folder, "replays")
        kept = sorted(n for n in os.listdir(replays) if n != "last.rpl") if os.path.isdir(replays) else []
        if len(kept) != 1:
            fail(f"the replays folder holds {kept}, not one replay of the entry")
        verified = subprocess.run([linux, "--verify", os.path.join(replays, kept[0])], capture_output=True, text=True)
        log("the replay under Linux: " + verified.stdout.strip())
        if verified.returncode != 0:
            fail("the Windows game's replay does not verify: " + verified.stdout + verified.stderr)
        session.keys(window, "Escape", "Escape")
        if wait_for(30, lambda: game.poll() is not None) is None or game.returncode != 0:
            fail(f"the Windows game did not end with status 0 after Esc on the main menu ({game.poll()})")

        # Cistomat puts the default top five back.
        tool = session.start(wine + [cistomat, "--data-dir", data_dir], "windows-cistomat.log")
        window = session.window(CISTOMAT, 120) or fail("cistomat's window did not come up")
        time.sleep(1)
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
