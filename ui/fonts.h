// Fonts of the program's windows: the system's message and caption fonts, variants of a font (size, bold, italic, underline), and point sizes to pixel heights.
#pragma once

#include <optional>

#include <windows.h>

#include "ui/handles.h"

struct TFontVariant {
    int HeightPercent = 100;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// The fonts the system uses in message boxes and in window captions; nothing when the system cannot tell.
std::optional<LOGFONTA> SystemMessageLogFont();
std::optional<LOGFONTA> SystemCaptionLogFont();

// The font the system uses in message boxes; empty when the system cannot tell it.
TFontHandle CreateMessageFont();
// `base` changed as `variant` says; empty when the font cannot be made.
TFontHandle CreateFontVariant(HFONT base, const TFontVariant& variant);

// The screen's logical pixels per inch, vertically.
int ScreenPixelsPerInch();
// A LOGFONT height (negative: the character height without internal leading) for a size in points.
int FontHeightForPoints(int points, int pixelsPerInch);
// The size in points, rounded, of a LOGFONT height of either sign.
int PointsForFontHeight(int height, int pixelsPerInch);
