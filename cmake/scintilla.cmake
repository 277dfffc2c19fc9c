# Scintilla, the editing control of the script memo (static), built from Debian's scite source package by
# tools/deps.sh for this target.
set(KOLVEX_SCINTILLA_ROOT "" CACHE PATH "Install prefix of Scintilla built for this target")
if(NOT KOLVEX_SCINTILLA_ROOT)
  message(FATAL_ERROR "Set KOLVEX_SCINTILLA_ROOT to Scintilla built for ${CMAKE_SYSTEM_PROCESSOR} (tools/deps.sh does it)")
endif()
find_library(KOLVEX_SCINTILLA_LIBRARY NAMES libscintilla.a
  PATHS ${KOLVEX_SCINTILLA_ROOT}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(scintilla_static STATIC IMPORTED GLOBAL)
# The system libraries the control calls into: drawing (gdi32, msimg32), windows (user32), input methods
# (imm32) and the clipboard and drag and drop through COM (ole32, oleaut32, uuid).
set_target_properties(scintilla_static PROPERTIES
  IMPORTED_LOCATION ${KOLVEX_SCINTILLA_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${KOLVEX_SCINTILLA_ROOT}/include
  INTERFACE_LINK_LIBRARIES "gdi32;user32;imm32;ole32;uuid;oleaut32;msimg32")
