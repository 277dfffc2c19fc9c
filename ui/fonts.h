// Fonts of the program's dialogs: the system's message font and variants of a font (size, bold, italic, underline).
#pragma once

#include <windows.h>

#include "ui/handles.h"

struct TFontVariant {
    int HeightPercent = 100;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// The font the system uses in message boxes; empty when the system cannot tell it.
TFontHandle CreateMessageFont();
// `base` changed as `variant` says; empty when the font cannot be made.
TFontHandle CreateFontVariant(HFONT base, const TFontVariant& variant);
