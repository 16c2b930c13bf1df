# SPDX-License-Identifier: GPL-3.0-or-later
# emcc gives each data package a random id, written into the program's .js:
# it becomes a digest of the package instead, so that the same data gives the
# same site, byte for byte.
#   cmake -DJS=brelovka.js -DDATA=brelovka.data -P package_id.cmake
file(SHA256 ${DATA} digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id ${digest})
file(READ ${JS} js)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" js "${js}")
file(WRITE ${JS} "${js}")
