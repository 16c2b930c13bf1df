#!/usr/bin/env bash
# install_packages of run.sh, the first thing ./run.sh and ./test.sh do, run
# against stand-ins for dpkg-query, apt-get, sudo and id: which packages apt-get
# is asked for and as whom, that the package lists are fetched first, the stamp
# it leaves, its exit status and what it says. PATH holds the stand-ins and the
# few real tools the script uses, nothing else, so "no sudo" means no sudo.
# Usage: install_packages_test.sh
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run_sh=$(cd "$here/../.." && pwd)/run.sh
tmp=$(mktemp -d "${TMPDIR:-/tmp}/brelovka-install-packages.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

bin=$tmp/bin
mkdir -p "$bin"
for tool in bash dirname cat awk grep mkdir env; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
# Each stand-in writes one line to $CALLS: what it was asked for, and for
# apt-get whether it runs as root.
cat >"$bin/id" <<'EOF'
#!/bin/bash
[ "$1" = -u ] || exit 2
if [ -n "${AS_ROOT:-}" ]; then echo 0; else echo "$FAKE_UID"; fi
EOF
cat >"$bin/sudo" <<'EOF'
#!/bin/bash
echo "sudo" >>"$CALLS"
AS_ROOT=1 exec "$@"
EOF
# $FAKE_DPKG: one line per package dpkg knows, "NAME STATUS".
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
names=() status=0
for a in "$@"; do [ "${a#-}" = "$a" ] && names+=("$a"); done
echo "dpkg-query ${names[*]}" >>"$CALLS"
for n in "${names[@]}"; do
  line=$(grep "^$n " "$FAKE_DPKG")
  if [ -n "$line" ]; then echo "$line"; else echo "dpkg-query: no packages found matching $n" >&2; status=1; fi
done
exit $status
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
as=user
[ "$(id -u)" = 0 ] && as=root
echo "apt-get $* ($as${DEBIAN_FRONTEND:+, $DEBIAN_FRONTEND})" >>"$CALLS"
case $1 in update) exit "${FAKE_UPDATE_STATUS:-0}" ;; install) exit "${FAKE_INSTALL_STATUS:-0}" ;; esac
EOF
chmod +x "$bin"/*

PACKAGES=(cmake g++ libfoo-dev fonts-x)
ALL_INSTALLED='cmake install ok installed
g++ install ok installed
libfoo-dev install ok installed
fonts-x install ok installed'
SOME_KNOWN='cmake install ok installed
g++ deinstall ok config-files
libfoo-dev unknown ok not-installed'
UPDATE_ROOT='apt-get update -qq (root)'
QUERY='dpkg-query cmake g++ libfoo-dev fonts-x'

# check NAME UID SUDO DPKG STAMP STATUS CALLS [MESSAGE]
#   UID: what id -u says; SUDO: yes or no; DPKG: what dpkg knows;
#   STAMP: none, current (names the packages, newer than dpkg's list),
#   other (names other packages) or old (older than dpkg's list);
#   STATUS: expected exit status, "fail" for any but 0; CALLS: the expected
#   calls, one a line; MESSAGE: a text stderr must hold ("" for nothing).
#   After a success the stamp names the packages; after a failure it is
#   left as it was.
check() {
  local name=$1 uid=$2 sudo=$3 dpkg=$4 stamp_state=$5 want_status=$6 want_calls=$7 want_message=${8-}
  local dir=$tmp/case stamp status calls err stamp_before
  rm -rf "$dir"
  mkdir -p "$dir/path"
  ln -s "$bin"/* "$dir/path/"
  [ "$sudo" = yes ] || rm "$dir/path/sudo"
  printf '%s\n' "$dpkg" >"$dir/dpkg"
  : >"$dir/calls"
  stamp=$dir/build/packages.ok
  case $stamp_state in
    none) ;;
    current) mkdir -p "$dir/build" && echo "${PACKAGES[*]}" >"$stamp" && touch -d '+1 day' "$stamp" ;;
    other) mkdir -p "$dir/build" && echo "cmake g++" >"$stamp" && touch -d '+1 day' "$stamp" ;;
    old) mkdir -p "$dir/build" && echo "${PACKAGES[*]}" >"$stamp" && touch -d '2000-01-01' "$stamp" ;;
  esac
  stamp_before=$(cat "$stamp" 2>/dev/null || echo "(none)")
  env -i PATH="$dir/path" HOME="$dir" CALLS="$dir/calls" FAKE_DPKG="$dir/dpkg" FAKE_UID="$uid" \
    FAKE_UPDATE_STATUS="${FAKE_UPDATE_STATUS:-0}" FAKE_INSTALL_STATUS="${FAKE_INSTALL_STATUS:-0}" \
    "$bin/bash" -c 'source "$1"; shift; install_packages "$@"' run.sh "$run_sh" "$stamp" "${PACKAGES[@]}" \
    >"$dir/out" 2>"$dir/err"
  status=$?
  calls=$(cat "$dir/calls")
  err=$(cat "$dir/err")
  local bad=()
  if [ "$want_status" = fail ]; then
    [ "$status" != 0 ] || bad+=("status 0, expected a failure")
  else
    [ "$status" = "$want_status" ] || bad+=("status $status, expected $want_status")
  fi
  [ "$calls" = "$want_calls" ] || bad+=("calls:"$'\n'"$calls"$'\n'"expected:"$'\n'"$want_calls")
  if [ -z "$want_message" ]; then
    [ -z "$err" ] || bad+=("unexpected stderr: $err")
  else
    grep -qF -- "$want_message" <<<"$err" || bad+=("stderr lacks '$want_message': $err")
  fi
  if [ "$status" = 0 ]; then
    [ "$(cat "$stamp" 2>/dev/null)" = "${PACKAGES[*]}" ] || bad+=("stamp holds '$(cat "$stamp" 2>/dev/null)'")
  else
    [ "$(cat "$stamp" 2>/dev/null || echo "(none)")" = "$stamp_before" ] || bad+=("a failure changed the stamp to '$(cat "$stamp")'")
  fi
  if [ ${#bad[@]} = 0 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    printf '       %s\n' "${bad[@]}"
    failures=$((failures + 1))
  fi
}

check "none known, as root" 0 no "" none 0 "$QUERY
$UPDATE_ROOT
apt-get install -y -qq cmake g++ libfoo-dev fonts-x (root, noninteractive)"

check "some known but not installed, through sudo" 1000 yes "$SOME_KNOWN" none 0 "$QUERY
sudo
$UPDATE_ROOT
sudo
apt-get install -y -qq g++ libfoo-dev fonts-x (root, noninteractive)"

check "all installed" 1000 yes "$ALL_INSTALLED" none 0 "$QUERY"
check "stamp current: nothing asked" 1000 no "" current 0 ""
check "stamp of other packages: asked again" 0 no "$ALL_INSTALLED" other 0 "$QUERY"
check "stamp older than dpkg's list: asked again" 0 no "$SOME_KNOWN" old 0 "$QUERY
$UPDATE_ROOT
apt-get install -y -qq g++ libfoo-dev fonts-x (root, noninteractive)"

check "not root, no sudo, some missing" 1000 no "$SOME_KNOWN" none 1 "$QUERY" \
  "run.sh: these packages are missing and there is no sudo to install them; as root run: apt-get install g++ libfoo-dev fonts-x"
[ "$(wc -l <"$tmp/case/err")" = 1 ] || { echo "FAIL     the message is not one line: $(cat "$tmp/case/err")"; failures=$((failures + 1)); }
check "not root, no sudo, all installed" 1000 no "$ALL_INSTALLED" none 0 "$QUERY"

FAKE_UPDATE_STATUS=100 check "package lists not fetched: nothing installed" 0 no "" none fail "$QUERY
$UPDATE_ROOT" "install_packages"
FAKE_INSTALL_STATUS=100 check "apt-get install fails" 0 no "$SOME_KNOWN" old fail "$QUERY
$UPDATE_ROOT
apt-get install -y -qq g++ libfoo-dev fonts-x (root, noninteractive)" "install_packages"

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
