# Cross build for 64-bit Windows with mingw-w64 (POSIX threads); tests run under wine64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KOLVEX_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(KOLVEX_WINE_LOADER /usr/lib/wine/wine64 CACHE FILEPATH "Wine loader for 64-bit programs")
# Test programs run through tools/wine_desktop.sh: the loader on the desktop CTest gave the test.
get_filename_component(KOLVEX_WINE_DESKTOP ${CMAKE_CURRENT_LIST_DIR}/../tools/wine_desktop.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVEX_WINE_DESKTOP} ${KOLVEX_WINE_LOADER})
