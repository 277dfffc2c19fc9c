// The arithmetic of a message dialog's button row.
#include "manager/dialogs/button_row.h"

#include <algorithm>

// Finds the common width first, since centring and widening both depend on the total it gives.
TButtonRow ArrangeButtonRow(const std::vector<int>& captionWidths, int firstWidth, int gap, int clientWidth)
{
    TButtonRow row;
    if (captionWidths.empty()) return row;
    row.Width = firstWidth;
    for (int caption : captionWidths) row.Width = std::max(row.Width, caption + kButtonCaptionPadding);

    const int count = static_cast<int>(captionWidths.size());
    const int rowWidth = count * row.Width + (count - 1) * gap;
    int left = (clientWidth - rowWidth) / 2;
    if (left < 0) {
        // Three buttons of 80 with gaps of 8 need 256; in 200 `left` is -28, so the dialog grows
        // by 56 + 16 to 272.
        row.WidenBy = 2 * -left + kWidenedRowMargin * 2;
        left = kWidenedRowMargin;
    }
    for (int i = 0; i < count; ++i) row.Lefts.push_back(left + i * (row.Width + gap));
    return row;
}
