// The top-level windows in one request, their visibility by style, and class names looked up by class atom.
#include "desktop/window_reads.h"

#include <windows.h>

#include "desktop/window_search.h"

namespace {

HWND AsWindow(intptr_t window) { return reinterpret_cast<HWND>(window); }

BOOL CALLBACK AddWindow(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<intptr_t>*>(data)->push_back(reinterpret_cast<intptr_t>(window));
    return TRUE;
}

} // namespace

std::vector<intptr_t> TopLevelWindows()
{
    std::vector<intptr_t> windows;
    ::EnumDesktopWindows(nullptr, AddWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool TopLevelWindowVisible(intptr_t window) { return (::GetWindowLongA(AsWindow(window), GWL_STYLE) & WS_VISIBLE) != 0; }

std::string TClassNames::Of(intptr_t window)
{
    const uint32_t atom = static_cast<uint16_t>(::GetClassLongW(AsWindow(window), GCW_ATOM));
    if (atom == 0) return WindowClassName(window);
    const auto known = names_.find(atom);
    if (known != names_.end()) return known->second;
    std::string name = WindowClassName(window);
    // A window gone meanwhile gives no name; the next window of the class reads it again.
    if (!name.empty()) names_.emplace(atom, name);
    return name;
}
