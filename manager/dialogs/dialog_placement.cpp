// The dialog placement rule: centre on the owner, fall back to the centre of the main window's monitor.
#include "manager/dialogs/dialog_placement.h"

namespace {

TScreenPoint CentredOn(const TScreenRect& area, int width, int height)
{
    return {area.Left + area.Width() / 2 - width / 2, area.Top + area.Height() / 2 - height / 2};
}

bool Inside(const TScreenRect& area, TScreenPoint origin, int width, int height)
{
    return origin.X >= area.Left && origin.Y >= area.Top && origin.X + width <= area.Right &&
           origin.Y + height <= area.Bottom;
}

} // namespace

TScreenPoint DialogPosition(const TScreenRect& owner, const TScreenRect& monitor, int width, int height)
{
    const TScreenPoint onOwner = CentredOn(owner, width, height);
    if (Inside(monitor, onOwner, width, height)) return onOwner;
    return CentredOn(monitor, width, height);
}
