// The quick-launch menu of the tray: its items, their shortcut text and picture, and where a new column begins.
#pragma once

#include <string>
#include <vector>

#include "manager/library/macro_table.h"

enum class TQuickLaunchPicture { Scheduled = 0, Recorded = 1, Manual = 2, Disabled = 3 };

struct TQuickLaunchItem {
    std::string Caption {};
    std::string ShortcutText {};
    TQuickLaunchPicture Picture {};
    bool NewColumn = false;
};

// The quick-launch menu: every macro whose quick-launch flag is not "N", in name order (letter case
// ignored; equal names in table order), the table left as it is. The first column holds 19 items,
// every further column 20.
std::vector<TQuickLaunchItem> QuickLaunchItems(const TMacroTable& table);
