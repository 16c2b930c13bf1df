# SPDX-License-Identifier: GPL-3.0-or-later
# NEWS.md as a Debian changelog, the form a package's changelog.gz takes:
#   ## 1.0.0 (2026-12-16)        brelovka (1.0.0) unstable; urgency=medium
#   - An entry                     * An entry
#     that goes on                   that goes on
#                                 -- MAINTAINER  Wed, 16 Dec 2026 12:00:00 +0000
# cmake -DNEWS=NEWS.md -DMAINTAINER="Name <address>" -DOUT=changelog -P news_to_changelog.cmake
file(STRINGS "${NEWS}" lines ENCODING UTF-8)
set(out "")
set(open_entry "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
    set(version "${CMAKE_MATCH_1}")
    execute_process(COMMAND env LC_ALL=C date -u -R -d "${CMAKE_MATCH_2} 12:00"
                    OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "NEWS.md: '${CMAKE_MATCH_2}' is not a date")
    endif()
    string(APPEND out "${open_entry}brelovka (${version}) unstable; urgency=medium\n\n")
    set(open_entry "\n -- ${MAINTAINER}  ${when}\n\n")
  elseif(open_entry AND line MATCHES "^- (.*)$")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(open_entry AND line MATCHES "^  (.*)$")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  elseif(open_entry AND NOT line STREQUAL "")
    string(APPEND out "  ${line}\n")
  endif()
endforeach()
if(NOT open_entry)
  message(FATAL_ERROR "NEWS.md has no entry '## VERSION (YYYY-MM-DD)'")
endif()
string(REGEX REPLACE "\n\n$" "\n" open_entry "${open_entry}")
file(WRITE "${OUT}" "${out}${open_entry}")
