#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the web build links, for wasm with Debian's emscripten
# (through dist/web/emcc and toolchain.cmake), from Debian's own source
# packages (apt-get source through a private sources list and private package
# lists, never the system's). The result is a prefix cached outside the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/brelovka/web-deps/KEY
# KEY names the versions, emscripten's and a hash of this script, the
# toolchain file and the compiler wrapper, so a change to any builds a new
# prefix. The last line this script prints is the prefix; with a complete one
# in the cache it prints that at once.
#
# Built, static, only as far as the game uses them:
#   SDL2 2.26.5 (CMake, no threads), SDL2_mixer 2.6.2 (WAV only),
#   SDL2_ttf 2.20.1 (FreeType 2.12.1, no HarfBuzz), SDL2_image 2.6.3 (PNG
#   only, by its own stb_image: no libpng or zlib), libintl of gettext 0.21.
# SDL2_image reads the site's menu pictures, which travel as PNG (a ninth of
# the BMPs' bytes).
# libintl is GNU's, not the C library's gettext: emscripten's musl crashes
# reading a catalogue. The programs link the .a files by path: emcc takes
# -lSDL2 and the like for its own ports, which it would fetch.
#
# A build runs in a temporary folder beside the cache and is renamed into
# place at its very end: an interrupted build never leaves a prefix that looks
# complete. Runs without a terminal (CI=true, no stdin); JOBS overrides the
# number of parallel compile jobs (nproc).
set -Eeuo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# install_packages, as_root and the report of a failed step.
source "$HERE/../../run.sh"
TOOLCHAIN="$HERE/toolchain.cmake"
JOBS=${JOBS:-$(nproc)}

# Upstream versions; the Debian revision is what the suite holds.
SDL2_VERSION=2.26.5
MIXER_VERSION=2.6.2
TTF_VERSION=2.20.1
IMAGE_VERSION=2.6.3
FREETYPE_VERSION=2.12.1
GETTEXT_VERSION=0.21
SUITE=bookworm

DEPS_PACKAGES=(emscripten nodejs cmake make pkg-config dpkg-dev xz-utils)

CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brelovka/web-deps"
install_packages "$CACHE/packages.ok" "${DEPS_PACKAGES[@]}" >&2
EMSCRIPTEN_VERSION=$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"\n')
hash=$(cat "${BASH_SOURCE[0]}" "$TOOLCHAIN" "$HERE/emcc" | sha256sum | cut -c1-12)
KEY="em${EMSCRIPTEN_VERSION}-sdl${SDL2_VERSION}-mixer${MIXER_VERSION}-ttf${TTF_VERSION}-image${IMAGE_VERSION}-ft${FREETYPE_VERSION}-intl${GETTEXT_VERSION}-${hash}"
PREFIX="$CACHE/$KEY"

# A complete prefix carries its list of what was built, written last.
complete() { [ -f "$PREFIX/share/brelovka-deps/VERSIONS" ]; }

# Ends the builds still running in the background, if any.
stop_jobs() {
  local running
  running=$(jobs -p)
  [ -z "$running" ] || kill $running 2>/dev/null || true
  wait || true
}

