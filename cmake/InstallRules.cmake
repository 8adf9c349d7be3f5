# What cmake --install (and so make install and both packages) lays out:
#   <prefix>/bin/zavelo
#   <prefix>/libexec/zavelo/zavelo-print    (src/printing/helper, when it is built)
#   <prefix>/share/man/man1/zavelo.1
# debian/zavelo.install names the same paths for the packages.

if(NOT TARGET zavelo)
  message(FATAL_ERROR "include cmake/InstallRules.cmake after add_subdirectory(src), which defines zavelo")
endif()

include(GNUInstallDirs)

# Directories the install creates get the usual modes, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

install(TARGETS zavelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZAVELO_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
