// Where a message window goes: its size and place from the message settings of one call (no Windows header).
#pragma once

#include <cstdint>

#include "interpreter/message_windows.h"

struct TWindowPlace {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const TWindowPlace&) const = default;
};

struct TScreenSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The outer bounds a message window takes for `call`. `current` is the window as it is now; `reused`:
// the window showed an earlier call. A width or height whose whole number is not 0 sets that size;
// the centred flag centres the window on `screen`, otherwise "CENTER" (exactly) centres it in that
// direction and any other text gives its whole number. A reused window with KeepPosition keeps its
// size and, unless centred, its place.
TWindowPlace PlaceMessageWindow(const TMessageWindowCall& call, const TWindowPlace& current, bool reused,
                                TScreenSize screen);
