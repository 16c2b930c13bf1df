#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of both programs, as a table: --help, --version, a wrong
# option, no display and a display that refuses, each with its exit status
# and what it prints where. None of these opens a window or touches a file:
# the rows run with no display at all (but the last two), and HOME stays
# empty.
# Usage: command_line.sh brelovka cistomat VERSION
. "$(dirname "$0")/lib.sh"
e2e_begin command_line "$1" "$2"
version=$3
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# A display number that nothing serves.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

NL=$'\n'
REPLAYS=$(cd "$(dirname "$0")/../replays" && pwd)
KEYS="Keys:${NL}  Up, Down     move the cursor in the menus"
BUTTONS="Buttons:${NL}  Zuvez!!!!  write the default top five"
DEFAULT_FOLDER="Data folder: $HOME/.local/share/brelovka"

# One row: program | environment (VAR=value ...; -VAR unsets) | arguments |
# status | text that stdout holds ("" for empty) | text that stderr holds
# ("" for empty) | how many lines stderr has (- for any).
rows=(
  "brelovka||--help|0|Usage: brelovka [--data-dir DIR]||0"
  "brelovka||--help|0|$KEYS||0"
  "brelovka||--help|0|$DEFAULT_FOLDER${NL}||0"
  "brelovka||-h|0|Usage: brelovka [--data-dir DIR]||0"
  "brelovka||--help --data-dir /srv/brelovka|0|Data folder: /srv/brelovka${NL}||0"
  "brelovka||--data-dir=rel/dir --help|0|Data folder: $E2E_TMP/rel/dir${NL}||0"
  "brelovka|XDG_DATA_HOME=/xdg|--help|0|Data folder: /xdg/brelovka${NL}||0"
  "brelovka|XDG_DATA_HOME=relative/xdg|--help|0|$DEFAULT_FOLDER${NL}||0"
  "brelovka|-HOME|--help|0|Data folder: none: HOME is not set||0"
  "brelovka||--version|0|brelovka $version${NL}||0"
  "brelovka||--version --bogus|2||brelovka: unknown option '--bogus'${NL}Usage: brelovka [--data-dir DIR]|-"
  "brelovka||--bogus|2||brelovka: unknown option '--bogus'${NL}Usage: brelovka [--data-dir DIR]|5"
  "brelovka||--data-dir|2||brelovka: option '--data-dir' needs a folder${NL}|5"
  "brelovka||--data-dir=|2||brelovka: option '--data-dir' needs a folder${NL}|5"
  "brelovka||extra|2||brelovka: unexpected argument 'extra'${NL}|5"
  "brelovka||--verify|2||brelovka: option '--verify' needs a replay file${NL}|5"
  "brelovka||--replay $REPLAYS/new_game.rpl --verify x|2||brelovka: only one of --verify and --replay${NL}|5"
  "brelovka||--verify $REPLAYS/new_game.rpl|0|score 5700${NL}caught 8${NL}shot down 7${NL}missed 15${NL}ticks 3300${NL}ok${NL}||0"
  "brelovka||--verify $E2E_TMP/none.rpl|2||brelovka: $E2E_TMP/none.rpl: File not found${NL}|1"
  "brelovka||--verify $BRELOVKA|2||brelovka: $BRELOVKA: not a replay of Brelovka${NL}|1"
  "brelovka||--replay $BRELOVKA|2||brelovka: $BRELOVKA: not a replay of Brelovka${NL}|1"
  "cistomat||--verify $REPLAYS/new_game.rpl|2||cistomat: unknown option '--verify'${NL}|4"
  "brelovka||--help|0|Language: cs (from the locale)${NL}||0"
  "brelovka|LANG=cs_CZ.UTF-8|--help|0|Language: cs (from the locale)${NL}||0"
  "brelovka|LANG=en_US.UTF-8|--help|0|Language: en (from the locale)${NL}||0"
  "brelovka|LANG=de_DE.UTF-8|--help|0|Language: en (from the locale)${NL}||0"
  "brelovka|LC_ALL=C LANG=en_US.UTF-8|--help|0|Language: cs (from the locale)${NL}||0"
  "brelovka|LANGUAGE=cs LANG=en_US.UTF-8|--help|0|Language: cs (from the locale)${NL}||0"
  "brelovka|LANG=en_US.UTF-8|--lang cs --help|0|Language: cs (--lang)${NL}||0"
  "brelovka||--lang=en --help|0|Language: en (--lang)${NL}||0"
  "brelovka||--help|0|  --lang LANG     the language of the texts and menu pictures: cs, en${NL}||0"
  "brelovka||--lang xx|2||brelovka: unknown language 'xx' (there are: cs, en)${NL}Usage: brelovka [--data-dir DIR] [--lang LANG]|5"
  "brelovka||--lang|2||brelovka: option '--lang' needs a language${NL}|5"
  "brelovka||--lang EN --help|0|Language: en (--lang)${NL}||0"
  "brelovka||--lang=en_US --help|0|Language: en (--lang)${NL}||0"
  "brelovka|LANG=en_US.UTF-8|--lang cs_CZ.UTF-8 --help|0|Language: cs (--lang)${NL}||0"
  "brelovka||--lang C --help|2||brelovka: unknown language 'C' (there are: cs, en)${NL}|5"
  "brelovka||--help|0|Usage: brelovka [--data-dir DIR] [--lang LANG] [--no-demo]${NL}||0"
  "cistomat||--help|0|Usage: cistomat [--data-dir DIR] [--lang LANG]${NL}||0"
  "brelovka|||1||brelovka: no display: neither DISPLAY nor WAYLAND_DISPLAY is set${NL}|1"
  "brelovka|DISPLAY=|--data-dir $E2E_TMP/never|1||brelovka: no display: neither DISPLAY nor WAYLAND_DISPLAY is set${NL}|1"
  "brelovka|DISPLAY=:$free||1||brelovka: cannot open display :$free|1"
  "cistomat||--help|0|Usage: cistomat [--data-dir DIR]||0"
  "cistomat||--help|0|$BUTTONS||0"
  "cistomat||--help|0|$DEFAULT_FOLDER${NL}||0"
  "cistomat||--version|0|cistomat $version${NL}||0"
  "cistomat|LANGUAGE=en:cs LANG=de_DE.UTF-8|--help|0|Language: en (from the locale)${NL}||0"
  "cistomat||--lang en --help|0|Language: en (--lang)${NL}||0"
  "cistomat||--lang en --help|0|Buttons:${NL}  Reset!!!!  write the default top five||0"
  "cistomat|LANG=en_US.UTF-8|--help|0|${NL}  Quit       close the window${NL}||0"
  "cistomat||--lang de|2||cistomat: unknown language 'de' (there are: cs, en)${NL}|4"
  "cistomat||-x|2||cistomat: unknown option '-x'${NL}Usage: cistomat [--data-dir DIR]|4"
  "cistomat|||1||cistomat: no display: DISPLAY is not set${NL}|1"
  "cistomat|WAYLAND_DISPLAY=wayland-0||1||cistomat: no display: DISPLAY is not set${NL}|1"
  "cistomat|DISPLAY=:$free||1||cistomat: cannot open display :$free${NL}|1"
)

