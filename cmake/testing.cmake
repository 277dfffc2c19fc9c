# Test registration: one CTest entry per test program; Windows programs run through the emulator (wine64).
set(KOLVEX_TEST_ENVIRONMENT "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "TZ=UTC" "WINEDEBUG=-all")

# kolvex_test_desktop(TEST...): each test takes one desktop of the run for the time it runs (a display and
# its Wine prefix, whose keyboard, focus, foreground and clipboard the test uses as a user would): never two
# tests on one desktop, and as many tests at once as the run has desktops (tools/test.sh, tools/wine_desktop.sh).
function(kolvex_test_desktop)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS desktops:1)
endfunction()

function(kolvex_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KOLVEX_TEST_ENVIRONMENT}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(WIN32)
    kolvex_test_desktop(${name})
  endif()
endfunction()
