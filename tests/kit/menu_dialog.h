// A dialog of the program opened from its main window's menu bar, as a user chooses the item, and found once it is ready to be driven.
#pragma once

#include <string_view>
#include <vector>

#include <windows.h>

#include "tests/kit/program_control.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/wait_for.h"

// Chooses the item `caption` of the menu `menu` of `window`'s menu bar (both with their "&" marks),
// then waits for the top-level window of class `className` of the process `processId` to show,
// enabled, with its control `readyId` made. Null when the item is missing or the dialog did not come.
inline HWND OpenDialogFromMenu(HWND window, std::string_view menu, std::string_view caption, DWORD processId,
                               const char* className, int readyId)
{
    const std::vector<TRemoteMenu> bar = ReadMenuBar(window);
    const TRemoteMenuItem* item = FindMenuItem(bar, menu, caption);
    if (!item) return nullptr;
    ::PostMessageA(window, WM_COMMAND, item->Id, 0);
    HWND dialog = nullptr;
    const bool ready = WaitFor([&] {
        dialog = FindProgramWindow(processId, className);
        return dialog && ::IsWindowVisible(dialog) && ::IsWindowEnabled(dialog) && ::GetDlgItem(dialog, readyId);
    });
    return ready ? dialog : nullptr;
}
