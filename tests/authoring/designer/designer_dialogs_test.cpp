// Tests of the designer's dialogs on real windows: the object properties of controls and of the dialog (OK, Cancel, refused names, numbers and pictures), the align and size dialogs' answers, and the tab order dialog's reordering.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "authoring/designer/designer_dialog_ids.h"
#include "authoring/designer/designer_dialogs.h"
#include "authoring/designer/picture_data_lines.h"
#include "interpreter/dialog_block.h"
#include "tests/authoring/designer/designer_test_support.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/screenshot.h"
#include "tests/manager/dialogs/dialog_test_owner.h"
#include "tests/ui/bitmap_maker.h"

namespace {

// Keeps a picture of the window in the screens folder, once everything in it is painted.
void Screenshot(HWND window, const std::string& fileName)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // RDW_UPDATENOW with RDW_ALLCHILDREN makes the window and its child controls paint before the
    // call returns, so the save that follows does not catch half-drawn boxes. A failed save is
    // reported, but the test goes on.
    EXPECT_TRUE(SaveWindowPng(window, ScreensFolder() + fileName));
}

using TDrive = std::function<void(const TDrivenWindow&)>;

// Only the Edit and ListBox lines carry a name. The button and the label are looked up as
// "zivButton1" and "zivLabel1", and the image has an empty name until an OK names it. On the
// Button line the fields are caption, left, top, width, height and result, so "Go" shows a height
// of 25 and a result of 1.
const std::vector<std::string> kBody = {
    "   Button=Go,10,10,75,25,1",
    "   Edit=Edit1,10,40,120,hello",
    "   ListBox=List1,10,70,120,60,one%CRLF%two",
    "   Label=Note,10,140",
    "   Image=,200,10,32,32",
};

// A script copy to which Import Bitmap Data added the 1 by 1 bitmap "glyph.bmp" (marker "GLYPH_DATA").
std::vector<std::string> ScriptWithGlyph()
{
    // The explicit length is needed because the pixel bytes hold zeros: without it the string
    // would end at the first one and be empty. One 24-bit pixel takes three bytes, and a bitmap's
    // rows are padded to a multiple of four.
    const std::string bitmap = bitmap_maker::BitmapFileBytes({1, 1, 24}, std::string("\0\0\xFF\0", 4));
    return SplitItemsText("Wait>1\r\n" + ImportedBitmapText("Wait>1\r\n", "glyph.bmp", bitmap));
}

// Every test gets a fresh surface built from kBody. The dialogs are modal, so a test hands over
// two parts: the call that shows the dialog and the steps that work it and must close it.
class DesignerDialogsTest : public ManagerDialogTest {
protected:
    // Runs `show` while the driver waits for a window of `className` and runs `drive` on it.
    template <typename TShow>
    auto Drive(const char* className, const TDrive& drive, TShow show)
    {
        // The script has to exist before show() is called, since show() returns only when the
        // dialog has closed. A drive must therefore end with a click that closes it. Join() then
        // gives the script's error text, empty when all steps went well; the references captured
        // here stay valid until that point.
        TDialogScript script([&](const TDialogDriver& driver) { drive(driver.WaitForWindow(className)); });
        auto answer = show();
        EXPECT_EQ(script.Join(), "");
        return answer;
    }

    // Gives the dialog's answer: true after an accepted OK, false after Cancel.
    bool EditControl(const std::string& name, const TDrive& drive)
    {
        // The id is taken before the dialog opens, so it still means the same control when the
        // user's steps rename it.
        const TControlId id = IdOf(surface, name);
        return Drive(kPropsFormClass, drive, [&] {
            return ShowControlProperties(application, Owner(), surface, id, {.At = {250, 200}, .ScriptCopy = &scriptCopy});
        });
    }

    // Searches by the present name on each call, so after a rename the new name must be given. The
    // control must exist, because the result of Find is dereferenced at once.
    const TDesignControl& Control(const std::string& name) { return *surface.Find(IdOf(surface, name)); }

    TDesignSurface surface = SurfaceOf(kBody);
    const std::vector<std::string> scriptCopy = ScriptWithGlyph();
};

// Types the texts into their boxes, then clicks the buttons, in order.
TDrive Type(std::vector<std::pair<int, std::string>> texts, std::vector<int> clicks = {PropsFormIds::Button1})
{
    // Captures by value, because the returned drive runs long after the arguments of Type are
    // gone. All texts go in before the first click, which lets the default click on Button1 (OK)
    // take them together.
    return [=](const TDrivenWindow& dialog) {
        for (const auto& [id, text] : texts) dialog.SetText(id, text);
        for (const int id : clicks) dialog.Click(id);
    };
}

