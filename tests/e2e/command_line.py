# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line of both programs, as a table: --help, --version, a wrong
option, no display and a display that refuses, each with its exit status and
what it prints where. None of these opens a window or touches a file: the rows
run with no display at all (but the last few), and HOME stays empty. With no
locale the texts are Czech, under an English one or --lang en English; a
verified replay's lines and the record files' errors are the same in both.
Usage: command_line.py brelovka cistomat VERSION"""
import os
import subprocess

from brelovka_e2e import HERE, check, run


def journey(j, version):
    for v in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        j.env.pop(v, None)
    # A display number that nothing serves.
    free = 90
    while os.path.exists("/tmp/.X11-unix/X%d" % free) or os.path.exists("/tmp/.X%d-lock" % free):
        free += 1

    tmp, home, brelovka = j.tmp, j.home, j.brelovka
    replays = os.path.realpath(os.path.join(HERE, "..", "replays"))
    en = "LANG=en_US.UTF-8"
    keys = "Klávesy:\n  nahoru, dolů    pohyb kurzoru v menu"
    keys_en = "Keys:\n  Up, Down     move the cursor in the menus"
    buttons = "Tlačítka:\n  Zuvez!!!!  zapíše výchozí nejlepší pětku"
    default_folder = "Datová složka: %s/.local/share/brelovka" % home
    usage = "Použití: brelovka [--data-dir SLOŽKA]"
    usage_en = "Usage: brelovka [--data-dir DIR]"
    bad = "brelovka: neznámá volba '--bogus'\n" + usage
    bad_en = "brelovka: unknown option '--bogus'\n" + usage_en

    # One row: program, environment (VAR=value ...; -VAR unsets), arguments,
    # status, text that stdout holds ("" for empty), text that stderr holds
    # ("" for empty), how many lines stderr has (None for any).
    rows = [
        ("brelovka", "", "--help", 0, usage, "", 0),
        ("brelovka", "", "--help", 0, keys, "", 0),
        ("brelovka", "", "--help", 0, default_folder + "\n", "", 0),
        ("brelovka", "", "-h", 0, usage, "", 0),
        ("brelovka", "", "--help --data-dir /srv/brelovka", 0, "Datová složka: /srv/brelovka\n", "", 0),
        ("brelovka", "", "--data-dir=rel/dir --help", 0, "Datová složka: %s/rel/dir\n" % tmp, "", 0),
        ("brelovka", "XDG_DATA_HOME=/xdg", "--help", 0, "Datová složka: /xdg/brelovka\n", "", 0),
        ("brelovka", "XDG_DATA_HOME=relative/xdg", "--help", 0, default_folder + "\n", "", 0),
        ("brelovka", "-HOME", "--help", 0,
         "Datová složka: žádná: Proměnná HOME není nastavená, a tak chybí složka pro soubory hry", "", 0),
        ("brelovka", "-HOME " + en, "--help", 0, "Data folder: none: HOME is not set", "", 0),
        ("brelovka", "", "--version", 0, "brelovka %s\n" % version, "", 0),
        ("brelovka", en, "--version", 0, "brelovka %s\n" % version, "", 0),
        ("brelovka", "", "--version --bogus", 2, "", bad, None),
        ("brelovka", "", "--bogus", 2, "", bad, 5),
        ("brelovka", "", "--bogus", 2, "", "\nVíce řekne 'brelovka --help'.\n", 5),
        ("brelovka", en, "--bogus", 2, "", bad_en, 5),
        ("brelovka", en, "--bogus", 2, "", "\nTry 'brelovka --help' for more.\n", 5),
        ("brelovka", "", "--lang en --bogus", 2, "", bad_en, 5),
        ("brelovka", en, "--bogus --lang cs", 2, "", bad_en, 5),
        ("brelovka", "", "--data-dir", 2, "", "brelovka: volba '--data-dir' potřebuje složku\n", 5),
        ("brelovka", "", "--data-dir=", 2, "", "brelovka: volba '--data-dir' potřebuje složku\n", 5),
        ("brelovka", en, "--data-dir", 2, "", "brelovka: option '--data-dir' needs a folder\n", 5),
        ("brelovka", "", "extra", 2, "", "brelovka: nečekaný argument 'extra'\n", 5),
        ("brelovka", en, "extra", 2, "", "brelovka: unexpected argument 'extra'\n", 5),
        ("brelovka", "", "--verify", 2, "", "brelovka: volba '--verify' potřebuje soubor se záznamem hry\n", 5),
        ("brelovka", en, "--verify", 2, "", "brelovka: option '--verify' needs a replay file\n", 5),
        ("brelovka", "", "--replay %s/new_game.rpl --verify x" % replays, 2, "",
         "brelovka: jen jedna z voleb --verify a --replay\n", 5),
        ("brelovka", en, "--replay %s/new_game.rpl --verify x" % replays, 2, "",
         "brelovka: only one of --verify and --replay\n", 5),
        ("brelovka", "", "--verify %s/new_game.rpl" % replays, 0,
         "score 5700\ncaught 8\nshot down 7\nmissed 15\nticks 3300\nok\n", "", 0),
        ("brelovka", "LANG=cs_CZ.UTF-8", "--verify %s/new_game.rpl --lang cs" % replays, 0,
         "score 5700\ncaught 8\nshot down 7\nmissed 15\nticks 3300\nok\n", "", 0),
        ("brelovka", "", "--verify %s/none.rpl" % tmp, 2, "", "brelovka: %s/none.rpl: File not found\n" % tmp, 1),
        ("brelovka", "", "--verify %s" % brelovka, 2, "", "brelovka: %s: not a replay of Brelovka\n" % brelovka, 1),
        ("brelovka", "", "--replay %s" % brelovka, 2, "", "brelovka: %s: not a replay of Brelovka\n" % brelovka, 1),
        ("brelovka", "", "--replay %s/none.rpl" % tmp, 2, "", "brelovka: %s/none.rpl: File not found\n" % tmp, 1),
        ("cistomat", "", "--verify %s/new_game.rpl" % replays, 2, "", "cistomat: neznámá volba '--verify'\n", 4),
        ("brelovka", "", "--help", 0, "Jazyk: cs (podle locale)\n", "", 0),
        ("brelovka", "LANG=cs_CZ.UTF-8", "--help", 0, "Jazyk: cs (podle locale)\n", "", 0),
        ("brelovka", "LANG=cs_CZ.UTF-8", "--help", 0, keys, "", 0),
        ("brelovka", en, "--help", 0, "Language: en (from the locale)\n", "", 0),
        ("brelovka", en, "--help", 0, keys_en, "", 0),
        ("brelovka", en, "--help", 0, "Data folder: %s/.local/share/brelovka\n" % home, "", 0),
        ("brelovka", en, "--help", 0, "\nBrelovka vs K7.B: catch the good grades, shoot the bad ones down.\n", "", 0),
        ("brelovka", "", "--help", 0, "\nBrelovka vs K7.B: chytej dobré známky, ty špatné sestřel.\n", "", 0),
        ("brelovka", "LANG=de_DE.UTF-8", "--help", 0, "Language: en (from the locale)\n", "", 0),
        ("brelovka", "LANG=de_DE.UTF-8", "--help", 0, keys_en, "", 0),
        ("brelovka", "LC_ALL=C LANG=en_US.UTF-8", "--help", 0, "Jazyk: cs (podle locale)\n", "", 0),
        ("brelovka", "LANGUAGE=cs LANG=en_US.UTF-8", "--help", 0, "Jazyk: cs (podle locale)\n", "", 0),
        ("brelovka", en, "--lang cs --help", 0, "Jazyk: cs (--lang)\n", "", 0),
        ("brelovka", en, "--lang cs --help", 0, keys, "", 0),
        ("brelovka", "", "--lang=en --help", 0, "Language: en (--lang)\n", "", 0),
        ("brelovka", "", "--lang=en --help", 0, keys_en, "", 0),
        ("brelovka", "", "--help", 0,
         "  --lang JAZYK       jazyk textů a obrázků menu: cs, en\n", "", 0),
        ("brelovka", "", "--lang en --help", 0,
         "  --lang LANG     the language of the texts and menu pictures: cs, en\n", "", 0),
        ("brelovka", "", "--help", 0, "  --no-demo        po 30 s v hlavním menu se nespustí ukázková hra\n", "", 0),
        ("brelovka", en, "--help", 0, "  --no-demo       no demo game after 30 s on the main menu\n", "", 0),
        ("brelovka", "", "--lang xx", 2, "",
         "brelovka: neznámý jazyk 'xx' (k dispozici jsou: cs, en)\n"
         "Použití: brelovka [--data-dir SLOŽKA] [--lang JAZYK]", 5),
        ("brelovka", en, "--lang xx", 2, "",
         "brelovka: unknown language 'xx' (there are: cs, en)\nUsage: brelovka [--data-dir DIR] [--lang LANG]", 5),
        ("brelovka", "", "--lang", 2, "", "brelovka: volba '--lang' potřebuje jazyk\n", 5),
        ("brelovka", en, "--lang", 2, "", "brelovka: option '--lang' needs a language\n", 5),
        ("brelovka", "", "--lang EN --help", 0, "Language: en (--lang)\n", "", 0),
        ("brelovka", "", "--lang=en_US --help", 0, "Language: en (--lang)\n", "", 0),
        ("brelovka", en, "--lang cs_CZ.UTF-8 --help", 0, "Jazyk: cs (--lang)\n", "", 0),
        ("brelovka", "", "--lang C --help", 2, "", "brelovka: neznámý jazyk 'C' (k dispozici jsou: cs, en)\n", 5),
        ("brelovka", "", "--help", 0, "Použití: brelovka [--data-dir SLOŽKA] [--lang JAZYK] [--no-demo]\n", "", 0),
        ("brelovka", en, "--help", 0, "Usage: brelovka [--data-dir DIR] [--lang LANG] [--no-demo]\n", "", 0),
        ("cistomat", "", "--help", 0, "Použití: cistomat [--data-dir SLOŽKA] [--lang JAZYK]\n", "", 0),
        ("cistomat", en, "--help", 0, "Usage: cistomat [--data-dir DIR] [--lang LANG]\n", "", 0),
        ("brelovka", "", "", 1, "", "brelovka: chybí displej: není nastavená proměnná DISPLAY ani WAYLAND_DISPLAY\n", 1),
        ("brelovka", en, "", 1, "", "brelovka: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n", 1),
        ("brelovka", "DISPLAY=", "--data-dir %s/never" % tmp, 1, "",
         "brelovka: chybí displej: není nastavená proměnná DISPLAY ani WAYLAND_DISPLAY\n", 1),
        ("brelovka", "DISPLAY=:%d" % free, "", 1, "", "brelovka: nelze otevřít displej :%d: " % free, 1),
        ("brelovka", "DISPLAY=:%d %s" % (free, en), "", 1, "", "brelovka: cannot open display :%d: " % free, 1),
        ("cistomat", "", "--help", 0, "Použití: cistomat [--data-dir SLOŽKA]", "", 0),
        ("cistomat", "", "--help", 0, buttons, "", 0),
        ("cistomat", "", "--help", 0, "\n  Konec      zavře okno\n", "", 0),
        ("cistomat", "", "--help", 0, default_folder + "\n", "", 0),
        ("cistomat", "", "--help", 0,
         "\nCistomat: zapíše výchozí nejlepší pětku do datové složky Brelovky.\n", "", 0),
        ("cistomat", "", "--version", 0, "cistomat %s\n" % version, "", 0),
        ("cistomat", "LANGUAGE=en:cs LANG=de_DE.UTF-8", "--help", 0, "Language: en (from the locale)\n", "", 0),
        ("cistomat", "", "--lang en --help", 0, "Language: en (--lang)\n", "", 0),
        ("cistomat", "", "--lang en --help", 0, "Buttons:\n  Reset!!!!  write the default top five", "", 0),
        ("cistomat", en, "--help", 0, "\n  Quit       close the window\n", "", 0),
        ("cistomat", en, "--help", 0,
         "\nCistomat: puts the default top five into Brelovka's data folder.\n", "", 0),
        ("cistomat", "", "--lang de", 2, "", "cistomat: neznámý jazyk 'de' (k dispozici jsou: cs, en)\n", 4),
        ("cistomat", "", "-x", 2, "", "cistomat: neznámá volba '-x'\nPoužití: cistomat [--data-dir SLOŽKA]", 4),
        ("cistomat", en, "-x", 2, "", "cistomat: unknown option '-x'\nUsage: cistomat [--data-dir DIR]", 4),
        ("cistomat", "", "", 1, "", "cistomat: chybí displej: proměnná DISPLAY není nastavená\n", 1),
        ("cistomat", en, "", 1, "", "cistomat: no display: DISPLAY is not set\n", 1),
        ("cistomat", "WAYLAND_DISPLAY=wayland-0", "", 1, "", "cistomat: chybí displej: proměnná DISPLAY není nastavená\n", 1),
        ("cistomat", "DISPLAY=:%d" % free, "", 1, "", "cistomat: displej :%d nelze otevřít\n" % free, 1),
        ("cistomat", "DISPLAY=:%d %s" % (free, en), "", 1, "", "cistomat: cannot open display :%d\n" % free, 1),
    ]

    for n, (program, envs, args, status, out, err, lines) in enumerate(rows, 1):
        env = dict(j.env)
        for e in envs.split():
            if e.startswith("-"):
                env.pop(e[1:], None)
            else:
                k, v = e.split("=", 1)
                env[k] = v
        path = {"brelovka": j.brelovka, "cistomat": j.cistomat}[program]
        r = subprocess.run(j.command(path, args.split()), cwd=tmp, env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=10)
        o, e = r.stdout.decode(errors="replace"), r.stderr.decode(errors="replace")
        what = "row %d: %s [%s] %s" % (n, program, envs, args)
        check(r.returncode == status, "%s: status %d, not %d; stderr: %s" % (what, r.returncode, status, e))
        for name, got, want in (("stdout", o, out), ("stderr", e, err)):
            if want:
                check(want in got + "\n", "%s: %s lacks '%s': %s" % (what, name, want, got))
            else:
                check(got == "", "%s: %s is not empty: %s" % (what, name, got))
        if lines is not None:
            check(len(e.splitlines()) == lines, "%s: stderr has not %d lines: %s" % (what, lines, e))
        j.log("ok %s -> %d" % (what, r.returncode))

    check(not os.listdir(home), "a row made files in HOME: %s" % os.listdir(home))
    check(not os.path.exists(os.path.join(tmp, "never")), "the data folder was made without a display")
    check(not os.path.exists(os.path.join(tmp, "rel")), "--help made the data folder")


run("command_line", journey, extra_args=1)
