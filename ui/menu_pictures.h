// TMenuPictures: the four 16x16 pictures beside quick-launch menu items (scheduled, recorded, manual, disabled), drawn at run time.
#pragma once

#include <array>

#include <windows.h>

#include "ui/handles.h"

class TMenuPictures {
public:
    static constexpr int Scheduled = 0;
    static constexpr int Recorded = 1;
    static constexpr int Manual = 2;
    static constexpr int Disabled = 3;
    static constexpr int Count = 4;
    static constexpr int Size = 16;

    // Draws the pictures on the menu's background colour; a picture the system refuses stays null.
    TMenuPictures();

    // The picture of `index` (owned by this object); null outside 0 to Count - 1.
    HBITMAP Picture(int index) const;

private:
    std::array<TBitmapHandle, Count> pictures_;
};