// Control is the name before the dialog opens and After the one to look up afterwards; they differ
// when the case renames the control or when OK gives an unnamed one its name.
struct TOkCase {
    const char* Name;
    std::string Control;
    TDrive Drive;
    std::string After;  // the control's name after OK
    std::function<void(const TDesignControl&)> Check;
};

TEST_F(DesignerDialogsTest, OkWritesWhatTheUserTypedIntoTheControl)
{
    using namespace PropsFormIds;
    // A typed line break, whether "\r\n" or a bare "\n", has to end up as a single %CRLF%, since a
    // control is written on one line of the block. The list box case shows the way back:
    // "a%crlf%b%CRLF%c" is cut at the marker in either letter case and gives three items.
    const TOkCase cases[] = {
        {"button: caption, result, hint and width", "zivButton1",
         Type({{txtCaption, "Run"}, {txtResult, "7"}, {txtHint, "Starts it"}, {txtWidth, "90"}}), "zivButton1",
         [](const TDesignControl& c) {
             EXPECT_EQ(c.Caption, "Run");
             EXPECT_EQ(c.Number, 7);
             EXPECT_EQ(c.Hint, "Starts it");
             EXPECT_EQ(c.Bounds.Width, 90);
             EXPECT_EQ(c.Name, "zivButton1");
         }},
        {"edit: name and a text with a comma", "Edit1", Type({{txtName, "txtUser"}, {txtCaption, "a, b"}, {txtLeft, "16"}}), "txtUser",
         [](const TDesignControl& c) {
             EXPECT_EQ(c.Name, "txtUser");
             EXPECT_EQ(c.Text, "a, b");
             EXPECT_EQ(c.Bounds.Left, 16);
         }},
        {"edit: a typed line break stays on the block's line", "Edit1", Type({{txtCaption, "one\r\ntwo"}}), "Edit1",
         [](const TDesignControl& c) { EXPECT_EQ(c.Text, "one%CRLF%two"); }},
        {"list box: items at %CRLF% and multi-select", "List1",
         Type({{txtItems, "a%crlf%b%CRLF%c"}}, {chkChecked, Button1}), "List1",
         [](const TDesignControl& c) {
             EXPECT_EQ(c.Items, (std::vector<std::string>{"a", "b", "c"}));
             EXPECT_TRUE(c.MultiSelect);
         }},
        {"button: a glyph from a marker line of the script", "zivButton1", Type({{txtFilename, "GLYPH_DATA"}}),
         "zivButton1", [](const TDesignControl& c) { EXPECT_EQ(c.Picture, "GLYPH_DATA"); }},
        {"image without a name: named on OK, its picture and tag", "",
         Type({{txtFilename, "GLYPH_DATA"}, {txtResult, "3"}}), "zivImage1",
         [](const TDesignControl& c) {
             EXPECT_EQ(c.Picture, "GLYPH_DATA");
             EXPECT_EQ(c.Number, 3);
         }},
        {"label: a caption with a line break", "zivLabel1", Type({{txtCaption, "first\nsecond"}}), "zivLabel1",
         [](const TDesignControl& c) { EXPECT_EQ(c.Caption, "first%CRLF%second"); }},
    };
    for (const TOkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rebuilt for each case, so that neither the edits nor the modified state of the case
        // before can make this one pass.
        surface = SurfaceOf(kBody);
        EXPECT_TRUE(EditControl(c.Control, c.Drive));
        c.Check(Control(c.After));
        EXPECT_TRUE(surface.Modified());
    }
}

