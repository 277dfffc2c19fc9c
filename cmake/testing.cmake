# Test registration: one CTest entry per test program; Windows programs run through the emulator (wine64).
set(KOLVEX_TEST_ENVIRONMENT "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TZ=UTC" "WINEDEBUG=-all")

function(kolvex_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KOLVEX_TEST_ENVIRONMENT}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(WIN32)
    # Every Windows program of a run uses the one display (keyboard, focus, foreground, clipboard):
    # never two at once, even under ctest -j.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
  endif()
endfunction()
