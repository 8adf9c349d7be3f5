# The manual page, configured from man/zavelo.1.in at configure time: the
# version and date of the newest changelog entry, and the configured values
# the page names. The installed page is this one, ${ZAVELO_MAN_PAGE}.

# roff text for a value: a backslash is the escape character, a hyphen-minus
# is written \- so that it stays one when the page is copied from, and a
# double quote would end a macro's argument.
function(zavelo_roff_text out value)
  string(REPLACE "\\" "\\e" value "${value}")
  string(REPLACE "-" "\\-" value "${value}")
  string(REPLACE "\"" "\\(dq" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The NAME line's summary, the package's.
zavelo_roff_text(ZAVELO_MAN_SUMMARY "${ZAVELO_SUMMARY}")

# Where this build's printer echo goes, for FILES and PRINTING: a device
# the page names as a file, or a print destination through the print helper,
# which a build without libcups does not have. A build for a device installs
# the helper too, and never starts it.
zavelo_roff_text(printer "${ZAVELO_PRINTER}")
set(ZAVELO_MAN_PRINTER_FILES "")
set(ZAVELO_MAN_HELPER_FILES "")
# What follows the helper's name in PRINTING: where FILES lists it, if it does.
set(ZAVELO_MAN_HELPER_SEE ",")
if(TARGET zavelo_print)
  if(ZAVELO_PRINTER MATCHES "^/")
    set(helper_use "It is linked with libcups; this build, which prints to a device, never\nstarts it.\n")
  else()
    set(helper_use "It is started for each print job and linked with libcups.\n")
  endif()
  set(ZAVELO_MAN_HELPER_FILES ".TP\n.I ../libexec/zavelo/zavelo\\-print\nThe print helper, found at this path relative to the folder that holds\n.B zavelo\nitself (for the packages,\n.IR /usr/libexec/zavelo/zavelo\\-print ).\nNothing else chooses it: not the environment, not the current folder.\n${helper_use}")
  set(ZAVELO_MAN_HELPER_SEE "\" (see FILES),\"")
endif()
if(ZAVELO_PRINTER MATCHES "^/")
  set(ZAVELO_MAN_PRINTER_FILES ".TP\n.I ${printer}\nThe printer device that printer echo writes to in this build (see PRINTING).\nIt is opened when printer echo is first switched on.\n")
  set(ZAVELO_MAN_PRINTER_WHERE "This build sends printer echo to the printer device\n.IR ${printer} ,\nwritten directly.")
elseif(NOT TARGET zavelo_print)
  set(ZAVELO_MAN_PRINTER_WHERE "This build was made without libcups and has no print helper: printer echo\nreaches no printer, and the first line echoed ends the program with the\nerror report \"Device unavailable\" (cause 0026, see DIAGNOSTICS).")
elseif(ZAVELO_PRINTER STREQUAL "default")
  set(ZAVELO_MAN_PRINTER_WHERE "This build sends printer echo to the print system's default destination.")
else()
  set(ZAVELO_MAN_PRINTER_WHERE "This build sends printer echo to the print destination\n.BR ${printer} .")
endif()

set(ZAVELO_MAN_PAGE ${PROJECT_BINARY_DIR}/man/zavelo.1)
configure_file(${PROJECT_SOURCE_DIR}/man/zavelo.1.in ${ZAVELO_MAN_PAGE} @ONLY)