TEST_F(DesignerDialogsTest, ShowsTheControlsFieldsAndCancelChangesNothing)
{
    using namespace PropsFormIds;
    EXPECT_FALSE(EditControl("zivButton1", [&](const TDrivenWindow& dialog) {
        EXPECT_EQ(dialog.Caption(), "TBitBtn Properties");
        EXPECT_EQ(dialog.Text(txtName), "zivButton1");
        // A Button line has no field for a name, and its name box is disabled; Edit1, whose line
        // does have one, gets an enabled box further down.
        EXPECT_FALSE(dialog.Enabled(txtName));
        EXPECT_EQ(dialog.Text(txtCaption), "Go");
        EXPECT_EQ(dialog.Text(txtResult), "1");
        EXPECT_TRUE(dialog.Enabled(txtFilename));
        EXPECT_FALSE(dialog.Enabled(txtItems));
        EXPECT_EQ(dialog.Text(txtHeight), "25");
        Screenshot(dialog.Handle(), "designer-properties.png");
        dialog.SetText(txtCaption, "Changed");
        // OK would refuse this text as a result. Cancel must close the dialog without checking the
        // boxes, and no message answer is prepared here.
        dialog.SetText(txtResult, "nonsense");
        dialog.Click(Button2);
    }));
    EXPECT_EQ(Control("zivButton1").Caption, "Go");
    EXPECT_EQ(Control("zivButton1").Number, 1);
    EXPECT_FALSE(surface.Modified());

    // A locked control keeps its place and size here too.
    surface.Select(IdOf(surface, "Edit1"));
    // The lock applies to the selection, which is why Edit1 is selected first.
    surface.SetSelectionLocked(true);
    // Puts the surface back to unmodified after the selecting and locking, so the last check of
    // this test speaks for the dialog alone.
    surface.MarkSaved();
    EXPECT_FALSE(EditControl("Edit1", [](const TDrivenWindow& dialog) {
        EXPECT_TRUE(dialog.Enabled(txtName));
        EXPECT_FALSE(dialog.Enabled(txtLeft));
        EXPECT_FALSE(dialog.Enabled(txtWidth));
        dialog.SetText(txtName, "Other");
        dialog.SetText(txtCaption, "bye");
        dialog.Click(Button2);
    }));
    // Finding the control under "Edit1" also shows that the typed name "Other" was not taken.
    EXPECT_EQ(Control("Edit1").Text, "hello");
    EXPECT_FALSE(surface.Modified());
}

// Field is both the box that gets the bad text and the one that must have the focus after the
// refusal. Message needs to be only the beginning of the text shown.
struct TRefusalCase {
    const char* Name;
    std::string Control;
    int Field;
    std::string Typed;
    std::string Message;
};

TEST_F(DesignerDialogsTest, RefusesBadInputWithAMessageAndStaysOpen)
{
    using namespace PropsFormIds;
    // The file exists and ends in .bmp, so only its content can be the ground for refusing it; the
    // case after it covers a file that is missing.
    const std::string textFile = (std::filesystem::temp_directory_path() / "kolvex-not-a-picture.bmp").string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before a dialog reads it.
    std::ofstream(textFile) << "this is text, no bitmap";
    const TRefusalCase cases[] = {
        {"a name another control has, in another letter case", "Edit1", txtName, "list1",
         "A component named list1 already exists."},
        {"a name that is no component name", "Edit1", txtName, "1st box", "\"1st box\" is not a valid component name."},
        {"an empty name", "List1", txtName, "", "\"\" is not a valid component name."},
        {"a result that is no number", "zivButton1", txtResult, "12x", "Result must be a whole number from"},
        {"a negative width", "List1", txtWidth, "-5", "Width must be a whole number from 0 to 32767."},
        {"a glyph file that is no picture", "zivButton1", txtFilename, textFile, textFile + " is not a valid graphic."},
        {"a glyph file that does not exist", "zivButton1", txtFilename, "no-such.bmp", "No such file: no-such.bmp"},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        surface = SurfaceOf(kBody);
        // Made anew for each case, so the count of messages starts at zero and the wait for one
        // message cannot be met by an earlier case.
        TMessageAnswers answers(application, {"OK"});
        EXPECT_FALSE(EditControl(c.Control, [&](const TDrivenWindow& dialog) {
            dialog.SetText(c.Field, c.Typed);
            dialog.Click(Button1);
            answers.WaitForCount(1);
            EXPECT_TRUE(dialog.Visible());
            // The focus may reach the box only some time after the message is answered, so it is
            // waited for instead of being checked once.
            TDialogDriver().WaitUntil([&] { return dialog.FocusedControl() == dialog.Control(c.Field); },
                                      "the focus in the refused box");
            dialog.Click(Button2);
        }));
        // Stops the test here when there is no message, since the next line reads the first one.
        ASSERT_EQ(answers.Texts().size(), 1u);
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix. The "Result" case relies on it, as its expected text stops before the range.
        EXPECT_EQ(answers.Texts()[0].rfind(c.Message, 0), 0u) << answers.Texts()[0];
        EXPECT_FALSE(surface.Modified());
    }
    std::filesystem::remove(textFile);
}

