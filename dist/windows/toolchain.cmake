# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers of the
# posix thread model (g++-mingw-w64-x86-64-posix: std::thread and std::mutex
# need it). Use: cmake -DCMAKE_TOOLCHAIN_FILE=dist/windows/toolchain.cmake
#   -DBRELOVKA_WINDOWS_DEPS=PREFIX, PREFIX being the last line dist/windows/deps.sh
# printed (also taken from the environment variable of the same name).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${triple}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${triple}-objdump CACHE FILEPATH "")

# Where the Windows builds of the libraries are: MinGW's own tree (zlib from
# libz-mingw-w64-dev) and the prefix deps.sh made. try_compile passes the
# variable on to its own projects.
if(NOT BRELOVKA_WINDOWS_DEPS AND DEFINED ENV{BRELOVKA_WINDOWS_DEPS})
  set(BRELOVKA_WINDOWS_DEPS $ENV{BRELOVKA_WINDOWS_DEPS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRELOVKA_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(BRELOVKA_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${BRELOVKA_WINDOWS_DEPS})
  list(PREPEND CMAKE_PREFIX_PATH ${BRELOVKA_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the .pc files of those two trees, never the build
# machine's.
if(BRELOVKA_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${BRELOVKA_WINDOWS_DEPS}/lib/pkgconfig:/usr/${triple}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/${triple}/lib/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# A player has no MinGW runtime: the programs and our DLLs carry libgcc,
# libstdc++ and winpthread in themselves (an executable links everything it
# can statically; the DLLs of the libraries keep importing each other).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

