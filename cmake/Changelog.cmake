# The release this tree is, read from packaging/changelog (Debian's changelog
# format), before project(): its newest entry gives
#   ZAVELO_VERSION       the version, "1.0.0", which becomes the project's
#   ZAVELO_RELEASE_DATE  the entry's date as YYYY-MM-DD, for the manual page
#   ZAVELO_MAINTAINER    "name <address>" from the entry's sign-off line
# so that the package, the manual page and --version cannot disagree.

set(ZAVELO_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog)
cmake_path(NORMAL_PATH ZAVELO_CHANGELOG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZAVELO_CHANGELOG})

file(STRINGS ${ZAVELO_CHANGELOG} changelog_lines)

# The first line: "zavelo (1.0.0) unstable; urgency=medium".
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^zavelo \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) [a-z-]+; urgency=[a-z]+$")
  message(FATAL_ERROR "${ZAVELO_CHANGELOG}: the first line is not \"zavelo (X.Y.Z) <distribution>; urgency=<urgency>\": ${changelog_head}")
endif()
set(ZAVELO_VERSION ${CMAKE_MATCH_1})

# The entry's sign-off, its first line that starts " -- ":
# " -- name <address>  Wed, 23 Dec 2026 12:00:00 +0000".
set(changelog_signoff "")
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- ")
    set(changelog_signoff "${line}")
    break()
  endif()
endforeach()
if(NOT changelog_signoff MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9:]+ [-+][0-9]+$")
  message(FATAL_ERROR "${ZAVELO_CHANGELOG}: no sign-off line \" -- name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\" in the newest entry")
endif()
set(ZAVELO_MAINTAINER "${CMAKE_MATCH_1}")
set(changelog_day ${CMAKE_MATCH_2})
set(changelog_month ${CMAKE_MATCH_3})
set(changelog_year ${CMAKE_MATCH_4})

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${changelog_month} month_index)
if(month_index LESS 0)
  message(FATAL_ERROR "${ZAVELO_CHANGELOG}: \"${changelog_month}\" in the sign-off line is not a month")
endif()
math(EXPR month_number "${month_index} + 1")
string(LENGTH "${month_number}" length)
if(length EQUAL 1)
  set(month_number "0${month_number}")
endif()
string(LENGTH "${changelog_day}" length)
if(length EQUAL 1)
  set(changelog_day "0${changelog_day}")
endif()
set(ZAVELO_RELEASE_DATE "${changelog_year}-${month_number}-${changelog_day}")