TEST_F(DesignerDialogsTest, DialogPropertiesOkTakesTheHeaderAndCancelKeepsIt)
{
    using namespace PropsFormIds;
    // Only header lines and no controls. Min, Close and Resize are left out on purpose: the dialog
    // must show a missing setting as switched on, while Max=0 shows as off.
    surface = SurfaceOf({"   Caption=Old", "   Left=CENTER", "   Top=CENTER", "   Max=0"});
    const auto show = [&](const TDrive& drive) {
        return Drive(kPropsFormClass, drive, [&] {
            return ShowDialogProperties(application, Owner(), surface, {.At = {250, 200}});
        });
    };

    EXPECT_FALSE(show([](const TDrivenWindow& dialog) {
        EXPECT_EQ(dialog.Caption(), "TDialog Properties");
        EXPECT_EQ(dialog.Text(txtName), "D");
        EXPECT_EQ(dialog.Text(txtCaption), "Old");
        EXPECT_EQ(dialog.CheckState(chkMax), BST_UNCHECKED);
        EXPECT_EQ(dialog.CheckState(chkMin), BST_CHECKED);
        EXPECT_EQ(dialog.CheckState(chkCenter), BST_CHECKED);
        EXPECT_FALSE(dialog.Enabled(txtLeft));
        Screenshot(dialog.Handle(), "designer-dialog-properties.png");
        dialog.SetText(txtCaption, "Lost");
        dialog.Click(Button2);
    }));
    EXPECT_EQ(surface.Design().Caption, "Old");
    // The box was shown checked, yet the design still holds the empty text of a setting that was
    // not given. Only OK turns it into "1".
    EXPECT_EQ(surface.Design().Min, "");
    EXPECT_FALSE(surface.Modified());

    EXPECT_TRUE(show([](const TDrivenWindow& dialog) {
        dialog.SetText(txtName, "Ask");
        dialog.SetText(txtCaption, "Two\r\nlines");
        dialog.SetText(txtWidth, "333");
        // Left is disabled while the dialog is centered, so the centering is switched off before a
        // place is typed. That one box covers both directions: CenteredLeft and CenteredTop are
        // both false afterwards.
        dialog.Click(chkCenter);
        dialog.Click(chkResize);
        dialog.SetText(txtLeft, "40");
        dialog.Click(Button1);
    }));
    const TDialogDesign& design = surface.Design();
    EXPECT_EQ(design.Name, "Ask");
    EXPECT_EQ(design.Caption, "Two%CRLF%lines");
    EXPECT_EQ(design.Width, 333);
    EXPECT_EQ(design.Left, 40);
    EXPECT_FALSE(design.CenteredLeft);
    EXPECT_FALSE(design.CenteredTop);
    // Min and Close were missing and untouched, so OK writes "1" for them. Max keeps its "0", and
    // Resize, missing and so checked at first, becomes "0" through the single click.
    EXPECT_EQ(std::vector<std::string>({design.Min, design.Max, design.Close, design.Resize}),
              (std::vector<std::string>{"1", "0", "1", "0"}));
    EXPECT_EQ(design.Controls.size(), 0u);
}

TEST_F(DesignerDialogsTest, AlignDialogAnswersTheChosenRules)
{
    using namespace AlignFormIds;
    // The option buttons' ids follow the order of the enum, so the id of a rule's button is the
    // first id of its group plus the rule's value.
    const auto rule = [](TAlignRule r) { return static_cast<int>(r); };
    const auto chosen = Drive(kAlignFormClass, [&](const TDrivenWindow& dialog) {
        EXPECT_EQ(dialog.CheckState(optHorizontalFirst), BST_CHECKED);
        Screenshot(dialog.Handle(), "designer-align.png");
        dialog.Click(optHorizontalFirst + rule(TAlignRule::End));
        dialog.Click(optVerticalFirst + rule(TAlignRule::SpaceEqually));
        dialog.Click(btnOK);
    }, [&] { return ShowAlignDialog(application, Owner()); });
    // The answer is optional and equals a pair only when it holds one, so this also proves that OK
    // gave an answer. The horizontal rule comes first, the vertical one second.
    EXPECT_EQ(chosen, std::pair(TAlignRule::End, TAlignRule::SpaceEqually));

    const auto cancelled = Drive(kAlignFormClass, [&](const TDrivenWindow& dialog) {
        dialog.Click(optHorizontalFirst + rule(TAlignRule::Start));
        dialog.Click(btnCancel);
    }, [&] { return ShowAlignDialog(application, Owner()); });
    // An option was clicked before Cancel, but the answer must still be empty and not a pair of
    // unchanged rules.
    EXPECT_FALSE(cancelled);
}