contains() { [ -z "$2" ] || [[ "$1$NL" == *"$2"* ]]; }
n=0
for row in "${rows[@]}"; do
  n=$((n + 1))
  IFS='|' read -r program envs args status out err lines <<<"${row//$NL/$'\x1f'}"
  out=${out//$'\x1f'/$NL} err=${err//$'\x1f'/$NL}
  case $program in brelovka) path=$BRELOVKA ;; cistomat) path=$CISTOMAT ;; esac
  env_args=()
  for e in $envs; do
    case $e in -*) env_args+=(-u "${e#-}") ;; *) env_args+=("$e") ;; esac
  done
  # shellcheck disable=SC2086
  (cd "$E2E_TMP" && timeout 10 env "${env_args[@]}" "$path" $args >"$E2E_TMP/out" 2>"$E2E_TMP/err")
  got=$?
  what="row $n: $program [$envs] $args"
  [ "$got" = "$status" ] || fail "$what: status $got, not $status; stderr: $(cat "$E2E_TMP/err")"
  o=$(cat "$E2E_TMP/out"; echo x) e=$(cat "$E2E_TMP/err"; echo x)
  o=${o%x} e=${e%x}
  if [ -z "$out" ]; then [ -z "$o" ] || fail "$what: stdout is not empty: $o"; else contains "$o" "$out" || fail "$what: stdout lacks '$out': $o"; fi
  if [ -z "$err" ]; then [ -z "$e" ] || fail "$what: stderr is not empty: $e"; else contains "$e" "$err" || fail "$what: stderr lacks '$err': $e"; fi
  if [ "$lines" != - ]; then
    [ "$(printf '%s' "$e" | grep -c '')" = "$lines" ] || fail "$what: stderr has not $lines lines: $e"
  fi
  log "ok $what -> $got"
done

[ -z "$(ls -A "$HOME")" ] || fail "a row made files in HOME: $(find "$HOME")"
[ ! -e "$E2E_TMP/never" ] || fail "the data folder was made without a display"
[ ! -e "$E2E_TMP/rel" ] || fail "--help made the data folder"
pass
