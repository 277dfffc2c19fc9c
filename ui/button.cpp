// TButton, TCheckBox and TOptionButton: "BUTTON" child controls of the push button, automatic check box and radio button styles.
#include "ui/button.h"

#include "ui/window.h"

// Creates the three button kinds as child windows through CreateChildControl and keeps only their
// handles. The check state is stored nowhere in the objects: each read or write is a message to
// the control, so a user's click on an automatic box shows up in the next State call.
TButton::TButton(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font, bool isDefault)
    : handle_(CreateChildControl(parent, "BUTTON", caption, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                 bounds, id, font))
{
}

TCheckBox::TCheckBox(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font, bool threeState)
    : handle_(CreateChildControl(parent, "BUTTON", caption, WS_TABSTOP | (threeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX),
                                 bounds, id, font))
{
}

TCheckState TCheckBox::State() const
{
    switch (::SendMessageA(handle_, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED: return TCheckState::Checked;
    case BST_INDETERMINATE: return TCheckState::Grayed;
    // BST_UNCHECKED is 0, which is also what SendMessageA gives for a window that no longer
    // exists, so a box destroyed with its parent reads as unchecked.
    default: return TCheckState::Unchecked;
    }
}

void TCheckBox::SetState(TCheckState state)
{
    WPARAM check = BST_UNCHECKED;
    if (state == TCheckState::Checked) check = BST_CHECKED;
    if (state == TCheckState::Grayed) check = BST_INDETERMINATE;
    ::SendMessageA(handle_, BM_SETCHECK, check, 0);
}

TOptionButton::TOptionButton(HWND parent, int id, const std::string& caption, const RECT& bounds, HFONT font)
    : handle_(CreateChildControl(parent, "BUTTON", caption, WS_TABSTOP | BS_RADIOBUTTON, bounds, id, font))
{
}

bool TOptionButton::Checked() const { return ::SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TOptionButton::SetChecked(bool checked)
{
    ::SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
