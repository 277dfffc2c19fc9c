// The main window's small pictures: the macro list's row images and the group tree's folders, drawn at run time.
#pragma once

#include "ui/image_list.h"

// The macro list's row images, by their index in MacroRowImages().
namespace MacroRowImage {
inline constexpr int Scheduled = 0;         // a clock
inline constexpr int Recording = 1;         // a red dot
inline constexpr int NotScheduled = 2;      // a page
inline constexpr int ScheduleDisabled = 3;  // a grey clock
inline constexpr int Spare = 4;             // the page again
inline constexpr int Encrypted = 5;         // a padlock
inline constexpr int Count = 6;
} // namespace MacroRowImage

// The group tree's images, by their index in GroupImages().
namespace GroupImage {
inline constexpr int OpenFolder = 0;    // the selected group
inline constexpr int ClosedFolder = 1;  // every other group
inline constexpr int Count = 2;
} // namespace GroupImage

// 16x16 pictures with transparent backgrounds.
TImageList MacroRowImages();
TImageList GroupImages();
