#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a teacher downloads: dist/web/make.sh prints the zip and SHA256SUMS,
# the sums are the zip's, and the zip holds one folder with the site's
# pages, the game's and cistomat's three files each, the icons, COPYING and
# the licences.
#   site_zip.sh MAKE_SH
set -uo pipefail
out=$("$1" 2>/dev/null) || { echo "make.sh failed"; exit 1; }
zip=$(grep -- '-web\.zip$' <<<"$out") sums=$(grep 'SHA256SUMS$' <<<"$out")
[ -f "$zip" ] && [ -f "$sums" ] || { echo "make.sh printed: $out"; exit 1; }
(cd "$(dirname "$sums")" && sha256sum --quiet -c SHA256SUMS) || exit 1
name=$(basename "$zip" .zip)
listing=$(unzip -Z1 "$zip")
status=0
for file in index.html brelovka.js brelovka.wasm brelovka.data COPYING icons/48/brelovka.png \
            cistomat.html cistomat-page.js cistomat.js cistomat.wasm cistomat.data \
            licenses/SDL2/LICENSE.txt licenses/SDL2_image/LICENSE.txt licenses/libintl/COPYING.LIB.txt \
            licenses/DejaVu/copyright.txt; do
  grep -qxF "$name/$file" <<<"$listing" || { echo "missing from the zip: $name/$file"; status=1; }
done
outside=$(grep -v "^$name/" <<<"$listing")
[ -z "$outside" ] || { echo "outside the site's folder: $outside"; status=1; }
exit $status
