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

# The printer that the FILES entry names: the configured one, and the default.
zavelo_roff_text(ZAVELO_MAN_PRINTER "${ZAVELO_PRINTER_DEVICE}")
zavelo_roff_text(ZAVELO_MAN_PRINTER_DEFAULT "${ZAVELO_PRINTER_DEVICE_DEFAULT}")

set(ZAVELO_MAN_PAGE ${PROJECT_BINARY_DIR}/man/zavelo.1)
configure_file(${PROJECT_SOURCE_DIR}/man/zavelo.1.in ${ZAVELO_MAN_PAGE} @ONLY)
