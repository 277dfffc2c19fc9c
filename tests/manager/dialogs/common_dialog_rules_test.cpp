// Tests of the dialogs' pure rules: the caption table by modal result, the button row arithmetic, the file filter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/dialogs/button_row.h"
#include "manager/dialogs/dialog_buttons.h"
#include "ui/file_dialog_filter.h"

namespace {

using namespace std::string_literals;

struct CaptionCase {
    int ModalResult;
    std::size_t ExpectedIndex;
    std::string ExpectedCaption;
};

TEST(DialogButtonCaptions, EachModalResultFindsItsCaptionAndAnyOtherTheHelpCaption)
{
    // The last two rows use numbers that no named result in the table has: they must land on index
    // 10 as mrNone does, not run past the captions.
    const CaptionCase cases[] = {
        {mrYes, 0, "&Yes"},
        {mrNo, 1, "&No"},
        {mrOk, 2, "OK"},
        {mrCancel, 3, "Cancel"},
        {mrAbort, 4, "&Abort"},
        {mrRetry, 5, "&Retry"},
        {mrIgnore, 6, "&Ignore"},
        {mrAll, 7, "&All"},
        {mrNoToAll, 8, "N&o to All"},
        {mrYesToAll, 9, "Yes to &All"},
        {mrNone, 10, "&Help"},
        {11, 10, "&Help"},
        {-1, 10, "&Help"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.ModalResult);
        EXPECT_EQ(ModalResultToCaptionIndex(c.ModalResult), c.ExpectedIndex);
        EXPECT_EQ(ButtonCaption(c.ModalResult), c.ExpectedCaption);
    }
    EXPECT_EQ(DialogCaptions().DontShowAgain, "Don't show this dialog again");
}

TEST(DialogButtonCaptions, EveryButtonKindFindsTheCaptionAtItsOwnPlace)
{
    // Goes from kind to modal result to caption index and expects the starting number back, so
    // TDialogButton and the captions must keep the same order; a kind moved in only one of them
    // fails here.
    for (int kind = 0; kind < static_cast<int>(kButtonCaptionCount); ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ModalResultToCaptionIndex(ModalResultOf(static_cast<TDialogButton>(kind))),
                  static_cast<std::size_t>(kind));
    }
}

struct RowCase {
    const char* Name;
    std::vector<int> CaptionWidths;
    int FirstWidth;
    int Gap;
    int ClientWidth;
    std::vector<int> ExpectedLefts;
    int ExpectedWidth;
    // Pixels to add to ClientWidth; 0 while the row fits.
    int ExpectedWidenBy;
};

TEST(ButtonRow, ButtonsTakeOneWidthAndTheRowIsCentredOrTheDialogWidened)
{
    // Each button is as wide as the first width or the longest caption plus 16, whichever is
    // greater: 90 gives 106. Three of those with two gaps of 6 take 330, so in 400 the first
    // starts at (400 - 330) / 2 = 35. Three of 116 take 360: in 200 the start would be -80, so the
    // dialog grows by 2 * 80 + 16 = 176 and the row starts at 8. In 355 the start of -2.5 becomes
    // -2, hence 20.
    const RowCase cases[] = {
        {"short captions keep the first width", {20, 30}, 75, 6, 300, {72, 153}, 75, 0},
        {"the longest caption sets every width", {90, 40, 40}, 75, 6, 400, {35, 147, 259}, 106, 0},
        {"one button, no gap", {10}, 75, 0, 100, {12}, 75, 0},
        {"a row that just fits starts at the edge", {59, 59}, 75, 10, 160, {0, 85}, 75, 0},
        {"too narrow: widened by twice the overhang and 16", {100, 100, 100}, 75, 6, 200, {8, 130, 252}, 116, 176},
        {"an odd overhang is halved towards zero", {100, 100, 100}, 75, 6, 355, {8, 130, 252}, 116, 20},
        {"no buttons", {}, 75, 6, 300, {}, 0, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TButtonRow row = ArrangeButtonRow(c.CaptionWidths, c.FirstWidth, c.Gap, c.ClientWidth);
        EXPECT_EQ(row.Lefts, c.ExpectedLefts);
        EXPECT_EQ(row.Width, c.ExpectedWidth);
        EXPECT_EQ(row.WidenBy, c.ExpectedWidenBy);
    }
}

struct FilterCase {
    std::string Pairs;
    std::string Expected;
};

TEST(FileDialogFilter, BarsBecomeNulsAndTheListEndsWithTwo)
{
    // The s suffix keeps the NULs inside the expected text; a plain literal would end at the first
    // one and leave the rest uncompared.
    const FilterCase cases[] = {
        {"Icon Files (*.ico)|*.ico", "Icon Files (*.ico)\0*.ico\0\0"s},
        {"Program Files|*.exe|All Files|*.*", "Program Files\0*.exe\0All Files\0*.*\0\0"s},
        {"Macro Settings File (macros.dat)|macros.dat", "Macro Settings File (macros.dat)\0macros.dat\0\0"s},
        {"", ""},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.Pairs);
        EXPECT_EQ(FileDialogFilter(c.Pairs), c.Expected);
    }
}

} // namespace
