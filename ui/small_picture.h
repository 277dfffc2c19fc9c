// A small square picture drawn at run time into a screen-compatible bitmap on a background of one colour.
#pragma once

#include <windows.h>

#include "ui/handles.h"

// `size` by `size` pixels filled with `background`, then drawn on by `draw`; empty when the system
// refuses the bitmap. The bitmap is out of the drawing context again when it comes back, so that a
// menu or an image list may take it.
template <typename Draw>
TBitmapHandle DrawSmallPicture(HDC screen, int size, HBRUSH background, Draw draw)
{
    const TMemoryDC dc(::CreateCompatibleDC(screen));
    TBitmapHandle bitmap(::CreateCompatibleBitmap(screen, size, size));
    if (!dc || !bitmap) return {};
    {
        const TSelectedObject selected(dc.Get(), bitmap.Get());
        const RECT all{0, 0, size, size};
        ::FillRect(dc.Get(), &all, background);
        draw(dc.Get());
    }
    return bitmap;
}
