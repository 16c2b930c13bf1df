#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check_catalogues.sh [--runtime] PO_DIR SOURCE...
# Extracts the marked texts of the sources (_, N_, P_; with --runtime the
# English runtime texts, R_ and RN_, and nothing else) and checks every
# PO_DIR/*.po against them: msgfmt --check passes, and with the texts of
# today merged in, msgfmt --statistics counts no untranslated and no fuzzy
# message, and no translation is left over for a text that is gone. So a text
# marked in the code without its translation fails here. (fit() of the menu
# pictures' script translates its first argument.)
set -uo pipefail
keywords=(-k_ -kN_ -kP_:1,2 -kfit)
if [ "${1:-}" = --runtime ]; then
  keywords=(-k -kR_ -kRN_)
  shift
fi
po_dir=$1
shift
for tool in xgettext msgmerge msgfmt; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (Debian's gettext)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
xgettext --from-code=UTF-8 "${keywords[@]}" --no-location -o "$tmp/texts.pot" "$@" ||
  { echo "FAIL: xgettext"; exit 1; }
status=0
count=0
for po in "$po_dir"/*.po; do
  [ -f "$po" ] || continue
  count=$((count + 1))
  lang=$(basename "$po" .po)
  if ! msgfmt --check -o /dev/null "$po" 2>"$tmp/check.log"; then
    echo "FAIL: $lang: msgfmt --check: $(cat "$tmp/check.log")"
    status=1
    continue
  fi
  msgmerge --quiet --no-fuzzy-matching -o "$tmp/$lang.po" "$po" "$tmp/texts.pot" || { echo "FAIL: $lang: msgmerge"; status=1; continue; }
  stats=$(msgfmt --check --statistics -o /dev/null "$tmp/$lang.po" 2>&1 | grep -v 'warning: header field' | tail -n 1)
  echo "$lang: $stats"
  if grep -q '^#~ msgid' "$tmp/$lang.po"; then
    echo "FAIL: $lang: translations of texts that nothing marks:"
    grep '^#~ msgid' "$tmp/$lang.po"
    status=1
  fi
  case $stats in
  *untranslated* | *fuzzy*)
    echo "FAIL: $lang: texts without a translation:"
    msgattrib --untranslated --only-fuzzy "$tmp/$lang.po" 2>/dev/null | grep '^msgid ' || true
    msgattrib --untranslated "$tmp/$lang.po" 2>/dev/null | grep '^msgid "[^"]' || true
    status=1
    ;;
  esac
done
[ "$count" -gt 0 ] || { echo "FAIL: no catalogue in $po_dir"; exit 1; }
exit $status