TEST_F(DesignerDialogsTest, SizeDialogAnswersTheRulesAndRefusesABadSize)
{
    using namespace SizeFormIds;
    const auto rule = [](TSizeRule r) { return static_cast<int>(r); };
    TMessageAnswers answers(application, {"OK"});
    const auto chosen = Drive(kSizeFormClass, [&](const TDrivenWindow& dialog) {
        // The pixel box is of use only with the Exactly rule, so it starts disabled; that rule is
        // chosen below before a size is typed.
        EXPECT_FALSE(dialog.Enabled(txtWidth));
        Screenshot(dialog.Handle(), "designer-size.png");
        dialog.Click(optWidthFirst + rule(TSizeRule::Exactly));
        dialog.Click(optHeightFirst + rule(TSizeRule::GrowToLargest));
        // 40000 is above the limit of 32767, so the first OK brings a message and leaves the
        // dialog open. The wait keeps the second text from being typed before that message has
        // come.
        dialog.SetText(txtWidth, "40000");
        dialog.Click(btnOK);
        answers.WaitForCount(1);
        dialog.SetText(txtWidth, "120");
        dialog.Click(btnOK);
    }, [&] { return ShowSizeDialog(application, Owner()); });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->first.Rule, TSizeRule::Exactly);
    EXPECT_EQ(chosen->first.Pixels, 120);
    EXPECT_EQ(chosen->second.Rule, TSizeRule::GrowToLargest);
    // Comparing the whole list shows that 120 was accepted without a second message.
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Width must be a whole number of pixels from 0 to 32767."});
}

TEST_F(DesignerDialogsTest, TabOrderDialogReordersOnOkOnly)
{
    using namespace TabOrderFormIds;
    const auto names = [&] {
        std::vector<std::string> order;
        for (const TControlId id : surface.TabOrder({})) order.push_back(surface.Find(id)->Name);
        return order;
    };
    const std::vector<std::string> before = names();
    // The label and the image of kBody are not in the tab order, so three of the five controls
    // remain.
    ASSERT_EQ(before, (std::vector<std::string>{"zivButton1", "Edit1", "List1"}));
    const auto show = [&](int last) {
        // The dialog works on this list and not on the surface. The moves reach the surface only
        // through Apply, so after Cancel they vanish with the list.
        TTabOrderList list(surface);
        const bool ok = Drive(kTabOrderFormClass, [&](const TDrivenWindow& dialog) {
            Screenshot(dialog.Handle(), "designer-tab-order.png");
            // With the first row selected, two clicks on Down carry zivButton1 from index 0 to 1
            // and then to 2, the end of the list; the selection has to move along with it.
            dialog.Send(lstControls, LB_SETCURSEL, 0);
            dialog.Click(btnDown);
            dialog.Click(btnDown);
            dialog.Click(last);
        }, [&] { return ShowTabOrderDialog(application, Owner(), list); });
        if (ok) {
            EXPECT_TRUE(list.Apply(surface));
        }
        return ok;
    };

    // Cancel is tried first, so the OK run starts from the untouched order and its result comes
    // from two moves, not four.
    EXPECT_FALSE(show(btnCancel));
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(show(btnOK));
    EXPECT_EQ(names(), (std::vector<std::string>{"Edit1", "List1", "zivButton1"}));
}

TEST_F(DesignerDialogsTest, AlignmentPaletteButtonsApplyTheirRules)
{
    // Declared before the palette, whose callback writes to it by reference, so it outlives the
    // palette.
    std::vector<std::pair<TAlignRule, TAlignRule>> applied;
    TAlignmentPalette palette(application, Owner(), [&](TAlignRule h, TAlignRule v) { applied.emplace_back(h, v); });
    // The palette does not block as the dialogs do, so the test can click its buttons directly,
    // without a driver.
    palette.Show();
    ASSERT_TRUE(palette.Visible());
    Screenshot(palette.Handle(), "designer-align-palette.png");
    const HWND right = ::GetDlgItem(palette.Handle(), AlignPaletteIds::btnFirst + 2);
    const HWND bottom = ::GetDlgItem(palette.Handle(), AlignPaletteIds::btnFirst + 7);
    ::SendMessageA(right, BM_CLICK, 0, 0);
    ::SendMessageA(bottom, BM_CLICK, 0, 0);
    // SendMessage returns only after the click has been handled, so both calls are recorded by
    // now, in click order. A button sets the rule of one direction and passes None for the other,
    // which leaves that one alone.
    EXPECT_EQ(applied, (std::vector<std::pair<TAlignRule, TAlignRule>>{{TAlignRule::End, TAlignRule::None},
                                                                       {TAlignRule::None, TAlignRule::End}}));
}

} // namespace
