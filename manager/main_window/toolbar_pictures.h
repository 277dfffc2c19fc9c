// The 16x16 pictures of the main window's tool buttons and search bar, drawn at run time into one image list.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/handles.h"

// The index of each picture in the list; the ones between Help and SearchGo are kept free (blank).
namespace ToolbarPicture {
inline constexpr int RunNow = 0;
inline constexpr int Stop = 1;
inline constexpr int Record = 2;
inline constexpr int New = 3;
inline constexpr int Properties = 4;
inline constexpr int Edit = 5;
inline constexpr int Delete = 6;
inline constexpr int NewGroup = 7;
inline constexpr int DeleteGroup = 8;
inline constexpr int GroupProperties = 9;
inline constexpr int LogFile = 10;
inline constexpr int Shortcut = 11;
inline constexpr int Compile = 12;
inline constexpr int Help = 13;
inline constexpr int SearchGo = 20;
inline constexpr int SearchClear = 21;
inline constexpr int Count = 22;
inline constexpr int Size = 16;
} // namespace ToolbarPicture

// The pictures on a transparent background; an empty handle when the system refuses the list or a picture.
TUniqueHandle<TImageListHandleTraits> CreateToolbarPictures();
