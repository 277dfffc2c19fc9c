# libcurl (static, Schannel for TLS), built from Debian's source package by tools/deps.sh for this target.
set(KOLVEX_CURL_ROOT "" CACHE PATH "Install prefix of libcurl built for this target")
if(NOT KOLVEX_CURL_ROOT)
  message(FATAL_ERROR "Set KOLVEX_CURL_ROOT to libcurl built for ${CMAKE_SYSTEM_PROCESSOR} (tools/deps.sh does it)")
endif()
find_library(KOLVEX_CURL_LIBRARY NAMES libcurl.a
  PATHS ${KOLVEX_CURL_ROOT}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(curl_static STATIC IMPORTED GLOBAL)
# The system libraries the static library calls into: sockets (ws2_32), certificates (crypt32), random numbers
# (bcrypt) and the CryptoAPI hashes and keys (advapi32). Schannel's security interface it loads at run time.
set_target_properties(curl_static PROPERTIES
  IMPORTED_LOCATION ${KOLVEX_CURL_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${KOLVEX_CURL_ROOT}/include
  INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;bcrypt;advapi32")
