# SPDX-License-Identifier: GPL-2.0-or-later
# Installing the game as a desktop game: the program, its menu entry, its
# icons drawn from the window icon's tank (a scalable one and one for each
# size), the AppStream metadata with a screenshot from a headless run, the
# manual page and the documentation. debian/ makes the Debian package of it
# (tools/package builds and checks that).
include(GNUInstallDirs)

set(BOOMVALE_APP_ID org.boomvale.BoomVale)
set(BOOMVALE_HOMEPAGE "https://boomvale.org/" CACHE STRING "The game's home page, for the package and the software centres")
set(BOOMVALE_SCREENSHOT_URL "https://boomvale.org/screenshots/battle-${BOOMVALE_VERSION}.png" CACHE STRING
    "Where the screenshot that the build makes (packaging/screenshot.png in the build folder) is published")
set(BOOMVALE_ICON_SIZES 16 24 32 48 64 128 256)
# Where the documentation is installed, as the manual page names it.
set(BOOMVALE_DOC_DIR ${CMAKE_INSTALL_FULL_DATADIR}/doc/boomvale)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out}/screenshot-run)

configure_file(packaging/boomvale.desktop.in ${packaging_out}/${BOOMVALE_APP_ID}.desktop @ONLY)
configure_file(packaging/boomvale.metainfo.xml.in ${packaging_out}/${BOOMVALE_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/boomvale.6.in ${packaging_out}/boomvale.6 @ONLY)

# The icons: the window icon's tank, drawn for each size and as an SVG.
add_executable(boomvale_icons packaging/make_icons.cpp)
target_link_libraries(boomvale_icons PRIVATE boomvale_game)
set(icon_files)
foreach(size ${BOOMVALE_ICON_SIZES})
  list(APPEND icon_files ${packaging_out}/icons/${size}x${size}/apps/${BOOMVALE_APP_ID}.png)
endforeach()
list(APPEND icon_files ${packaging_out}/icons/scalable/apps/${BOOMVALE_APP_ID}.svg)
add_custom_command(OUTPUT ${icon_files}
  COMMAND boomvale_icons ${packaging_out}/icons ${BOOMVALE_APP_ID} ${BOOMVALE_ICON_SIZES}
  DEPENDS boomvale_icons
  COMMENT "Drawing the icons")

# The screenshot: a headless demonstration, snapped in its first battle.
add_custom_command(OUTPUT ${packaging_out}/screenshot.png
  COMMAND ${CMAKE_COMMAND} -E env BOOMVALE_DRIVER=headless
          BOOMVALE_INPUT=${PROJECT_SOURCE_DIR}/packaging/screenshot.script
          BOOMVALE_SNAPSHOTS=${packaging_out} $<TARGET_FILE:boomvale> D > farewell.txt
  DEPENDS boomvale packaging/screenshot.script
  WORKING_DIRECTORY ${packaging_out}/screenshot-run
  COMMENT "Taking the screenshot")

add_custom_target(boomvale_desktop_files ALL DEPENDS ${icon_files} ${packaging_out}/screenshot.png)

install(TARGETS boomvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_out}/${BOOMVALE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${BOOMVALE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${packaging_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${packaging_out}/boomvale.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md docs/behaviour.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/boomvale)
