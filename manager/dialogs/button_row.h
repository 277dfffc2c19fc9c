// The arithmetic of a message dialog's button row: one width for every button, the row centred, the dialog widened when too narrow.
#pragma once

#include <vector>

// Where the buttons go: each one's left edge in the client area, their common width, and how much
// wider the dialog must become (0: it is wide enough).
struct TButtonRow {
    std::vector<int> Lefts;
    int Width = 0;
    int WidenBy = 0;
};

// Room around a caption on its button, and the margin of a row that did not fit.
inline constexpr int kButtonCaptionPadding = 16;
inline constexpr int kWidenedRowMargin = 8;

// `captionWidths`: each caption's width on one line in the dialog's font, in control order;
// `firstWidth`: the first button's present width; `gap`: the space between the first two buttons;
// `clientWidth`: the dialog's present client width. No buttons give an empty row.
TButtonRow ArrangeButtonRow(const std::vector<int>& captionWidths, int firstWidth, int gap, int clientWidth);
