# The shipped programs. A release build (RelWithDebInfo: optimised, with debug information) moves each program's
# symbols into symbols/NAME.debug of the build, kept for crash reports, and leaves the program stripped with a
# link to that file.
set(KOLVEX_SYMBOLS_DIR ${PROJECT_BINARY_DIR}/symbols)

function(kolvex_split_symbols target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    return()
  endif()
  set(symbols ${KOLVEX_SYMBOLS_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KOLVEX_SYMBOLS_DIR}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${symbols}
    COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${symbols} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
