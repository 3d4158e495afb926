# Installing the game as a desktop game: the program, its menu entry, its
# icons drawn from the window icon's tank, the AppStream metadata with a
# screenshot from a headless run, the manual page and the Debian package
# (cpack -G DEB; tools/package builds and checks it).
include(GNUInstallDirs)

# The version lives in src/core/credits.h, once, for the game and the package.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/core/credits.h boomvale_version_line REGEX "^#define BOOMVALE_VERSION ")
string(REGEX REPLACE "^#define BOOMVALE_VERSION \"([^\"]+)\".*" "\\1" BOOMVALE_VERSION "${boomvale_version_line}")
if(NOT BOOMVALE_VERSION MATCHES "^[0-9][0-9.]*$")
  message(FATAL_ERROR "no version found in src/core/credits.h")
endif()

set(BOOMVALE_APP_ID org.boomvale.BoomVale)
set(BOOMVALE_HOMEPAGE "https://boomvale.org/" CACHE STRING "The game's home page, for the package and the software centres")
set(BOOMVALE_SCREENSHOT_URL "https://boomvale.org/screenshots/battle-${BOOMVALE_VERSION}.png" CACHE STRING
    "Where the screenshot that the build makes (packaging/screenshot.png in the build folder) is published")
set(BOOMVALE_MAINTAINER "BoomVale maintainers <maintainers@users.noreply.c-seed-8eb42591.example>")
set(BOOMVALE_ICON_SIZES 16 32 48 64 128 256)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging_out}/screenshot-run)

configure_file(packaging/boomvale.desktop.in ${packaging_out}/${BOOMVALE_APP_ID}.desktop @ONLY)
configure_file(packaging/boomvale.metainfo.xml.in ${packaging_out}/${BOOMVALE_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/boomvale.6.in ${packaging_out}/boomvale.6 @ONLY)
configure_file(packaging/changelog.in ${packaging_out}/changelog @ONLY)

# The icons: the window icon's tank, each size scaled by whole pixels.
add_executable(boomvale_icons packaging/make_icons.cpp)
target_link_libraries(boomvale_icons PRIVATE boomvale_game)
set(icon_files)
foreach(size ${BOOMVALE_ICON_SIZES})
  list(APPEND icon_files ${packaging_out}/icons/${size}x${size}/apps/${BOOMVALE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND boomvale_icons ${packaging_out}/icons ${BOOMVALE_APP_ID} ${BOOMVALE_ICON_SIZES}
  DEPENDS boomvale_icons
  COMMENT "Drawing the icons")

# The screenshot: a headless demonstration, snapped in its first battle.
add_custom_command(OUTPUT ${packaging_out}/screenshot.png
  COMMAND ${CMAKE_COMMAND} -E env BOOMVALE_DRIVER=headless
          BOOMVALE_INPUT=${CMAKE_SOURCE_DIR}/packaging/screenshot.script
          BOOMVALE_SNAPSHOTS=${packaging_out} $<TARGET_FILE:boomvale> D > farewell.txt
  DEPENDS boomvale packaging/screenshot.script
  WORKING_DIRECTORY ${packaging_out}/screenshot-run
  COMMENT "Taking the screenshot")

# Debian wants the manual page and the changelog compressed, with no time stamp.
foreach(file boomvale.6 changelog)
  add_custom_command(OUTPUT ${packaging_out}/${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${packaging_out}/${file}
    WORKING_DIRECTORY ${packaging_out})
endforeach()

add_custom_target(boomvale_desktop_files ALL
  DEPENDS ${icon_files} ${packaging_out}/screenshot.png ${packaging_out}/boomvale.6.gz ${packaging_out}/changelog.gz)

install(TARGETS boomvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_out}/${BOOMVALE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${BOOMVALE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${packaging_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${packaging_out}/boomvale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/boomvale)

set(CPACK_PACKAGE_NAME boomvale)
set(CPACK_PACKAGE_VERSION ${BOOMVALE_VERSION})
set(CPACK_PACKAGE_CONTACT "${BOOMVALE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based tank battles for two to ten players at one PC")
# CPack puts the summary first and indents each line of the description.
set(CPACK_PACKAGE_DESCRIPTION "BoomVale is a turn-based artillery game: tanks on a random hilly landscape
take turns to set the angle and the power of their barrel, allow for the
wind and fire. Ten weapons from hand grenades to earthquakes, a shop
between games, computer players with five personalities and a table of
lucky shots; a faithful remake of a DOS game for a 16-colour VGA screen.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BOOMVALE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)
