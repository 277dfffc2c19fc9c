// TDigitEdit: a single-line edit that takes only digits and control characters (Backspace, the clipboard keys) as typed keys.
#pragma once

#include "ui/line_edit.h"

class TDigitEdit : public TLineEdit {
public:
    TDigitEdit(HWND parent, int id, const RECT& bounds) : TLineEdit(parent, id, bounds) {}

protected:
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
