// Fonts of the program's windows: the system's message and caption fonts, variants of a font (size, bold, italic, underline), and point sizes to pixel heights.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "ui/handles.h"

struct TFontVariant {
    int HeightPercent = 100;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int CharSet = -1;  // -1: the base font's
};

// A font as a designed dialog names it: face, size in points, styles and the text colour.
struct TControlFont {
    std::string Name;
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    COLORREF Colour = 0;
};

// The font a designed dialog starts with: the system's message font in black.
TControlFont DefaultControlFont();
// The system's description of `font` (its size in points at the screen's pixels per inch).
LOGFONTA ControlLogFont(const TControlFont& font);
// The font of `font`; empty when it cannot be made.
TFontHandle CreateControlFont(const TControlFont& font);
// The width in pixels of the widest of `texts` drawn in `font`, plus 2; 0 for no texts. Measured on a
// screen device context taken for the call.
int MaxTextWidth(const std::vector<std::string>& texts, HFONT font);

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
