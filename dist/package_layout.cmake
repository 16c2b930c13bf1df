# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files of the Debian package, before it packs
# them. `cmake --install` puts the programs in bin/ and the game's data in
# share/brelovka; a Debian game has them in /usr/games and
# /usr/share/games/brelovka (Debian Policy 11.11). The game finds its data
# from where its program is in either layout. The programs lose the .comment
# section (compiler versions) that strip leaves in, as dh_strip does. The
# package carries lintian's overrides for it (dist/lintian-overrides).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return() # the source tarball is packed as it is
endif()
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT IS_DIRECTORY "${usr}/bin" OR NOT IS_DIRECTORY "${usr}/share/brelovka")
  message(FATAL_ERROR "package_layout.cmake: no bin/ and share/brelovka/ in ${usr}")
endif()
file(RENAME "${usr}/bin" "${usr}/games")
file(MAKE_DIRECTORY "${usr}/share/games")
file(RENAME "${usr}/share/brelovka" "${usr}/share/games/brelovka")
foreach(program brelovka cistomat)
  execute_process(
    COMMAND "${CPACK_BRELOVKA_STRIP}" --remove-section=.comment --remove-section=.note "${usr}/games/${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "package_layout.cmake: ${CPACK_BRELOVKA_STRIP} failed on ${program}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
configure_file("${CPACK_BRELOVKA_SOURCE_DIR}/dist/lintian-overrides" "${usr}/share/lintian/overrides/brelovka" COPYONLY)
