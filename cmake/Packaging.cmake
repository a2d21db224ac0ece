# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder (`make package`
# builds the play preset, whose flags harden the programs as Debian's
# dpkg-buildflags do). It holds everything Install.cmake installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VENDOR "Velmor developers")
set(CPACK_PACKAGE_CONTACT "${VELMOR_MAINTAINER}")
# Debian's form: the synopsis, then an extended paragraph.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[Velmor is a single-player economic strategy game for the text terminal,
with all its texts in Russian. You rule a small estate of coins, land,
slaves, inhabitants, warriors, potatoes and grain while the game days run
by themselves: trade with the market, plant, set the tax, send the army on
campaign, and survive plague and revolts. F1 in the game opens the guide.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELMOR_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link are found by dpkg-shlibdeps where it exists;
# elsewhere they are named by hand.
find_program(VELMOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VELMOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libtinfo6, libstdc++6, libgcc-s1, libc6")
endif()

include(CPack)
