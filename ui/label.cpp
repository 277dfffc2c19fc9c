// TLabel: a "STATIC" child control of the left or centre text style.
#include "ui/label.h"

#include "ui/window.h"

namespace {

DWORD StyleOf(const TLabelStyle& style)
{
    const DWORD alignment = style.Alignment == TLabelAlignment::Centre ? SS_CENTER : SS_LEFT;
    return alignment | (style.Notify ? SS_NOTIFY : 0);
}

} // namespace

TLabel::TLabel(HWND parent, int id, const std::string& text, const RECT& bounds, HFONT font, const TLabelStyle& style)
    : handle_(CreateChildControl(parent, "STATIC", text, StyleOf(style), bounds, id, font))
{
}
