#!/usr/bin/env bash
# The front door on a machine where nothing is installed. A bare Debian 12
# (mmdebstrap --variant=apt bookworm: apt and the essential packages, no
# compiler, no SDL) gets a git clone of the committed tree, and ./run.sh
# --version, run there as root, must install what it needs, build the programs
# and print the version line with status 0. cpack makes the Debian package
# from that build; a second bare Debian installs it with
# apt-get install ./brelovka_*.deb, where brelovka --version works and a
# player who is not root, starting the game from / with a fresh HOME under
# Xvfb, sees its main menu (fresh_menu.sh).
#
# The base system is kept as a tarball in BUILD_DIR/fresh-machine/ and made
# again when older than FRESH_MACHINE_MAX_DAYS (3 unless told); the logs of
# the last run stay there too. Mounts are undone and the two systems removed
# when the test ends, however it ends; what a killed run left behind is
# cleared by the next one. Needs root (skipped otherwise, saying why) and
# Debian's package mirrors.
# Usage: fresh_machine_test.sh BUILD_DIR
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(cd "$here/../.." && pwd)
[ $# = 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
work=$(realpath -m "$1")/fresh-machine
tarball=$work/bookworm.tar
max_days=${FRESH_MACHINE_MAX_DAYS:-3}
started=$SECONDS

say() { echo "$(date +%T) $*" | tee -a "$work/test.log" >&2; }
fail() {
  say "FAIL: $*"
  exit 1
}
skip() {
  echo "SKIP: $*" >&2
  exit 77
}
# The last lines of a step's log, to go with its failure.
tail_of() { tail -n "${2:-25}" "$1" 2>/dev/null | sed 's/^/    /'; }

if [ "$(id -u)" != 0 ]; then
  if unshare --map-root-user --map-auto true 2>/dev/null; then
    skip "not root: chroots, mounts and a package install in them need root; run ./test.sh as root (this user could use mmdebstrap --mode=unshare, which this test does not do)"
  fi
  skip "not root, and mmdebstrap --mode=unshare cannot work here (no user namespaces with subordinate ids for $(id -un)): a fresh Debian cannot be made"
fi
for tool in mmdebstrap git tar chroot mount umount flock; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (./test.sh installs what this test needs)"
done
git -C "$src" rev-parse --verify -q HEAD >/dev/null || skip "$src is not a git checkout with a commit: there is no committed tree to clone"

mkdir -p "$work"
# One run at a time per build folder. (The steps do not inherit the lock: what
# a killed run leaves running must not hold up the next run, which ends it.)
exec 9>"$work/lock"
flock 9
: >"$work/test.log"
rm -rf "$work/logs"
mkdir -p "$work/logs"

# ---------------------------------------------------------------- clean-up

# Stops every process whose root folder is $1, unmounts what is mounted
# below it, keeps the package files apt fetched there for the next system,
# then removes it; it stays (and this says so) when something could not be
# unmounted.
remove_system() {
  local dir=$1 pid m i killed
  [ -d "$dir" ] || return 0
  for ((i = 0; i < 3; i++)); do
    killed=0
    for pid in /proc/[0-9]*; do
      [ "$pid/root" -ef "$dir" ] || continue
      kill -KILL "${pid#/proc/}" 2>/dev/null && killed=1
    done
    [ "$killed" = 1 ] || break
    sleep 0.5
  done
  for m in $(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || say "could not unmount $m"
  done
  if awk -v d="$dir" 'index($2, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    say "$dir is left in place: something is still mounted in it"
    return 1
  fi
  if compgen -G "$dir/var/cache/apt/archives/*.deb" >/dev/null; then
    mkdir -p "$work/apt-archives"
    cp -ln "$dir"/var/cache/apt/archives/*.deb "$work/apt-archives/"
  fi
  rm -rf --one-file-system "$dir"
}

# waiting COMMAND...: runs a long step in the background and waits for it,
# so that a TERM (CTest's timeout) or ^C ends the test at once, not after the
# step.
STEP=
waiting() {
  "$@" 9>&- &
  STEP=$!
  wait "$STEP"
  local status=$?
  STEP=
  return "$status"
}

cleanup() {
  local status=$? d
  trap - EXIT TERM INT
  if [ -n "$STEP" ]; then
    kill -TERM "$STEP" 2>/dev/null
    wait "$STEP" 2>/dev/null
  fi
  for d in "$work"/system-*; do
    [ -e "$d" ] || continue
    remove_system "$d" || status=1
  done
  rm -f "$tarball.new"
  if [ "$status" = 0 ]; then
    say "PASS in $((SECONDS - started)) s"
  elif [ "$status" != 77 ]; then
    echo "fresh-machine test failed; its logs are in $work/logs and $work/test.log" >&2
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'say "terminated"; exit 143' TERM
trap 'say "interrupted"; exit 130' INT

# Whatever a killed run left.
for d in "$work"/system-*; do
  [ -e "$d" ] || continue
  say "clearing $d, left by an earlier run"
  remove_system "$d" || fail "cannot clear $d"
done

# ---------------------------------------------------------------- the systems

# The base system: made once, kept while it is younger than max_days; the
# package files kept from earlier runs go with it.
if [ ! -s "$tarball" ] || [ -n "$(find "$tarball" -mtime +"$((max_days - 1))")" ]; then
  say "making the base system (mmdebstrap --variant=apt bookworm)"
  t=$SECONDS
  waiting timeout 1200 mmdebstrap --variant=apt --mode=root --format=tar bookworm "$tarball.new" >"$work/logs/mmdebstrap.log" 2>&1 ||
    fail "mmdebstrap failed:"$'\n'"$(tail_of "$work/logs/mmdebstrap.log")"
  mv "$tarball.new" "$tarball"
  rm -rf "$work/apt-archives"
  say "base system made in $((SECONDS - t)) s"
else
  say "base system from $tarball ($(date -r "$tarball" '+%F %R'))"
fi

# new_system NAME: a fresh copy of the base system, with /proc and a fresh
# /dev/shm and /dev/pts mounted and the host's name server; prints its folder.
new_system() {
  local dir t=$SECONDS
  dir=$(mktemp -d "$work/system-$1.XXXXXX") || fail "no folder for the $1 system"
  tar -xpf "$tarball" -C "$dir" || fail "cannot unpack $tarball"
  mount -t proc proc "$dir/proc" || fail "cannot mount /proc in $dir"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$dir/dev/shm" || fail "cannot mount /dev/shm in $dir"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$dir/dev/pts" || fail "cannot mount /dev/pts in $dir"
  ln -sf pts/ptmx "$dir/dev/ptmx"
  # dpkg without its fsync calls: minutes less on a busy disk, and nothing
  # that the test looks at changes.
  echo force-unsafe-io >"$dir/etc/dpkg/dpkg.cfg.d/unsafe-io"
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" || fail "cannot copy /etc/resolv.conf"
  # The package files an earlier system fetched: apt checks each against the
  # fresh package lists and fetches what is not there or not the same.
  if compgen -G "$work/apt-archives/*.deb" >/dev/null; then
    cp -l "$work"/apt-archives/*.deb "$dir/var/cache/apt/archives/" || fail "cannot link the kept package files"
  fi
  say "$1 system unpacked in $((SECONDS - t)) s"
  echo "$dir"
}

# inside DIR [--userspec=U:G] COMMAND...: runs a command in a system with a
# clean environment.
inside() {
  local dir=$1 user=()
  shift
  case ${1:-} in --userspec=*) user=("$1" --groups="${1#--userspec=*:}") && shift ;; esac
  chroot "${user[@]}" "$dir" /usr/bin/env -i LANG=C.UTF-8 HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# ---------------------------------------------------------------- run.sh

sys=$(new_system build) || exit 1
git clone -q --no-hardlinks "$src" "$sys/root/brelovka" 2>"$work/logs/clone.log" ||
  fail "git clone failed:"$'\n'"$(tail_of "$work/logs/clone.log")"
say "cloned $(git -C "$sys/root/brelovka" log -1 --format='%h %s' | cut -c1-70)"
want_version=$(sed -n 's/^project(brelovka VERSION \([0-9.]*\).*/\1/p' "$sys/root/brelovka/CMakeLists.txt")
[ -n "$want_version" ] || fail "no project version in CMakeLists.txt"

# Each line of its output gets the seconds since the start, so that the time
# of the package install and of the build can be told apart.
say "./run.sh --version in the bare system"
t=$SECONDS
run_sh() {
  set -o pipefail
  inside "$sys" timeout 2700 bash -c 'cd /root/brelovka && ./run.sh --version' 2>&1 |
    while IFS= read -r line; do echo "$((SECONDS - t)) $line"; done >"$work/logs/run.log"
}
waiting run_sh
status=$?
[ "$status" = 0 ] || fail "./run.sh --version ended with status $status:"$'\n'"$(tail_of "$work/logs/run.log")"
last=$(tail -n1 "$work/logs/run.log")
[ "${last#* }" = "brelovka $want_version" ] ||
  fail "./run.sh --version did not end with the line 'brelovka $want_version':"$'\n'"$(tail_of "$work/logs/run.log")"
installing=$(awk '$2 == "Installing:" { print $1; exit }' "$work/logs/run.log")
[ -n "$installing" ] || fail "./run.sh installed nothing in a bare system:"$'\n'"$(tail_of "$work/logs/run.log")"
# The build's own lines come in one go at its end (run.sh filters them); the
# last line before them is the package install's.
building=$(awk 'NR > 1 && $2 ~ /^\[/ { print before; exit } { before = $1 }' "$work/logs/run.log")
finished=${last%% *}
say "./run.sh --version: 'brelovka $want_version', status 0, in ${finished} s" \
  "(packages ${building:-?} s, build $((finished - ${building:-0})) s)"
[ -x "$sys/root/brelovka/build-run/brelovka" ] && [ -x "$sys/root/brelovka/build-run/cistomat" ] ||
  fail "run.sh left no programs in build-run/"

# The Debian package, from that build.
say "cpack -G DEB"
waiting inside "$sys" bash -c 'apt-get install -y -qq --no-install-recommends file dpkg-dev >/dev/null &&
  cd /root/brelovka/build-run && cpack -G DEB -B /root/deb' >"$work/logs/cpack.log" 2>&1 ||
  fail "cpack failed:"$'\n'"$(tail_of "$work/logs/cpack.log")"
debs=("$sys"/root/deb/brelovka_"$want_version"_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no brelovka_${want_version}_*.deb: $(ls "$sys/root/deb")"
deb=${debs[0]##*/}
mkdir -p "$work/logs/check"
cp "${debs[0]}" "$work/logs/$deb"
cp -r "$sys/root/brelovka/tests" "$work/logs/check/"
remove_system "$sys" || fail "cannot remove the build system"

# ---------------------------------------------------------------- the package

sys=$(new_system play) || exit 1
cp "$work/logs/$deb" "$sys/root/$deb"
say "apt-get install ./$deb in a second bare system"
t=$SECONDS
waiting inside "$sys" bash -c "cd /root && apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$deb" \
  >"$work/logs/apt-deb.log" 2>&1 || fail "apt-get install ./$deb failed:"$'\n'"$(tail_of "$work/logs/apt-deb.log")"
say "package installed in $((SECONDS - t)) s"
version=$(inside "$sys" brelovka --version 2>&1) || fail "brelovka --version failed: $version"
[ "$version" = "brelovka $want_version" ] || fail "brelovka --version said '$version', not 'brelovka $want_version'"
say "brelovka --version: $version"

t=$SECONDS
waiting inside "$sys" bash -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  xvfb openbox xdotool x11-utils imagemagick' >"$work/logs/apt-x.log" 2>&1 ||
  fail "installing Xvfb and the screen tools failed:"$'\n'"$(tail_of "$work/logs/apt-x.log")"
say "Xvfb and the screen tools installed in $((SECONDS - t)) s"
echo 'player:x:1000:1000:Player:/home/player:/bin/bash' >>"$sys/etc/passwd"
echo 'player:x:1000:' >>"$sys/etc/group"
mkdir -p "$sys/opt/check"
cp -r "$work/logs/check/tests" "$sys/opt/check/"
say "the game to its main menu, as a player, from /"
waiting inside "$sys" --userspec=1000:1000 timeout 300 bash /opt/check/tests/install/fresh_menu.sh >"$work/logs/menu.log" 2>&1 ||
  fail "the installed game did not reach its main menu:"$'\n'"$(tail_of "$work/logs/menu.log")"
say "main menu shown: $(grep -o 'lit fraction [0-9.]*' "$work/logs/menu.log")"
exit 0
