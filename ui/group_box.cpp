// TGroupBox: a "BUTTON" child control of the group box style.
#include "ui/group_box.h"

#include "ui/window.h"

TGroupBox::TGroupBox(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font)
    : handle_(CreateChildControl(parent, "BUTTON", caption, BS_GROUPBOX, bounds, id, font))
{
}
