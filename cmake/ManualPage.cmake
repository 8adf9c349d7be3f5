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

# Where this build's printer echo goes, for FILES and PRINTING: a device
# the page names as a file, or a print destination.
zavelo_roff_text(printer "${ZAVELO_PRINTER}")
if(ZAVELO_PRINTER MATCHES "^/")
  set(ZAVELO_MAN_PRINTER_FILES ".TP\n.I ${printer}\nThe printer device that printer echo writes to in this build (see PRINTING).\nIt is opened when printer echo is first switched on.\n")
  set(ZAVELO_MAN_PRINTER_WHERE "to the printer device\n.IR ${printer} ,\nwritten directly")
elseif(ZAVELO_PRINTER STREQUAL "default")
  set(ZAVELO_MAN_PRINTER_FILES "")
  set(ZAVELO_MAN_PRINTER_WHERE "to the print system's default destination")
else()
  set(ZAVELO_MAN_PRINTER_FILES "")
  set(ZAVELO_MAN_PRINTER_WHERE "to the print destination\n.BR ${printer} ,")
endif()
string(REPLACE "\n" "
" ZAVELO_MAN_PRINTER_FILES "${ZAVELO_MAN_PRINTER_FILES}")
string(REPLACE "\n" "
" ZAVELO_MAN_PRINTER_WHERE "${ZAVELO_MAN_PRINTER_WHERE}")

set(ZAVELO_MAN_PAGE ${PROJECT_BINARY_DIR}/man/zavelo.1)
configure_file(${PROJECT_SOURCE_DIR}/man/zavelo.1.in ${ZAVELO_MAN_PAGE} @ONLY)