# All of it in one function, read whole before it starts: a change to this
# file during a build does not reach the build.
main() {
  if complete; then
    echo "$PREFIX"
    exit 0
  fi

  mkdir -p "$CACHE"
  # One build at a time; a second caller waits and then finds it made.
  exec 9>"$CACHE/.lock"
  flock 9
  if complete; then
    echo "$PREFIX"
    exit 0
  fi

  # What an earlier, interrupted build of this key left behind.
  rm -rf "$CACHE/.build-$KEY".*
  WORK=$(mktemp -d "$CACHE/.build-$KEY.XXXXXX")
  trap 'stop_jobs; rm -rf "$WORK"' EXIT
  # The libraries are configured for PREFIX and installed below STAGE
  # (DESTDIR), which becomes PREFIX by one rename at the end; the later builds
  # find the earlier ones there.
  STAGE="$WORK/destdir$PREFIX"
  mkdir -p "$STAGE"
  started=$SECONDS
  step() { echo "== $* ($((SECONDS - started)) s)" >&2; }

  # --- The sources ---------------------------------------------------------
  # Private sources list and package lists: the Debian mirrors the system uses,
  # as deb-src lines. An apt-get update with the system's list directory would
  # drop every index not in the private list.
  debian_mirrors() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN { RS = ""; FS = "\n" }
           { uris = ""; deb = 0
             for (i = 1; i <= NF; i++) {
               if ($i ~ /^Types:.*\<deb\>/) deb = 1
               if ($i ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", $i); uris = uris " " $i }
             }
             if (deb) print uris }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^[ \t]*deb[ \t]\+\(\[[^]]*\][ \t]\+\)\?\([^ \t]\+\).*/\2/p' /etc/apt/sources.list
    fi
  }
  mirror=$(debian_mirrors | tr ' ' '\n' | grep -E '/debian/?$' | head -n1 || true)
  security=$(debian_mirrors | tr ' ' '\n' | grep -E '/debian-security/?$' | head -n1 || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  APT="$WORK/apt"
  mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$WORK/src"
  key=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    echo "deb-src [signed-by=$key] $mirror $SUITE main"
    echo "deb-src [signed-by=$key] $mirror $SUITE-updates main"
    [ -z "$security" ] || echo "deb-src [signed-by=$key] $security $SUITE-security main"
  } >"$APT/sources.list"
  apt_private=(
    -o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/none"
    -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -q
  )
  # Root's downloads would otherwise be made by the _apt user, who may not
  # write into a home folder.
  [ "$(id -u)" -ne 0 ] || apt_private+=(-o APT::Sandbox::User=root)

  step "fetching the source packages"
  apt-get "${apt_private[@]}" update >"$WORK/apt-update.log" 2>&1 || { cat "$WORK/apt-update.log" >&2; exit 1; }
  (cd "$WORK/src" && apt-get "${apt_private[@]}" source --only-source \
    "libsdl2/$SUITE" "libsdl2-mixer/$SUITE" "libsdl2-ttf/$SUITE" "libsdl2-image/$SUITE" "freetype/$SUITE" "gettext/$SUITE" >"$WORK/apt-source.log" 2>&1) ||
    { cat "$WORK/apt-source.log" >&2; exit 1; }

  # source_dir NAME VERSION: the unpacked tree of that upstream version.
  source_dir() {
    local d
    d=$(find "$WORK/src" -maxdepth 1 -type d -name "$1-$2*" | head -n1)
    if [ -z "$d" ]; then
      echo "${0##*/}: no $1 $2 among the sources fetched:" >&2
      ls "$WORK/src" >&2
      exit 1
    fi
    echo "$d"
  }
  SRC_SDL2=$(source_dir libsdl2 "$SDL2_VERSION")
  SRC_MIXER=$(source_dir libsdl2-mixer "$MIXER_VERSION")
  SRC_TTF=$(source_dir libsdl2-ttf "$TTF_VERSION")
  SRC_IMAGE=$(source_dir libsdl2-image "$IMAGE_VERSION")
  SRC_FREETYPE=$(source_dir freetype "$FREETYPE_VERSION")
  SRC_GETTEXT=$(source_dir gettext "$GETTEXT_VERSION")

  # --- The builds ----------------------------------------------------------
  # cmake_build NAME SOURCE [OPTION...]: configures, builds and installs into
  # the stage, static libraries only.
  cmake_build() {
    local name=$1 src=$2
    shift 2
    step "building $name"
    cmake -S "$src" -B "$WORK/build-$name" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DBRELOVKA_WEB_DEPS="$STAGE" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
      -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/$name.configure.log" 2>&1 || { tail -40 "$WORK/$name.configure.log" >&2; exit 1; }
    cmake --build "$WORK/build-$name" -j"$JOBS" >"$WORK/$name.build.log" 2>&1 || { tail -40 "$WORK/$name.build.log" >&2; exit 1; }
    DESTDIR="$WORK/destdir" cmake --install "$WORK/build-$name" >/dev/null
  }

  # licence NAME FILE...: the licence texts the site carries for NAME.
  licence() {
    local name=$1 f base
    shift
    mkdir -p "$STAGE/share/licenses/$name"
    for f in "$@"; do
      base=$(basename "$f")
      case ${base,,} in *.txt) base=${base%.*} ;; esac
      cp "$f" "$STAGE/share/licenses/$name/$base.txt"
    done
  }

  # libintl of gettext-runtime, static, without threads or iconv (the
  # catalogues are UTF-8 as the programs want them), only intl/ built.
  # Debian's patches touch configure.ac and Makefile.am, after which make
  # would want autotools to make the tarball's configure and Makefile.in
  # again: all files get one time, so they count as current. It needs none of
  # the others, so it is built beside them (its configure runs on one core).
  build_intl() {
    find "$SRC_GETTEXT" -exec touch -h -d "@$(date +%s)" {} +
    mkdir -p "$WORK/build-intl"
    (cd "$WORK/build-intl" &&
      "$SRC_GETTEXT/gettext-runtime/configure" --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
        CC="$HERE/emcc" AR=emar RANLIB=emranlib CFLAGS=-O2 \
        --disable-shared --enable-static --disable-threads --disable-java --disable-csharp \
        --disable-libasprintf --disable-c++ --disable-openmp --disable-rpath --without-libiconv-prefix \
        --without-emacs --without-bzip2 --without-xz --with-included-gettext am_cv_func_iconv=no \
        >"$WORK/intl.configure.log" 2>&1) ||
      { tail -40 "$WORK/intl.configure.log" >&2; return 1; }
    make -C "$WORK/build-intl/intl" -j"$JOBS" >"$WORK/intl.build.log" 2>&1 || { tail -40 "$WORK/intl.build.log" >&2; return 1; }
    make -C "$WORK/build-intl/intl" install DESTDIR="$WORK/destdir" >"$WORK/intl.install.log" 2>&1
    licence libintl "$SRC_GETTEXT/gettext-runtime/intl/COPYING.LIB"
  }
  step "building libintl (beside the others)"
  build_intl &
  intl=$!

  cmake_build freetype "$SRC_FREETYPE" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  licence freetype "$SRC_FREETYPE/LICENSE.TXT" "$SRC_FREETYPE/docs/FTL.TXT"

  cmake_build sdl2 "$SRC_SDL2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF
  licence SDL2 "$SRC_SDL2/LICENSE.txt"

  cmake_build sdl2_mixer "$SRC_MIXER" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
  licence SDL2_mixer "$SRC_MIXER/LICENSE.txt"

  cmake_build sdl2_ttf "$SRC_TTF" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
  licence SDL2_ttf "$SRC_TTF/LICENSE.txt"

  cmake_build sdl2_image "$SRC_IMAGE" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  licence SDL2_image "$SRC_IMAGE/LICENSE.txt"

  wait "$intl" || { echo "${0##*/}: building libintl failed" >&2; exit 1; }

  # What the programs take from emscripten itself (its C and C++ libraries,
  # its JavaScript runtime) and what Debian says of it.
  licence emscripten /usr/share/doc/emscripten/copyright

  # Written last: the mark of a complete prefix. It names the source
  # packages built.
  mkdir -p "$STAGE/share/brelovka-deps"
  (cd "$WORK/src" && ls -1 ./*.dsc | sed 's|^\./||') >"$STAGE/share/brelovka-deps/VERSIONS"
  mv "$STAGE" "$PREFIX"
  step "done"
  echo "$PREFIX"
}

main "$@"
exit
