# Installing zavelo and packing it for Debian.
#
#   cmake --install build [--prefix /usr/local]    the program and its manual page
#   cmake --build build --target package          build/zavelo_<version>_<arch>.deb
#
# A plain install lays out exactly two files:
#   <prefix>/bin/zavelo
#   <prefix>/share/man/man1/zavelo.1
# The Debian package installs to /usr and, as Debian does, carries the manual
# page compressed (/usr/share/man/man1/zavelo.1.gz), the program stripped, and
# /usr/share/doc/zavelo/copyright and changelog.gz; all of that is done in the
# package's staging tree only, so the plain install is not changed by it.

if(NOT TARGET zavelo)
  message(FATAL_ERROR "include cmake/Packaging.cmake after add_subdirectory(src), which defines zavelo")
endif()

include(GNUInstallDirs)

# Directories the install creates get the usual modes, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

install(TARGETS zavelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZAVELO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- The Debian package -------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zavelo maintainers")
set(CPACK_PACKAGE_CONTACT "${ZAVELO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recipe browser for the text console")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"zavelo shows a main menu of twenty dessert recipes and each recipe one
screen page at a time, on an 80x25 text screen drawn at the top left of
the terminal. Replies are typed into a line editor; standard input and
output may be redirected, and screen output can be echoed to a printer
device.")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# A recipe reference, not a game; no more specific section fits it.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps works out Depends from the libraries the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The package's documents, from packaging/ and LICENSE: the copyright file in
# Debian's machine-readable format, with LICENSE's notice as its licence text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the notice")
endif()
set(ZAVELO_COPYRIGHT "${CMAKE_MATCH_1}")
set(notice "${CMAKE_MATCH_2}")
string(REGEX REPLACE "\n+$" "" notice "${notice}")
# In a field's text a blank line is written " ." and every line starts with a blank.
string(REPLACE "\n\n" "\n.\n" notice "${notice}")
string(REPLACE "\n" "\n " notice "${notice}")
set(ZAVELO_LICENSE_NOTICE " ${notice}")
set(ZAVELO_COPYRIGHT_FILE ${PROJECT_BINARY_DIR}/packaging/copyright)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${ZAVELO_COPYRIGHT_FILE} @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# In the staging tree, after CPack has installed into it and before it packs
# it, as Debian's own tools would: the manual pages compressed, the documents
# added under share/doc/zavelo, and every program stripped of its symbols and
# of the compiler's .comment notes.
find_program(ZAVELO_GZIP gzip REQUIRED)
find_program(ZAVELO_STRIP NAMES ${CMAKE_STRIP} strip REQUIRED)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/zavelo_package_stage.cmake @ONLY CONTENT [==[
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# gzip -n: no name or time stamp in the header, so the same text gives the same bytes.
function(compress file)
  execute_process(COMMAND "@ZAVELO_GZIP@" -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed: ${status}")
  endif()
endfunction()

file(GLOB pages "${usr}/@CMAKE_INSTALL_MANDIR@/man[1-9]/*.[1-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual page to compress under ${usr}/@CMAKE_INSTALL_MANDIR@")
endif()
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

set(doc "${usr}/@CMAKE_INSTALL_DATAROOTDIR@/doc/zavelo")
file(MAKE_DIRECTORY "${doc}")
file(CHMOD "${doc}" "${doc}/.." PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE "@ZAVELO_COPYRIGHT_FILE@" "${doc}/copyright")
file(COPY_FILE "@ZAVELO_CHANGELOG@" "${doc}/changelog")
foreach(file copyright changelog)
  file(CHMOD "${doc}/${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
compress("${doc}/changelog")

file(GLOB_RECURSE files LIST_DIRECTORIES false "${usr}/*")
foreach(file IN LISTS files)
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "@ZAVELO_STRIP@" --remove-section=.comment --remove-section=.note "${file}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip ${file} failed: ${status}")
    endif()
  endif()
endforeach()
]==])
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/zavelo_package_stage.cmake)

include(CPack)
