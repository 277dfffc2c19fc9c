# libjpeg-turbo, built from Debian's source package by tools/deps.sh for this target.
set(KOLVEX_JPEG_ROOT "" CACHE PATH "Install prefix of libjpeg-turbo built for this target")
if(NOT KOLVEX_JPEG_ROOT)
  message(FATAL_ERROR "Set KOLVEX_JPEG_ROOT to libjpeg-turbo built for ${CMAKE_SYSTEM_PROCESSOR} (tools/deps.sh does it)")
endif()
find_library(KOLVEX_JPEG_LIBRARY NAMES libjpeg.a jpeg-static jpeg
  PATHS ${KOLVEX_JPEG_ROOT}/lib ${KOLVEX_JPEG_ROOT}/lib64 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(jpeg_static STATIC IMPORTED GLOBAL)
set_target_properties(jpeg_static PROPERTIES
  IMPORTED_LOCATION ${KOLVEX_JPEG_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${KOLVEX_JPEG_ROOT}/include)
