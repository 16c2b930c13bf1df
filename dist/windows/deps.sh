#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libraries the Windows programs use, for 64-bit Windows, from
# Debian's own source packages (apt-get source through a private sources list
# and private package lists, never the system's), with the compilers and the
# CMake toolchain file of dist/windows/. The result is a prefix cached outside
# the clone:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/brelovka/windows-deps/KEY
# KEY names the versions and a hash of this script and the toolchain file, so a
# change to either builds a new prefix. The last line this script prints is the
# prefix; with a complete one in the cache it prints that at once.
#
# Built, only as far as the game uses them:
#   SDL2 2.26.5 (DLL, with SDL2main), SDL2_mixer 2.6.2 (DLL, WAV only),
#   SDL2_ttf 2.20.1 (DLL, FreeType 2.12.1 linked in, no HarfBuzz),
#   FLTK (static, the core library only), libintl of gettext 0.21 (DLL).
# Debian's +dfsg tarballs of the mixer and ttf lack their vendored libraries
# and a configure script: both are built with CMake, FreeType from its own
# source package.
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
FREETYPE_VERSION=2.12.1
GETTEXT_VERSION=0.21
# bookworm's fltk1.3 is 1.3.8, but the archive this machine reaches no longer
# serves that tarball: the library comes from the upstream tarball of the next
# suite's source package (its hash checked against that suite's signed index).
FLTK_VERSION=1.3.11
FLTK_SUITE=trixie
SUITE=bookworm

DEPS_PACKAGES=(
  cmake make pkg-config dpkg-dev xz-utils
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev
)

CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/brelovka/windows-deps"
hash=$(cat "${BASH_SOURCE[0]}" "$TOOLCHAIN" | sha256sum | cut -c1-12)
KEY="sdl${SDL2_VERSION}-mixer${MIXER_VERSION}-ttf${TTF_VERSION}-ft${FREETYPE_VERSION}-fltk${FLTK_VERSION}-intl${GETTEXT_VERSION}-${hash}"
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

  install_packages "$CACHE/packages.ok" "${DEPS_PACKAGES[@]}" >&2

  # What an earlier, interrupted build of this key left behind.
  rm -rf "$CACHE/.build-$KEY".*
  WORK=$(mktemp -d "$CACHE/.build-$KEY.XXXXXX")
  # On the way out, a build still running beside is stopped first.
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
    echo "deb-src [signed-by=$key] $mirror $FLTK_SUITE main"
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
    "libsdl2/$SUITE" "libsdl2-mixer/$SUITE" "libsdl2-ttf/$SUITE" "freetype/$SUITE" "gettext/$SUITE" >"$WORK/apt-source.log" 2>&1) ||
    { cat "$WORK/apt-source.log" >&2; exit 1; }
  # FLTK: the upstream tarball alone, checked against the index's SHA256.
  read -r fltk_uri fltk_file _ fltk_hash < <(apt-get "${apt_private[@]}" source --print-uris --only-source "fltk1.3/$FLTK_SUITE" |
    tr -d "'" | grep "fltk1.3_${FLTK_VERSION}.orig.tar")
  /usr/lib/apt/apt-helper "${apt_private[@]}" download-file "$fltk_uri" "$WORK/src/$fltk_file" "$fltk_hash" >/dev/null
  tar -xf "$WORK/src/$fltk_file" -C "$WORK/src"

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
  SRC_FREETYPE=$(source_dir freetype "$FREETYPE_VERSION")
  SRC_GETTEXT=$(source_dir gettext "$GETTEXT_VERSION")
  SRC_FLTK=$(source_dir fltk "$FLTK_VERSION")

  # --- The builds ----------------------------------------------------------
  # cmake_build NAME SOURCE [OPTION...]: configures, builds and installs into
  # the stage.
  cmake_build() {
    local name=$1 src=$2
    shift 2
    step "building $name"
    cmake -S "$src" -B "$WORK/build-$name" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
      -DBRELOVKA_WINDOWS_DEPS="$STAGE" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
      "$@" >"$WORK/$name.configure.log" 2>&1 || { tail -40 "$WORK/$name.configure.log" >&2; exit 1; }
    cmake --build "$WORK/build-$name" -j"$JOBS" >"$WORK/$name.build.log" 2>&1 || { tail -40 "$WORK/$name.build.log" >&2; exit 1; }
    DESTDIR="$WORK/destdir" cmake --install "$WORK/build-$name" >/dev/null
  }

  # licence NAME FILE...: the licence texts a download carries for NAME, each
  # named *.txt for Windows to open.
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

  # libintl of gettext-runtime: configured for Windows threads and without
  # iconv (the catalogues are UTF-8 as the programs want them), only intl/
  # built. Debian's patches touch configure.ac and Makefile.am (link order on
  # Linux, Java), after which make would want autotools to make the tarball's
  # configure and Makefile.in again: all files get one time, so they count as
  # current, which they are for libintl on Windows. Its libintl.h would
  # replace printf, snprintf and the like by macros of its own, for the
  # numbered arguments (%1$s) that Windows' printf lacks, and so break
  # std::snprintf in C++: our catalogues number no arguments, and the
  # header is told that printf has them. It needs none of the others, so it
  # is built beside them (its configure runs on one core).
  build_intl() {
    find "$SRC_GETTEXT" -exec touch -h -d "@$(date +%s)" {} +
    mkdir -p "$WORK/build-intl"
    (cd "$WORK/build-intl" &&
      "$SRC_GETTEXT/gettext-runtime/configure" --host=x86_64-w64-mingw32 --prefix="$PREFIX" \
        CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
        --enable-shared --disable-static --enable-threads=windows --disable-java --disable-csharp \
        --disable-libasprintf --disable-c++ --disable-openmp --disable-rpath --without-libiconv-prefix \
        --without-emacs --without-bzip2 --without-xz gt_cv_func_printf_posix=yes \
        >"$WORK/intl.configure.log" 2>&1) ||
      { tail -40 "$WORK/intl.configure.log" >&2; return 1; }
    make -C "$WORK/build-intl/intl" -j"$JOBS" >"$WORK/intl.build.log" 2>&1 || { tail -40 "$WORK/intl.build.log" >&2; return 1; }
    make -C "$WORK/build-intl/intl" install DESTDIR="$WORK/destdir" >"$WORK/intl.install.log" 2>&1
    licence libintl "$SRC_GETTEXT/gettext-runtime/intl/COPYING.LIB"
  }
  step "building libintl (beside the others)"
  build_intl &
  intl=$!

  cmake_build freetype "$SRC_FREETYPE" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  licence freetype "$SRC_FREETYPE/LICENSE.TXT" "$SRC_FREETYPE/docs/FTL.TXT"

  cmake_build sdl2 "$SRC_SDL2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF
  licence SDL2 "$SRC_SDL2/LICENSE.txt"

  cmake_build sdl2_mixer "$SRC_MIXER" -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
  licence SDL2_mixer "$SRC_MIXER/LICENSE.txt"

  cmake_build sdl2_ttf "$SRC_TTF" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
  licence SDL2_ttf "$SRC_TTF/LICENSE.txt"

  # FLTK: the core library only (no OpenGL, no image formats, no fluid or
  # demos), built and installed by hand.
  step "building fltk"
  cmake -S "$SRC_FLTK" -B "$WORK/build-fltk" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DBRELOVKA_WINDOWS_DEPS="$STAGE" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DOPTION_USE_GL=OFF -DOPTION_BUILD_SHARED_LIBS=OFF \
    -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF -DOPTION_BUILD_HTML_DOCUMENTATION=OFF \
    -DOPTION_BUILD_PDF_DOCUMENTATION=OFF \
    >"$WORK/fltk.configure.log" 2>&1 || { tail -40 "$WORK/fltk.configure.log" >&2; exit 1; }
  cmake --build "$WORK/build-fltk" -j"$JOBS" --target fltk >"$WORK/fltk.build.log" 2>&1 || { tail -40 "$WORK/fltk.build.log" >&2; exit 1; }
  mkdir -p "$STAGE/include/FL" "$STAGE/lib"
  cp "$SRC_FLTK"/FL/*.H "$SRC_FLTK"/FL/*.h "$STAGE/include/FL/"
  cp "$WORK/build-fltk/FL/abi-version.h" "$STAGE/include/FL/"
  cp "$WORK/build-fltk/lib/libfltk.a" "$STAGE/lib/"
  licence FLTK "$SRC_FLTK/COPYING"

  wait "$intl" || { echo "${0##*/}: building libintl failed" >&2; exit 1; }

  # What the programs link statically from MinGW-w64 (winpthread) and what
  # Debian says of it.
  licence winpthread /usr/share/doc/mingw-w64-x86-64-dev/copyright

  # Written last: the mark of a complete prefix. It names the source
  # packages built.
  mkdir -p "$STAGE/share/brelovka-deps"
  (cd "$WORK/src" && ls -1 ./*.dsc "$fltk_file" | sed 's|^\./||') >"$STAGE/share/brelovka-deps/VERSIONS"
  mv "$STAGE" "$PREFIX"
  step "done"
  echo "$PREFIX"
}

main "$@"
exit
