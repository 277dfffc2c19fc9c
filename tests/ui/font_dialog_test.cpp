// Tests of the font choice: points to pixel heights and back, the font made for a choice, and the system's font dialog started from a choice.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/dialog_driver.h"
#include "ui/application.h"
#include "ui/font_dialog.h"
#include "ui/fonts.h"
#include "ui/form.h"

// Shown in failures.
void PrintTo(const TFontChoice& choice, std::ostream* out)
{
    *out << '"' << choice.Name << "\" " << choice.PointSize << "pt colour " << std::hex << choice.Color << std::dec
         << (choice.Bold ? " bold" : "") << (choice.Italic ? " italic" : "") << (choice.Underline ? " underline" : "")
         << (choice.StrikeOut ? " strike-out" : "");
}

namespace {

// One row of the size table: Height is in pixels and negative, the sign by which LOGFONT means the
// height of the characters and not of the whole cell.
struct TPointCase {
    int Points;
    int PixelsPerInch;
    int Height;
};

TEST(FontSizes, PointsBecomeNegativeHeightsAndComeBack)
{
    // A point is 1/72 inch and both directions round to the nearest: 10 points at 96 per inch are
    // 13.33, so -13, and 13 pixels are 9.75 points, so 10 again. At 72 per inch the two numbers
    // are equal.
    const TPointCase cases[] = {
        {8, 96, -11}, {9, 96, -12}, {10, 96, -13}, {12, 96, -16}, {8, 120, -13}, {10, 120, -17}, {72, 72, -72},
    };
    for (const TPointCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Points) + " points at " + std::to_string(c.PixelsPerInch));
        EXPECT_EQ(FontHeightForPoints(c.Points, c.PixelsPerInch), c.Height);
        EXPECT_EQ(PointsForFontHeight(c.Height, c.PixelsPerInch), c.Points);
        // A positive height has to give the same points, so the sign plays no part on the way
        // back.
        EXPECT_EQ(PointsForFontHeight(-c.Height, c.PixelsPerInch), c.Points);
    }
}

TEST(FontChoice, TheFontMadeForAChoiceHasItsFaceSizeAndEffects)
{
    // Italic is the one effect left off, so effects written to the wrong LOGFONT field would show
    // below.
    const TFontChoice choice{"Tahoma", 12, RGB(0, 0, 255), true, false, true, true};
    const TFontHandle font = CreateFontFor(choice);
    ASSERT_TRUE(font);
    LOGFONTA made{};
    ASSERT_TRUE(::GetObjectA(font.Get(), sizeof(made), &made));
    EXPECT_STREQ(made.lfFaceName, "Tahoma");
    // The screen's resolution differs between machines, so the expected height is computed and not
    // written as a number.
    EXPECT_EQ(made.lfHeight, FontHeightForPoints(12, ScreenPixelsPerInch()));
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_FALSE(made.lfItalic);
    EXPECT_TRUE(made.lfUnderline);
    EXPECT_TRUE(made.lfStrikeOut);
}

TEST(FontChoice, TheCaptionFontIsARegularBlackFontTheSystemKnows)
{
    const TFontChoice caption = CaptionFontChoice();
    EXPECT_FALSE(caption.Name.empty());
    EXPECT_GT(caption.PointSize, 0);
    // The face and size are compared with themselves, since they depend on the system; what this
    // pins down is the black colour and the four effects being off.
    EXPECT_EQ(caption, (TFontChoice{caption.Name, caption.PointSize, RGB(0, 0, 0), false, false, false, false}));
}

class FontDialogTest : public ::testing::Test {
protected:
    // The dialog is opened with this form's handle as its owner, so the form is on screen first.
    void SetUp() override { owner.Show(); }

    // Shows the dialog from `start` while a driver presses the button of `answer`.
    std::optional<TFontChoice> ChooseAnswering(const TFontChoice& start, const std::string& answer)
    {
        // The script has to exist before ChooseFontDialog is called, because that call returns
        // only after the dialog has been answered. "#32770" is the window class of the system's
        // dialogs.
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow dialog = driver.WaitForWindow("#32770");
            dialog.Click(answer);
        });
        const std::optional<TFontChoice> chosen = ChooseFontDialog(owner.Handle(), start);
        EXPECT_EQ(script.Join(), "");
        return chosen;
    }

    // Declared before the owner form, which takes it in its constructor; members are built in this
    // order and destroyed in reverse.
    TApplication application{"Kolvex"};
    TForm owner{application, {"KolvexFontOwner", "Owner", TBorderStyle::Sizeable, 100, 100, 300, 200}};
};

TEST_F(FontDialogTest, OkGivesBackTheChoiceItStartedFromAndCancelNothing)
{
    // A face the system has, whatever fonts the machine has.
    TFontChoice start = CaptionFontChoice();
    // The colour and the effects differ from the regular black caption font, so an OK that lost
    // one of them would not compare equal to the start.
    start.PointSize = 14;
    start.Color = RGB(128, 0, 0);
    start.Bold = start.Italic = start.Underline = start.StrikeOut = true;

    EXPECT_EQ(ChooseAnswering(start, "OK"), start);
    EXPECT_EQ(ChooseAnswering(start, "Cancel"), std::nullopt);
}

} // namespace
