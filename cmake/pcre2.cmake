# PCRE2 (static, 8-bit code units only), the regular expressions of the editor's find and replace, built from
# Debian's source package by tools/deps.sh for this target (natively too: the search is pure code).
set(KOLVEX_PCRE2_ROOT "" CACHE PATH "Install prefix of PCRE2 built for this target")
if(NOT KOLVEX_PCRE2_ROOT)
  message(FATAL_ERROR "Set KOLVEX_PCRE2_ROOT to PCRE2 built for ${CMAKE_SYSTEM_PROCESSOR} (tools/deps.sh does it)")
endif()
find_library(KOLVEX_PCRE2_LIBRARY NAMES libpcre2-8.a
  PATHS ${KOLVEX_PCRE2_ROOT}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(pcre2_static STATIC IMPORTED GLOBAL)
set_target_properties(pcre2_static PROPERTIES
  IMPORTED_LOCATION ${KOLVEX_PCRE2_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${KOLVEX_PCRE2_ROOT}/include
  INTERFACE_COMPILE_DEFINITIONS "PCRE2_STATIC;PCRE2_CODE_UNIT_WIDTH=8")
