#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's own start, headless (SDL's dummy drivers, no display for the error
# box, which then goes to stderr): a save that a crash interrupted is finished
# and stray temporaries are removed before the window is made; a second copy
# on the same folder is refused with exit status 1 until the first one ends,
# even by kill -9.
#   start.sh BRELOVKA
set -euo pipefail
dir="$(mktemp -d)"
game="$1"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }
bytes() { head -c "$1" /dev/zero | tr '\0' "\\$2"; } # COUNT OCTAL-BYTE

# Killed after the first of the three renames: fi.sav is new, the other two
# wait as temporaries named by a complete record. Two other strays lie around.
bytes 48 002 > fi.sav
bytes 10 001 > fw.sav
bytes 4 001 > fli.sav
bytes 10 002 > .fw.sav.brelovka-tmp-Ab12Cd
bytes 4 002 > .fli.sav.brelovka-tmp-Ef34Gh
printf 'brelovka commit\n.fi.sav.brelovka-tmp-Zz99Yy fi.sav\n.fw.sav.brelovka-tmp-Ab12Cd fw.sav\n.fli.sav.brelovka-tmp-Ef34Gh fli.sav\nend\n' > save.intent
bytes 80 001 > .toplist.sav.brelovka-tmp-Qq00Qq
bytes 2 001 > .presetr.sav.brelovka-tmp-Rr11Rr
# and a player's own copies, which stay
bytes 80 004 > toplist.sav.backup
bytes 48 004 > fi.sav.abcdef
bytes 80 003 > toplist.sav
cp toplist.sav toplist.before

# Replays: one that the game made for an entry no longer in the top list (a
# kill left it), listed in replays.sav, goes; the listed one of an entry in
# the list, and a friend's under a name the game gives, stay.
mkdir replays
/usr/bin/python3 - <<'PY'
def fnv(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) % (1 << 64)
    return h.to_bytes(8, "little")
record = b""
for entry, listed, body in ((b"\5" * 16, True, b"orphan"), (b"\3" * 16, True, b"kept"), (b"\6" * 16, False, b"friend")):
    open("replays/top-%s.rpl" % entry.hex(), "wb").write(body)
    if listed:
        record += entry + fnv(body)
open("replays.sav", "wb").write(record)
PY
orphan="replays/top-$(printf '05%.0s' $(seq 16)).rpl"
kept="replays/top-$(printf '03%.0s' $(seq 16)).rpl"
friend="replays/top-$(printf '06%.0s' $(seq 16)).rpl"

"$game" --data-dir "$dir" 2> first.err &
pids+=($!)
for _ in $(seq 100); do [ -e save.intent ] || break; sleep 0.1; done
sleep 0.5
kill -0 "${pids[0]}" 2>/dev/null || fail "the first copy did not keep running: $(cat first.err)"
[ ! -e save.intent ] || fail "the intent record is still there"
cmp -s fi.sav <(bytes 48 002) && cmp -s fw.sav <(bytes 10 002) && cmp -s fli.sav <(bytes 4 002) ||
  fail "the interrupted save was not finished"
leftovers="$(ls -A | grep -F '.brelovka-tmp-' || true)"
[ -z "$leftovers" ] || fail "stray temporaries left: $leftovers"
cmp -s toplist.sav.backup <(bytes 80 004) && cmp -s fi.sav.abcdef <(bytes 48 004) || fail "a player's copy changed"
cmp -s toplist.sav toplist.before || fail "the top list changed"
[ ! -e "$orphan" ] || fail "the replay a kill left is still there"
[ "$(cat "$kept")" = kept ] && [ "$(cat "$friend")" = friend ] || fail "a replay that stays went or changed"

# A second copy on the same folder, also after what looks like a lock file is gone.
rm -f brelovka.lock
status=0
# (With no locale, so in Czech.)
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 timeout 30 "$game" --data-dir "$dir" 2> second.err || status=$?
[ "$status" = 1 ] || fail "the second copy ended with status $status, not 1"
grep -q "Brelovka už v této složce běží\." second.err || fail "no message: $(cat second.err)"

# The first one crashes; the kernel lets go of its lock.
kill -9 "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
"$game" --data-dir "$dir" 2> third.err &
pids+=($!)
sleep 2
kill -0 "${pids[1]}" 2>/dev/null || fail "no copy could start after the first was killed: $(cat third.err)"
echo "ok"
