# The RPM build recipe, <build>/zavelo.spec, made from packaging/zavelo-rpm.in and
# the package's description that cmake/Package.cmake read from debian/.

# In the recipe, % begins a macro.
function(zavelo_rpm_text out value)
  string(REPLACE "%" "%%" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# RPM's summary begins with a capital letter.
string(SUBSTRING "${ZAVELO_SUMMARY}" 0 1 first)
string(SUBSTRING "${ZAVELO_SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
zavelo_rpm_text(ZAVELO_RPM_SUMMARY "${first}${rest}")
zavelo_rpm_text(ZAVELO_RPM_DESCRIPTION "${ZAVELO_DESCRIPTION}")
zavelo_rpm_text(ZAVELO_RPM_CHANGELOG "${ZAVELO_RPM_CHANGELOG}")

# %files: each installed path under RPM's names for its folders; a manual
# page with any suffix, as rpmbuild compresses it.
set(ZAVELO_RPM_FILES "")
foreach(path IN LISTS ZAVELO_INSTALLED)
  if(path MATCHES "^usr/share/man/(.+)$")
    string(APPEND ZAVELO_RPM_FILES "%{_mandir}/${CMAKE_MATCH_1}*\n")
  elseif(path MATCHES "^usr/bin/(.+)$")
    string(APPEND ZAVELO_RPM_FILES "%{_bindir}/${CMAKE_MATCH_1}\n")
  elseif(path MATCHES "^usr/(.+)$")
    string(APPEND ZAVELO_RPM_FILES "%{_prefix}/${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "debian/zavelo.install: ${path} is not under usr/")
  endif()
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/packaging/zavelo-rpm.in ${PROJECT_BINARY_DIR}/zavelo.spec @ONLY)
