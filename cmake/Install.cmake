# SPDX-License-Identifier: GPL-3.0-or-later
# Installation. The game goes to the bin folder, the guide to a folder of its
# own; the game finds the guide beside itself (a build folder) or at the
# installed place relative to its own executable, so F1 works whatever the
# current folder, PATH and install prefix are.
set(VELMOR_GUIDE_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/velmor)

file(RELATIVE_PATH velmor_guide_from_bindir
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/velmor)
target_compile_definitions(frontend PRIVATE
  VELMOR_GUIDE_DIR_FROM_BINDIR="${velmor_guide_from_bindir}")

install(TARGETS velmor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS LEXIK RUNTIME DESTINATION ${VELMOR_GUIDE_INSTALL_DIR})

# The desktop entry starts the launcher, which gives the game a folder of the
# player's own for its saved games.
install(PROGRAMS data/velmor-desktop DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/velmor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Manual pages are installed compressed, as distributions ship them.
set(velmor_man_pages velmor.6 velmor-desktop.6)
set(velmor_compressed_man_pages)
foreach(page IN LISTS velmor_man_pages)
  set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${page} ${PROJECT_BINARY_DIR}/man/${page}
    COMMAND gzip -9 -n -f ${PROJECT_BINARY_DIR}/man/${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${page}
    VERBATIM)
  list(APPEND velmor_compressed_man_pages ${compressed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${velmor_compressed_man_pages})
install(FILES ${velmor_compressed_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The install checks. Two set-ups install the build (`cmake --install`, and
# the Debian package unpacked) and check the files; the tests then run the
# game from the build folder and both installed copies in a pseudo-terminal
# as far as the guide.
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  set(velmor_install_check_dir ${PROJECT_BINARY_DIR}/install-check)
  foreach(mode IN ITEMS tree deb)
    add_test(NAME install_${mode}
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh ${mode}
              ${velmor_install_check_dir}/${mode} ${PROJECT_BINARY_DIR} ${CMAKE_INSTALL_BINDIR}
              ${CMAKE_INSTALL_LIBEXECDIR} ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_MANDIR})
  endforeach()
  # Both install from the same build folder, so one runs at a time.
  set_tests_properties(install_tree install_deb PROPERTIES
    LABELS "install;slow" FIXTURES_SETUP velmor_installed RESOURCE_LOCK velmor_install TIMEOUT 300)

  # The game's chance is seeded from the time of day, which the tests freeze.
  find_library(VELMOR_FAKETIME_LIBRARY NAMES libfaketime.so.1 PATH_SUFFIXES faketime REQUIRED)
  add_executable(install_tests ${PROJECT_SOURCE_DIR}/tests/install/installed_game_test.cpp)
  target_link_libraries(install_tests PRIVATE velmor_build_options pty_harness test_support GTest::gtest_main)
  target_compile_definitions(install_tests PRIVATE
    VELMOR_INSTALL_CHECK_DIR="${velmor_install_check_dir}"
    VELMOR_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
    VELMOR_FAKETIME_LIBRARY="${VELMOR_FAKETIME_LIBRARY}")
  add_dependencies(install_tests velmor LEXIK)
  # A discovered test takes one label only: `slow`, which the quick loop
  # (`ctest -LE slow`) leaves out.
  gtest_discover_tests(install_tests DISCOVERY_TIMEOUT 30 PROPERTIES
    LABELS slow FIXTURES_REQUIRED velmor_installed TIMEOUT 120)
endif()
