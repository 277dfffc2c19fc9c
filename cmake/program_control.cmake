# The kit that drives the program from outside: its texts (pure, built natively too), the program control
# library, the reading of another process's controls, screen captures and the console tool kolvexctl. The tests use them, and so does the start-up benchmark, which
# builds without the tests.
include_guard(GLOBAL)

set(KOLVEX_KIT_DIR ${PROJECT_SOURCE_DIR}/tests/kit)

# Box lines, the answers' choice, a reply's result.
add_library(kolvex_kit_lines STATIC ${KOLVEX_KIT_DIR}/kit_lines.cpp)
target_include_directories(kolvex_kit_lines PUBLIC ${PROJECT_SOURCE_DIR})

if(WIN32)
  # The main window, run requests by copy-data message, the boxes of another process, the program's end.
  add_library(kolvex_program_control STATIC ${KOLVEX_KIT_DIR}/program_control.cpp)
  target_link_libraries(kolvex_program_control PUBLIC kolvex_kit_lines kolvex_ui)

  # The list, tree, menu bar, toolbars, status bar and script memo of another process, read and clicked
  # from outside, and the script editor window worked through them.
  # The menu bar and list boxes are read inside the window's own process by a hook library the kit loads from its
  # own folder (undecorated export in both builds).
  add_library(kolvex_kit_hook SHARED ${KOLVEX_KIT_DIR}/kit_hook.cpp)
  set_target_properties(kolvex_kit_hook PROPERTIES PREFIX "")
  target_include_directories(kolvex_kit_hook PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(kolvex_kit_hook PRIVATE -Wl,--kill-at)
  add_library(kolvex_remote_controls STATIC ${KOLVEX_KIT_DIR}/remote_controls.cpp ${KOLVEX_KIT_DIR}/remote_editor.cpp)
  target_link_libraries(kolvex_remote_controls PUBLIC kolvex_ui)
  add_dependencies(kolvex_remote_controls kolvex_kit_hook)

  # Screen captures of a window or of the screen, saved as bitmap or PNG files.
  add_library(kolvex_screenshot STATIC ${KOLVEX_KIT_DIR}/window_image.cpp ${KOLVEX_KIT_DIR}/screenshot.cpp)
  target_link_libraries(kolvex_screenshot PUBLIC kolvex_ui windowscodecs ole32 shlwapi uuid)

  # kolvexctl send | run | wait | close | reload | activate | shot | list | tree.
  add_executable(kolvexctl ${KOLVEX_KIT_DIR}/kolvexctl.cpp)
  target_link_libraries(kolvexctl PRIVATE kolvex_program_control kolvex_remote_controls kolvex_screenshot)
endif()

# kolvex_emulated_path(OUT FILE): the path under which a program run by the emulator finds FILE (Wine
# shows the build machine's root as drive Z:).
function(kolvex_emulated_path out file)
  if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
    set(${out} "Z:${file}" PARENT_SCOPE)
  else()
    set(${out} "${file}" PARENT_SCOPE)
  endif()
endfunction()
