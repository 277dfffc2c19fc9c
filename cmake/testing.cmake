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
    # A Windows test owns a desktop (keyboard, focus, foreground, clipboard): a virtual display and a Wine
    # prefix of its own, one of those tools/test.sh starts and names in its resource file for ctest -j.
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS desktop:1)
  endif()
endfunction()
