// TLabel: static text, left-aligned or centred, wrapped at word ends, optionally telling its parent of clicks (a link).
#pragma once

#include <string>

#include <windows.h>

enum class TLabelAlignment { Left, Centre };

struct TLabelStyle {
    TLabelAlignment Alignment = TLabelAlignment::Left;
    bool Notify = false;  // clicks arrive at the parent as STN_CLICKED commands
};

class TLabel {
public:
    TLabel(HWND parent, int id, const std::string& text, const RECT& bounds, HFONT font, const TLabelStyle& style = {});

    HWND Handle() const { return handle_; }

private:
    HWND handle_;  // a child of the parent window, destroyed with it
};
