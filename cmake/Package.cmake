# The package's one description is kept in Debian's own files, which the
# Debian tools read as they are; CMake reads them here, before project(), so
# that the program and its manual page say the same (packaging/zavelo.spec
# repeats them, and make rpm-check holds it to them):
#   debian/changelog       the newest entry's version, ZAVELO_VERSION
#                          ("1.0.0", which becomes the project's), its date,
#                          ZAVELO_RELEASE_DATE (YYYY-MM-DD, for the manual
#                          page)
#   debian/control         the binary package's Description: the summary,
#                          ZAVELO_SUMMARY, and the rest as plain paragraphs,
#                          ZAVELO_DESCRIPTION
#   debian/copyright       the licence of "Files: *", ZAVELO_LICENSE, in
#                          Debian's name for it (Expat), and as SPDX names
#                          it, ZAVELO_SPDX_LICENSE (MIT)

set(ZAVELO_DEBIAN ${CMAKE_SOURCE_DIR}/debian)
foreach(file changelog control copyright)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZAVELO_DEBIAN}/${file})
endforeach()

# --- debian/changelog ------------------------------------------------------------
# An entry: "zavelo (1.0.0) unstable; urgency=medium", its items ("  * ..."
# and their continuation lines, "    ..."), and its sign-off,
# " -- name <address>  Wed, 23 Dec 2026 12:00:00 +0000".

set(changelog ${ZAVELO_DEBIAN}/changelog)
file(STRINGS ${changelog} lines)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(ZAVELO_VERSION "")
set(entry_version "")
set(items "")
foreach(line IN LISTS lines)
  if(line MATCHES "^zavelo \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) [a-z-]+; urgency=[a-z]+$")
    set(entry_version ${CMAKE_MATCH_1})
    set(items "")
  elseif(line MATCHES "^zavelo ")
    message(FATAL_ERROR "${changelog}: not \"zavelo (X.Y.Z) <distribution>; urgency=<urgency>\": ${line}")
  elseif(line MATCHES "^  \\* (.+)$")
    string(APPEND items "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.+)$")
    string(APPEND items "  ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ -- (.+ <[^>]+>)  ([A-Z][a-z][a-z]), ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9:]+ [-+][0-9]+$")
    set(signer "${CMAKE_MATCH_1}")
    set(weekday ${CMAKE_MATCH_2})
    set(day ${CMAKE_MATCH_3})
    set(month ${CMAKE_MATCH_4})
    set(year ${CMAKE_MATCH_5})
    if(entry_version STREQUAL "" OR items STREQUAL "")
      message(FATAL_ERROR "${changelog}: a sign-off without an entry's first line or items before it: ${line}")
    endif()
    list(FIND months ${month} month_index)
    if(month_index LESS 0)
      message(FATAL_ERROR "${changelog}: \"${month}\" in the sign-off line is not a month")
    endif()
    string(LENGTH "${day}" length)
    if(length EQUAL 1)
      set(day "0${day}")
    endif()
    if(ZAVELO_VERSION STREQUAL "")
      set(ZAVELO_VERSION ${entry_version})
      math(EXPR month_number "${month_index} + 1")
      string(LENGTH "${month_number}" length)
      if(length EQUAL 1)
        set(month_number "0${month_number}")
      endif()
      set(ZAVELO_RELEASE_DATE "${year}-${month_number}-${day}")
    endif()
    set(entry_version "")
  elseif(line MATCHES "^ -- ")
    message(FATAL_ERROR "${changelog}: not \" -- name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\": ${line}")
  endif()
endforeach()
if(ZAVELO_VERSION STREQUAL "")
  message(FATAL_ERROR "${changelog}: no entry signed off")
endif()

# --- debian/control ---------------------------------------------------------------
# The Description field of the binary package's stanza: the summary on its
# first line, then the long description, each line begun with a blank and a
# blank line written " .".

file(STRINGS ${ZAVELO_DEBIAN}/control lines)
set(ZAVELO_SUMMARY "")
set(ZAVELO_DESCRIPTION "")
set(in_description OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^Description: (.+)$")
    set(ZAVELO_SUMMARY "${CMAKE_MATCH_1}")
    set(in_description ON)
  elseif(in_description AND line MATCHES "^ \\.$")
    string(APPEND ZAVELO_DESCRIPTION "\n")
  elseif(in_description AND line MATCHES "^ (.+)$")
    string(APPEND ZAVELO_DESCRIPTION "${CMAKE_MATCH_1}\n")
  else()
    set(in_description OFF)
  endif()
endforeach()
if(ZAVELO_SUMMARY STREQUAL "" OR ZAVELO_DESCRIPTION STREQUAL "")
  message(FATAL_ERROR "${ZAVELO_DEBIAN}/control: no Description with a summary and a long description")
endif()
string(STRIP "${ZAVELO_DESCRIPTION}" ZAVELO_DESCRIPTION)

# --- debian/copyright -------------------------------------------------------------

file(STRINGS ${ZAVELO_DEBIAN}/copyright lines)
set(ZAVELO_LICENSE "")
set(in_all_files OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^Files: ")
    set(in_all_files OFF)
    if(line STREQUAL "Files: *")
      set(in_all_files ON)
    endif()
  elseif(in_all_files AND line MATCHES "^License: ([^ ]+)$")
    set(ZAVELO_LICENSE ${CMAKE_MATCH_1})
  endif()
endforeach()
if(ZAVELO_LICENSE STREQUAL "")
  message(FATAL_ERROR "${ZAVELO_DEBIAN}/copyright: no \"License:\" in the paragraph of \"Files: *\"")
endif()
# Debian's copyright files have names of their own for some licences.
set(spdx_Expat MIT)
if(DEFINED spdx_${ZAVELO_LICENSE})
  set(ZAVELO_SPDX_LICENSE ${spdx_${ZAVELO_LICENSE}})
else()
  set(ZAVELO_SPDX_LICENSE ${ZAVELO_LICENSE})
endif()
