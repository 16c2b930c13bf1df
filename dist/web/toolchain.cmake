# SPDX-License-Identifier: GPL-3.0-or-later
# Building for the browser with Debian's emscripten (3.1.6), through the
# wrappers beside this file (emcc: the frozen system cache, Debian's node
# modules and python). Use: cmake -DCMAKE_TOOLCHAIN_FILE=dist/web/toolchain.cmake
#   -DBRELOVKA_WEB_DEPS=PREFIX, PREFIX being the last line dist/web/deps.sh
# printed (also taken from the environment variable of the same name).
set(CMAKE_C_COMPILER ${CMAKE_CURRENT_LIST_DIR}/emcc)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/em++)
# Programs of the build (the tests) run under node, without node's fetch
# (node.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node.sh)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The libraries deps.sh built, and nothing of the build machine's.
if(NOT BRELOVKA_WEB_DEPS AND DEFINED ENV{BRELOVKA_WEB_DEPS})
  set(BRELOVKA_WEB_DEPS $ENV{BRELOVKA_WEB_DEPS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRELOVKA_WEB_DEPS)
if(BRELOVKA_WEB_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${BRELOVKA_WEB_DEPS})
  list(PREPEND CMAKE_PREFIX_PATH ${BRELOVKA_WEB_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} "${BRELOVKA_WEB_DEPS}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
