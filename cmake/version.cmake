# SPDX-License-Identifier: GPL-2.0-or-later
# The version and the release date, written once: the newest entry of
# debian/changelog. The game's title, --version, the manual page, the
# AppStream release and the Debian package all follow it, so a new release
# is one `dch -v VERSION-1` and nothing else.
#   BOOMVALE_VERSION        the upstream version of that entry (2.07 of 2.07-1)
#   BOOMVALE_RELEASE_DATE   the entry's day as YYYY-MM-DD
# The upstream tarball (tools/package) leaves debian/ to the distributions
# and carries the two in the file RELEASE instead: "VERSION YYYY-MM-DD".
set(boomvale_changelog "${PROJECT_SOURCE_DIR}/debian/changelog")
set(boomvale_release "${PROJECT_SOURCE_DIR}/RELEASE")
if(NOT EXISTS "${boomvale_changelog}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${boomvale_release}")
  file(STRINGS "${boomvale_release}" boomvale_release_line LIMIT_COUNT 1)
  if(NOT boomvale_release_line MATCHES "^([0-9][0-9.]*) ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message(FATAL_ERROR "neither debian/changelog nor a RELEASE file with \"VERSION YYYY-MM-DD\"")
  endif()
  set(BOOMVALE_VERSION "${CMAKE_MATCH_1}")
  set(BOOMVALE_RELEASE_DATE "${CMAKE_MATCH_2}")
  return()
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${boomvale_changelog}")
file(STRINGS "${boomvale_changelog}" boomvale_changelog_head LIMIT_COUNT 1 REGEX "^[a-z]")
file(STRINGS "${boomvale_changelog}" boomvale_changelog_trailer LIMIT_COUNT 1 REGEX "^ -- ")
if(NOT boomvale_changelog_head MATCHES "^boomvale \\(([0-9][0-9.]*)(-[^)]+)?\\) ")
  message(FATAL_ERROR "debian/changelog: no version in its first line \"${boomvale_changelog_head}\"")
endif()
set(BOOMVALE_VERSION "${CMAKE_MATCH_1}")
# " -- NAME <MAIL>  Thu, 17 Dec 2026 12:00:00 +0000": the day as written.
if(NOT boomvale_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in \"${boomvale_changelog_trailer}\"")
endif()
set(boomvale_day "${CMAKE_MATCH_1}")
set(boomvale_year "${CMAKE_MATCH_3}")
set(boomvale_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND boomvale_months "${CMAKE_MATCH_2}" boomvale_month)
if(boomvale_month LESS 0)
  message(FATAL_ERROR "debian/changelog: no month in \"${boomvale_changelog_trailer}\"")
endif()
math(EXPR boomvale_month "${boomvale_month} + 1")
foreach(part boomvale_day boomvale_month)
  if(${part} LESS 10)
    set(${part} "0${${part}}")
  endif()
endforeach()
set(BOOMVALE_RELEASE_DATE "${boomvale_year}-${boomvale_month}-${boomvale_day}")
