// What the kit's hook library writes, inside a window's own process, into a block the kit reads back: a window's menu bar and a list box's items, their layouts and the messages that ask for them.
//
// Menus are kept by the process that made them, and the list box's item texts are not carried
// between processes: under Wine another process cannot read either, so the kit has the window's own
// thread read them (the hook library, called for the messages below).
#pragma once

#include <cstdint>

// The hook library beside the kit's programs, and its hook procedure (WH_CALLWNDPROC).
inline constexpr const char* kKitHookLibrary = "kolvex_kit_hook.dll";
inline constexpr const char* kKitHookProcedure = "KolvexKitHook";

// Every snapshot starts with this mark, set once the window's thread has filled it.
struct TSnapshotMark {
    uint32_t Written;
};

// ---- Menu bar

// Sent to a window with the address, in the window's process, of a TMenuSnapshot to fill.
inline constexpr const char* kReadMenuBarMessageName = "KolvexKit_ReadMenuBar";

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
    uint32_t Written;
    uint32_t Count;
    TMenuSnapshotEntry Entries[kMostMenuEntries];
};

// ---- List box

// Sent to a list box with the address, in its process, of a TListBoxSnapshot followed by Capacity
// bytes, where the items' texts go one after another, each NUL-terminated.
inline constexpr const char* kReadListBoxMessageName = "KolvexKit_ReadListBox";

struct TListBoxSnapshot {
    uint32_t Written;
    uint32_t Capacity;  // set by the kit
    uint32_t Count;     // the items written
    uint32_t Used;      // the bytes of their texts
    uint32_t Complete;  // every item fitted
};
