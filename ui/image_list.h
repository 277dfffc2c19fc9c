// TImageList: an owned image list of small pictures of one size, added from icons or from bitmaps with a mask or a colour key.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "ui/handles.h"

class TImageList {
public:
    // A 32-bit list with masks, room for `initialCount` pictures at first; throws std::system_error when
    // the system refuses.
    TImageList(int width, int height, int initialCount);

    HIMAGELIST Handle() const { return list_.Get(); }
    int Count() const;

    // Each returns the index of the new picture, or -1 when the list refuses it. The list copies what it
    // is given: the caller keeps its icon or bitmaps.
    int AddIcon(HICON icon);
    int AddBitmap(HBITMAP image, HBITMAP mask);
    // Pixels of `transparent` colour become transparent.
    int AddBitmap(HBITMAP image, COLORREF transparent);

private:
    TImageListHandle list_;
};
