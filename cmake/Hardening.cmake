# The hardening every Debian program is built with (dpkg-buildflags):
# position-independent executables, stack protection, fortified C library
# calls, read-only relocations bound at start, and stack-clash and
# control-flow protection where the compiler has them. For every target, so
# that the libraries linked into the program are built alike.

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(OUTPUT_VARIABLE pie_problem LANGUAGES C CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "the linker cannot make position-independent executables: ${pie_problem}")
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ZAVELO_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    add_compile_options(${flag})
  endif()
endforeach()

# The fortified calls need optimisation, and the sanitizers check those
# calls themselves, which the fortified forms would go around.
if(NOT ZAVELO_SANITIZE AND NOT ZAVELO_TSAN AND NOT ZAVELO_FUZZ)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)
