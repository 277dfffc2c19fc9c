// TPicture: a "STATIC" child control of the icon style.
#include "ui/picture.h"

#include "ui/window.h"

TPicture::TPicture(HWND parent, int id, POINT origin, HICON icon)
    : handle_(CreateChildControl(parent, "STATIC", "", SS_ICON, {origin.x, origin.y, origin.x + 32, origin.y + 32}, id))
{
    ::SendMessageA(handle_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}
