# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the site's service worker: the list of the site's files with the
# SHA-256 of each, and the build's name, a hash over all of them and the
# worker's own code, so that any change to any file makes a new build.
#
#   cmake -DSITE=build/web -DTEMPLATE=web/sw.js.in -P web/make_sw.cmake
file(GLOB_RECURSE paths RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM paths sw.js)
list(SORT paths)
set(entries)
set(all)
foreach(path IN LISTS paths)
  file(SHA256 ${SITE}/${path} hash)
  list(APPEND entries "  '${path}': '${hash}'")
  string(APPEND all "${path} ${hash}\n")
endforeach()
file(SHA256 ${TEMPLATE} worker)
string(SHA256 build "${all}sw.js ${worker}\n")
string(SUBSTRING ${build} 0 16 VELMOR_BUILD)
list(JOIN entries ",\n" joined)
set(VELMOR_FILES "{\n${joined},\n}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
