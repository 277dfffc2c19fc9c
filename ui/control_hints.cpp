// TControlHints: one tooltip window for the form, each control a tool of it that takes its own mouse messages.
#include "ui/control_hints.h"

#include <commctrl.h>

#include "ui/common_controls.h"

TControlHints::TControlHints(HWND form) : form_(form)
{
    InitCommonControlsOnce();
    tooltip_.Reset(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr));
}

void TControlHints::Add(HWND control, const std::string& hint)
{
    if (!tooltip_) return;
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The tooltip keeps its own copy of the text.
    std::string text = hint;
    tool.lpszText = text.data();
    ::SendMessageA(tooltip_.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}
