// TDigitEdit: typed characters other than the digits and the control characters (codes below 32) are dropped.
#include "ui/digit_edit.h"

LRESULT TDigitEdit::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && wParam >= 32 && (wParam < '0' || wParam > '9')) return 0;
    return TLineEdit::ControlMessage(message, wParam, lParam);
}
