# Installing zavelo and packing it for Debian.
#
#   cmake --install build [--prefix /usr/local]    the program and its manual page
#   cmake --build build --target package          build/zavelo_<version>_<arch>.deb
#
# A plain install lays out exactly two files:
#   <prefix>/bin/zavelo
#   <prefix>/share/man/man1/zavelo.1
# The Debian package installs to /usr and carries the manual page compressed,
# as Debian does (/usr/share/man/man1/zavelo.1.gz); it is compressed in the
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
install(FILES ${PROJECT_SOURCE_DIR}/man/zavelo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- The Debian package -------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "zavelo maintainers")
set(CPACK_PACKAGE_CONTACT "zavelo maintainers <maintainers@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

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

# The manual page is compressed in the staging tree, after CPack has installed
# into it and before it packs it.
find_program(ZAVELO_GZIP gzip REQUIRED)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/zavelo_package_man.cmake @ONLY CONTENT [==[
set(man_dir "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/@CMAKE_INSTALL_MANDIR@")
file(GLOB pages "${man_dir}/man[1-9]/*.[1-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual page to compress under ${man_dir}")
endif()
foreach(page IN LISTS pages)
  # -n: no name or time stamp in the header, so the same page gives the same bytes.
  execute_process(COMMAND "@ZAVELO_GZIP@" -9nf "${page}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed: ${status}")
  endif()
endforeach()
]==])
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/zavelo_package_man.cmake)

include(CPack)
