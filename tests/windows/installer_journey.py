#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows installer (dist/windows/make.sh makes it) under Wine:
  - its window carries the game's icon;
  - it installs silently (/S) for the user alone, into
    %LOCALAPPDATA%/Programs/Brelovka;
  - --help of the installed game names its data folder: %APPDATA%\\brelovka,
    and the folder beside the program once portable.txt is there, with
    backslashes;
  - the installed game starts in a window (Xvfb with openbox) to its main
    menu and fills in its data folder under %APPDATA%;
  - it registers .rpl for the user (HKCU\\Software\\Classes), opened with
    brelovka.exe --replay FILE: the registered command, run as Windows' shell
    runs it on a double click, shows the replay in the game's window. (Wine 8
    leaves the user's classes out of its shell's file types, so its `start`
    cannot open the file itself.);
  - the uninstaller (/S) removes the program and the registration, and keeps
    the saves.
Usage: installer_journey.py WORK WINE_SH PREFIX SETUP_EXE
Exits 77 (skipped) without Xvfb, openbox or xdotool."""
import glob
import os
import shlex
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_journey import CAPTION, Session, committed_icon, fail, icon_matches, log, wait_for  # noqa: E402


REPLAY_KEYS = ("HKCU\\Software\\Classes\\.rpl", "HKCU\\Software\\Classes\\Brelovka.Replay")


def registry_default(wine, key):
    """The default value of a key of the prefix's registry (Windows' reg.exe),
    or None when there is no such key."""
    out = subprocess.run(wine + ["reg", "query", key, "/ve"], capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        return None
    lines = [line.split("REG_SZ", 1)[1].strip() for line in out.stdout.splitlines() if "REG_SZ" in line]
    return lines[0] if lines else ""


def main():
    work, wine_sh, prefix, setup = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    session = Session(work)
    wine = ["bash", wine_sh, prefix]
    try:
        session.display()
        shown = session.start(wine + [setup], "setup-window.log")
        found = wait_for(120, lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Setup"],
                                                      capture_output=True, text=True).stdout.split())
        found or fail("the installer shows no window")
        icon_matches(found[0], committed_icon("brelovka")) or fail("the installer's window does not carry the game's icon")
        shown.kill()
        shown.wait()
        log("the installer's window carries the game's icon")
        subprocess.run(wine + [setup, "/S"], check=True, timeout=300)
        users = os.path.join(prefix, "drive_c", "users")
        found = glob.glob(os.path.join(users, "*", "AppData", "Local", "Programs", "Brelovka", "brelovka.exe"))
        if len(found) != 1:
            fail("the installer put no brelovka.exe under %LOCALAPPDATA%/Programs/Brelovka")
        program = found[0]
        installed = os.path.dirname(program)
        user = installed.split(os.sep)[-5]
        for name in ("cistomat.exe", "uninstall.exe", "SDL2.dll", "share/brelovka/fonts/DejaVuSans.ttf"):
            if not os.path.exists(os.path.join(installed, name)):
                fail(f"the installed game has no {name}")
        log(f"installed into C:/users/{user}/AppData/Local/Programs/Brelovka")
        # Started by its Windows path, as from the Start menu.
        program = f"C:/users/{user}/AppData/Local/Programs/Brelovka/brelovka.exe"

        def data_folder_line():
            # In English whatever language the prefix has.
            text = subprocess.run(wine + [program, "--lang", "en", "--help"], capture_output=True, text=True, timeout=120).stdout
            lines = [line.strip() for line in text.splitlines() if line.startswith("Data folder: ")]
            return lines[0][len("Data folder: "):] if lines else ""
        # As Windows writes paths: with backslashes.
        roaming = f"C:\\users\\{user}\\AppData\\Roaming\\brelovka"
        if data_folder_line().lower() != roaming.lower():
            fail(f"--help names the data folder {data_folder_line()!r}, not {roaming}")
        marker = os.path.join(installed, "portable.txt")
        open(marker, "w").close()
        beside = f"C:\\users\\{user}\\AppData\\Local\\Programs\\Brelovka"
        if data_folder_line().lower() != beside.lower():
            fail(f"with portable.txt --help names {data_folder_line()!r}, not the program's folder {beside}")
        os.remove(marker)
        log("--help: the data folder under %APPDATA%, beside the program once portable.txt is there")

        # .rpl: the game's file type, opened with --replay.
        if registry_default(wine, REPLAY_KEYS[0]) != "Brelovka.Replay":
            fail(f".rpl is {registry_default(wine, REPLAY_KEYS[0])!r} in the registry, not Brelovka.Replay")
        command = registry_default(wine, REPLAY_KEYS[1] + "\\shell\\open\\command")
        expected = f'"C:\\users\\{user}\\AppData\\Local\\Programs\\Brelovka\\brelovka.exe" --replay "%1"'
        if (command or "").lower() != expected.lower():
            fail(f"a replay opens with {command!r}, not {expected}")
        replay = os.path.join(prefix, "drive_c", "users", user, "Documents", "top five.rpl")
        os.makedirs(os.path.dirname(replay), exist_ok=True)
        shutil.copyfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "replays", "top_five.rpl"), replay)
        as_shell_runs_it = shlex.split(command.replace("%1", f"C:\\users\\{user}\\Documents\\top five.rpl"))
        opened = session.start(wine + as_shell_runs_it, "opened-replay.log")
        window = session.window(CAPTION, 120) or fail("a replay opened through the shell shows no game window")
        session.steady(window, "opened-replay", 30)
        session.keys(window, "Escape")
        wait_for(30, lambda: opened.poll() is not None) or fail("the watched replay's game did not end on Esc")
        log(f".rpl registered: a replay opened with {command} is watched in the game's window")

        game = session.start(wine + [program, "--no-demo"], "installed-brelovka.log")
        window = session.window(CAPTION, 120) or fail("the installed game's window did not come up")
        session.steady(window, "installed-menu") or fail("the installed game's main menu did not settle")
        saves = os.path.join(users, user, "AppData", "Roaming", "brelovka")
        for name in ("presetb.sav", "presetr.sav", "toplist.sav"):
            if not os.path.isfile(os.path.join(saves, name)):
                fail(f"the installed game did not fill in {name} under %APPDATA%/brelovka")
        session.keys(window, "Escape")
        wait_for(30, lambda: game.poll() is not None) or fail("the installed game did not end on Esc")
        log("the installed game started to its main menu, its files under %APPDATA%/brelovka")

        # The uninstaller runs on from a copy of itself: wait for the program to go.
        subprocess.run(wine + [os.path.join(installed, "uninstall.exe"), "/S"], timeout=300)
        gone = lambda: not os.path.exists(found[0])
        wait_for(120, gone) or fail("the uninstaller left brelovka.exe")
        for name in ("presetb.sav", "presetr.sav", "toplist.sav"):
            if not os.path.isfile(os.path.join(saves, name)):
                fail(f"the uninstaller removed the save {name}")
        for key in REPLAY_KEYS:
            if registry_default(wine, key) is not None:
                fail(f"the uninstaller left {key}")
        log("uninstalled: the program and .rpl's registration gone, the saves kept")
    finally:
        session.close()
    log("PASS")


if __name__ == "__main__":
    main()
