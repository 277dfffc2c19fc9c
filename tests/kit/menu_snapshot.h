// The menu bar of a window as the kit's hook library writes it, inside the window's own process, into a block the kit reads back: its layout and the message that asks for it.
//
// Menus are kept by the process that made them: under Wine another process cannot read their items,
// so the kit has the window's own thread read them (the hook library, called for the message below).
#pragma once

#include <cstdint>

// Sent to a window with the address, in the window's process, of a TMenuSnapshot to fill.
inline constexpr const char* kReadMenuBarMessageName = "KolvexKit_ReadMenuBar";
// The hook library beside the kit's programs, and its hook procedure (WH_CALLWNDPROC).
inline constexpr const char* kMenuHookLibrary = "kolvex_menu_hook.dll";
inline constexpr const char* kMenuHookProcedure = "KolvexMenuHook";

// A menu bar far larger than a program's fits; captions longer than the field are cut.
inline constexpr uint32_t kMostMenuEntries = 200;
inline constexpr uint32_t kMenuCaptionBytes = 256;

// One menu of the bar (Level 0) or one item of the menu before it (Level 1). State and Type are the
// item's MFS_ and MFT_ flags.
struct TMenuSnapshotEntry {
    uint32_t Level;
    uint32_t Id;
    uint32_t State;
    uint32_t Type;
    uint32_t HasSubmenu;
    char Caption[kMenuCaptionBytes];  // NUL-terminated
};

struct TMenuSnapshot {
    uint32_t Written;  // set once the window's thread has filled the snapshot
    uint32_t Count;
    TMenuSnapshotEntry Entries[kMostMenuEntries];
};
