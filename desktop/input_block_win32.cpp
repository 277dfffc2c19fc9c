// The system's BlockInput, looked up in user32.dll at each call.
#include "desktop/input_block.h"

#include <windows.h>

#include "ui/handles.h"

bool CallSystemBlockInput(bool block)
{
    using TBlockInput = BOOL(WINAPI*)(BOOL);
    const TModuleHandle user32(::LoadLibraryA("user32.dll"));
    if (!user32) return false;
    const auto blockInput =
        reinterpret_cast<TBlockInput>(reinterpret_cast<void (*)()>(::GetProcAddress(user32.Get(), "BlockInput")));
    if (!blockInput) return false;
    return blockInput(block ? TRUE : FALSE) != FALSE;
}
