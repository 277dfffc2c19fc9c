// The font dialog: a font choice (face, size, colour, effects), the system's dialog to change it, and the font it makes.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

#include "ui/handles.h"

struct TFontChoice {
    std::string Name;
    int PointSize = 8;
    COLORREF Color = RGB(0, 0, 0);
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TFontChoice&) const = default;
};

// Shows the system's font dialog with effects and colour, starting at `start`; nothing when cancelled.
std::optional<TFontChoice> ChooseFontDialog(HWND owner, const TFontChoice& start);

// The font of the choice at the screen's pixels per inch (the colour is the caller's to apply); empty when
// the font cannot be made.
TFontHandle CreateFontFor(const TFontChoice& choice);

// The system's caption font (the face it is drawn with), black and regular.
TFontChoice CaptionFontChoice();
