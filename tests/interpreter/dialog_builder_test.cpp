// Tests of the run-time dialog builder: the header keys, every control kind, the variables it sets, pictures, its failure boxes and the run's end.
#include "interpreter/dialog_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/number_text.h"
#include "interpreter/run_dialogs.h"
#include "interpreter/run_entries.h"
#include "interpreter/text_encodings.h"
#include "tests/interpreter/fake_dialogs.h"

namespace {

using Texts = std::vector<std::string>;

// The table is indexed by the enum's value, so its order has to stay that of TDialogControlKind,
// and a new kind needs its name at the same place.
std::string KindName(TDialogControlKind kind)
{
    static const char* const names[] = {"Label",    "Button",     "Edit",  "Memo",        "CheckBox", "ListBox",
                                        "ComboBox", "RadioGroup", "Image", "ProgressBar", "TabBook",  "TabPage"};
    return names[static_cast<size_t>(kind)];
}

// The bar is added only once the text has content, so "a", "b" and "c" give "a|b|c" without a bar
// at either end.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : "|") + item;
    return text;
}

// A control as one line: kind, name, bounds and text, then only what differs from a new control.
std::string Describe(const FakeDialogControl& c)
{
    const TDialogBounds& b = c.bounds;
    std::string text = KindName(c.kind) + " " + c.name + " [" + IntToStr(b.Left) + "," + IntToStr(b.Top) + "," +
                       IntToStr(b.Width) + "," + IntToStr(b.Height) + "] '" + c.text + "'";
    // A value left out of the line is still checked: a row without " index=" also claims that no
    // item is selected. The expected texts have to list the extras in the order of these lines.
    if (!c.activated) text += " hidden";
    if (c.tag != 0) text += " tag=" + IntToStr(c.tag);
    if (!c.hint.empty()) text += " hint='" + c.hint + "'";
    if (!c.items.empty()) text += " items=" + Joined(c.items);
    if (c.itemIndex != -1) text += " index=" + IntToStr(c.itemIndex);
    if (c.multiSelect) text += " multi";
    if (c.checked) text += " checked";
    if (c.passwordChar != '\0') text += std::string(" mask='") + c.passwordChar + "'";
    if (c.transparent) text += " transparent";
    if (c.position != 0) text += " position=" + IntToStr(c.position);
    if (c.filled) text += " filled";
    if (!c.picture.empty()) text += " picture=" + c.picture;
    return text;
}

// Each test runs a script with the core commands bound. The builder leaves its dialogs in
// host_.dialogLog, its messages in host_.boxes and the text of each Message> that was run in
// host_.probes, and the tests compare these records afterwards.
class DialogBuilderTest : public FakeDialogRunTest {
protected:
    DialogBuilderTest() : FakeDialogRunTest(BindCoreCommands) {}

    // A Message> in a script leads here while the run is still going, which is the only time to
    // ask for the action, since the run's end frees the dialog. The lower-case "d" also shows that
    // the lookup ignores case.
    void OnProbe(TRunContext& ctx) override { action_ = RunDialogAction(ctx, "d"); }

    // Runs a block named D holding `body` after `before`; the dialog D as it was built.
    FakeDialogState& Build(const std::string& body, const std::string& before = "")
    {
        // The lines of `before` stand ahead of the block, so their variables are set when it is
        // built. They also shift the line numbers in any message. The closing Message> gives one
        // probe while the dialog still exists.
        Run(before + "Dialog>D\n" + body + "\nEndDialog>D\nMessage>\n");
        // The record outlives the run although the dialog itself is freed by then. Table tests
        // call Build many times and rely on getting the latest D here.
        FakeDialogState* dialog = host_.dialogLog.Dialog("D");
        if (!dialog) throw std::runtime_error("no dialog D");
        return *dialog;
    }

    // Has no value until a Message> has run; each later probe overwrites it.
    std::optional<std::string> action_;
};

TEST_F(DialogBuilderTest, DialogStartsNamedHiddenWithTheMacroNameAsActionAndItsHandleVariable)
{
    const FakeDialogState& dialog = Build("Message>inside the block is no command", "");
    EXPECT_EQ(dialog.caption, "D");
    EXPECT_FALSE(dialog.visible);
    EXPECT_EQ(dialog.finalActionText, "test");
    EXPECT_TRUE(dialog.freed);
    // The single empty text comes from the Message> that Build appends. The one inside the block
    // would have added a second probe had it been run as a command.
    EXPECT_EQ(host_.probes, Texts{""});
    EXPECT_EQ(action_, "test");
    EXPECT_TRUE(host_.boxes.empty());

    // Dialog> resolves its name, so %N% opens the block that EndDialog>Named closes. The handle
    // variable is stored under the name in capitals.
    Run("Let>N=Named\nDialog>%N%\nEndDialog>Named\nMessage>");
    const FakeDialogState& named = *host_.dialogLog.Dialog("Named");
    EXPECT_EQ(Var("NAMED.HANDLE"), IntToStr(named.handle));
}

TEST_F(DialogBuilderTest, HeaderKeysShapeTheForm)
{
    // The bounds are written as left, top, width, height. The middle of the screen lies at 512,
    // 384 here, so a width of 300 set before CENTER gives a left of 512 - 150 = 362. With no size
    // set yet, half of 0 is taken off and the control point is the middle itself. Text that is no
    // whole number, such as "abc" or "12.5", gives 0.
    const struct {
        std::string body;
        TDialogBounds bounds;
    } cases[] = {
        {"Width=300\nHeight=200\nLeft=10\nTop=%T%", {10, 20, 300, 200}},
        {"Width=300\nHeight=200\nLeft=CENTER\nTop=CENTER", {512 - 150, 384 - 100, 300, 200}},
        // Centring uses the size so far; a later size does not centre again.
        {"Left=CENTER\nTop=CENTER\nWidth=300\nHeight=200", {512, 384, 300, 200}},
        // Only "CENTER" in capitals centres; any other text is a number.
        {"Width=300\nLeft=center\nTop=Center", {0, 0, 300, 0}},
        {"Width=abc\nHeight=12.5", {0, 0, 0, 0}},
    };
    for (const auto& [body, bounds] : cases) {
        SCOPED_TRACE(body);
        const FakeDialogState& dialog = Build(body, "Let>T=20\n");
        EXPECT_EQ(dialog.bounds.Left, bounds.Left);
        EXPECT_EQ(dialog.bounds.Top, bounds.Top);
        EXPECT_EQ(dialog.bounds.Width, bounds.Width);
        EXPECT_EQ(dialog.bounds.Height, bounds.Height);
    }
}

TEST_F(DialogBuilderTest, BorderIconsFontAndCaption)
{
    // Min, Max, Close and Resize are plain numbers: a variable is not resolved and reads 0.
    FakeDialogState& off = Build("Caption=Hello %WHO%\nMin=0\nMax=%ONE%\nClose=\nResize=0\nFont=%F%,12",
                                 "Let>ONE=1\nLet>WHO=you\nLet>F=Arial\n");
    EXPECT_EQ(off.caption, "Hello you");
    // Each of the four lines reads as 0 in its own way: a written 0, an unresolved %ONE% and an
    // empty value all switch the feature off.
    EXPECT_TRUE(off.noMinimize && off.noMaximize && off.noSystemMenu && off.fixedBorder);
    // The font name is taken literally although F is set, unlike the caption above, which does
    // resolve its variable.
    EXPECT_EQ(off.fontName, "%F%");
    EXPECT_EQ(off.fontSize, 12);

    // Resize=2 shows that a number other than 0 and 1 also leaves the feature on.
    FakeDialogState& on = Build("Min=1\nMax=1\nClose=1\nResize=2");
    EXPECT_FALSE(on.noMinimize || on.noMaximize || on.noSystemMenu || on.fixedBorder);
}

TEST_F(DialogBuilderTest, EachControlLineMakesItsControl)
{
    // In "Button=A,B,1,2,3,4" the caption ends at A, so "B" is read as the left position and gives
    // 0, then 1, 2 and 3 are top, width and height, and 4 is the tag. The last field of a line
    // keeps its commas, as the hint and the memo text show. An edit's mask is the first character
    // after the fifth comma, here the blank before "word". A radio group's index beyond its items
    // selects the last one: 5 with two items gives 1. Only the exact text "1" fills a tab book.
    const struct {
        std::string line;
        std::string control;
    } cases[] = {
        {"Button=&OK,10,20,75,25,1", "Button zivButton1 [10,20,75,25] '&OK' tag=1"},
        {"Button=Go %X%,1,2,3,4,%RV%,,A tip, with a comma", "Button zivButton1 [1,2,3,4] 'Go x' tag=5 hint='A tip, with a comma'"},
        // A comma in the caption cuts it, and the fields shift.
        {"Button=A,B,1,2,3,4", "Button zivButton1 [0,1,2,3] 'A' tag=4"},
        {"Edit=E1,1,2,100,hello %X%", "Edit E1 [1,2,100,0] 'hello x'"},
        {"Edit=E1,1,2,100,secret, word", "Edit E1 [1,2,100,0] 'secret' mask=' '"},
        {"Edit=E1,1,2,100,text,", "Edit E1 [1,2,100,0] 'text'"},
        // An edit's name is a text: a variable of that name gives it.
        {"Edit=X,1,2,3,t", "Edit x [1,2,3,0] 't'"},
        {"Memo=M,1,2,3,4,a%CRLF%b, c", "Memo M [1,2,3,4] 'a\r\nb, c'"},
        {"ListBox=L,1,2,3,4,a%CRLF%b,true", "ListBox L [1,2,3,4] '' items=a|b multi"},
        {"ListBox=L,1,2,3,4,a%crlf%b,False", "ListBox L [1,2,3,4] '' items=a|b"},
        {"ListBox=L,1,2,3,4,a,b", "ListBox L [1,2,3,4] '' items=a,b"},
        // List and combo box names and items are literal; a combo box's left, top and width are plain.
        {"ListBox=X,1,2,3,4,%X%", "ListBox X [1,2,3,4] '' items=%X%"},
        {"ComboBox=X,%RV%,2,3,a%CRLF%b", "ComboBox X [0,2,3,0] '' items=a|b index=0"},
        {"ComboBox=C,1,2,3,", "ComboBox C [1,2,3,0] ''"},
        {"RadioGroup=R,Pick %X%,1,2,3,4,a%CRLF%b%CRLF%c,1", "RadioGroup R [1,2,3,4] 'Pick x' tag=1 items=a|b|c index=1"},
        {"RadioGroup=R,Pick,1,2,3,4,a%CRLF%b,%RV%", "RadioGroup R [1,2,3,4] 'Pick' tag=5 items=a|b index=1"},
        {"Label=Hi %X%,5,6", "Label zivLabel1 [5,6,0,0] 'Hi x'"},
        {"Label=Hi,5,6,%TV%", "Label zivLabel1 [5,6,0,0] 'Hi' transparent"},
        {"Label=Hi,5,6,yes", "Label zivLabel1 [5,6,0,0] 'Hi'"},
        {"CheckBox=C,Check %X%,1,2,3,%TV%", "CheckBox C [1,2,3,0] 'Check x' hint='true' checked"},
        {"CheckBox=C,Check,1,2,3,no", "CheckBox C [1,2,3,0] 'Check' hint='no'"},
        // No file and no marker line: an empty picture, without a message.
        {"Image=nothing.bmp,1,2,3,4,Img,%RV%", "Image Img [1,2,3,4] '' tag=5"},
        {"Image=nothing.bmp,1,2,3,4", "Image  [1,2,3,4] ''"},
        {"ProgressBar=P,1,2,3,4,%RV%", "ProgressBar P [1,2,3,4] '' position=5"},
        {"TabBook=T,1,2,3,4,1", "TabBook T [1,2,3,4] '' filled"},
        {"TabBook=T,1,2,3,4,01", "TabBook T [1,2,3,4] ''"},
    };
    for (const auto& [line, control] : cases) {
        SCOPED_TRACE(line);
        const FakeDialogState& dialog = Build(line, "Let>X=x\nLet>RV=5\nLet>TV=true\n");
        // Exactly one control is required, so a line that built something extra would fail here,
        // and controls[0] below is known to exist.
        ASSERT_EQ(dialog.controls.size(), 1u);
        EXPECT_EQ(Describe(*dialog.controls[0]), control);
        // No tab page is open in these blocks, so the control sits directly on the form, which the
        // record shows as a null parent.
        EXPECT_EQ(dialog.controls[0]->parent, nullptr);
        EXPECT_TRUE(host_.boxes.empty());
    }
}

TEST_F(DialogBuilderTest, WindowedControlsGetHandleVariablesAndRadioGroupsTheirIndex)
{
    // The radio group asks for index 9 but has only the items a and b, so index 1 is selected. The
    // tab book gets two pages so that the shared page variable can show which one wrote last.
    const FakeDialogState& dialog = Build("Edit=E,1,2,3,t\nButton=OK,1,2,3,4,1\nLabel=L,1,2\nImage=x,1,2,3,4,Img,1\n"
                                          "RadioGroup=R,C,1,2,3,4,a%CRLF%b,9\nTabBook=T,1,2,3,4,0\nTabPage=One\n"
                                          "TabPage=Two\nEndTabBook");
    // Controls are looked up by the name they were given, while the variables below use that name
    // in capitals after the dialog's name.
    auto handle = [&](const std::string& name) { return IntToStr(dialog.Control(name)->handle); };
    EXPECT_EQ(Var("D.HANDLE"), IntToStr(dialog.handle));
    EXPECT_EQ(Var("D.E.HANDLE"), handle("E"));
    EXPECT_EQ(Var("D.ZIVBUTTON1.HANDLE"), handle("zivButton1"));
    EXPECT_EQ(Var("D.T.HANDLE"), handle("T"));
    // Pages have no name: each writes the same variable, the last page last.
    EXPECT_EQ(Var("D..HANDLE"), IntToStr(dialog.OfKind(TDialogControlKind::TabPage).back()->handle));
    // The index selected, not the one written.
    EXPECT_EQ(Var("D.R.ITEMINDEX"), "1");
    // Labels and images get no handle variable, even when the image has a name of its own.
    EXPECT_EQ(Var("D.ZIVLABEL1.HANDLE"), "(unset)");
    EXPECT_EQ(Var("D.IMG.HANDLE"), "(unset)");
}

TEST_F(DialogBuilderTest, SystemNamesTakeTheSmallestFreeNumber)
{
    // The two edits occupy numbers 1 and 3, the second one in capitals because names are compared
    // without case. Button A therefore gets 2, B skips 3 and gets 4, and C gets 5. Labels count on
    // their own, so L and M are 1 and 2 although buttons come before and between them.
    const FakeDialogState& dialog =
        Build("Edit=zivButton1,1,2,3,t\nEdit=ZIVBUTTON3,1,2,3,t\nButton=A,1,2,3,4,1\nLabel=L,1,2\nButton=B,1,2,3,4,2\n"
              "Button=C,1,2,3,4,3\nLabel=M,1,2");
    EXPECT_EQ(dialog.Control("zivButton2")->text, "A");
    EXPECT_EQ(dialog.Control("zivButton4")->text, "B");
    EXPECT_EQ(dialog.Control("zivButton5")->text, "C");
    EXPECT_EQ(dialog.Control("zivLabel1")->text, "L");
    EXPECT_EQ(dialog.Control("zivLabel2")->text, "M");
}

TEST_F(DialogBuilderTest, ControlWhoseNameFailsStaysHiddenWithoutVariableAndTheRestLoads)
{
    // Three names fail for different reasons: "1st" starts with a digit, "e" equals the earlier
    // "E" apart from case, and "T T" contains a blank. The controls still exist with their bounds
    // and text, but have no name and stay hidden.
    const FakeDialogState& dialog =
        Build("Edit=1st,1,2,3,t\nEdit=E,1,2,3,t\nMemo=e,1,2,3,4,m\nTabBook=T T,1,2,3,4,0\nTabPage=P\nButton=OK,1,2,3,4,1");
    // Six lines give five controls, because the TabPage line finds no open book and makes nothing.
    ASSERT_EQ(dialog.controls.size(), 5u);
    EXPECT_EQ(Describe(*dialog.controls[0]), "Edit  [1,2,3,0] 't' hidden");
    EXPECT_EQ(Describe(*dialog.controls[1]), "Edit E [1,2,3,0] 't'");
    EXPECT_EQ(Describe(*dialog.controls[2]), "Memo  [1,2,3,4] 'm' hidden");
    // A tab book that failed opens no book: the page line finds none.
    EXPECT_EQ(Describe(*dialog.controls[3]), "TabBook  [1,2,3,4] '' hidden");
    EXPECT_EQ(dialog.controls[4]->parent, nullptr);
    // No handle variable is written for a control without a name, and since no page was made the
    // shared page variable is unset too.
    EXPECT_EQ(Var("D.1ST.HANDLE"), "(unset)");
    EXPECT_EQ(Var("D..HANDLE"), "(unset)");
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(DialogBuilderTest, TabBooksAndPagesParentTheControlsThatFollow)
{
    // A holds One and Two, B holds Three, and C holds Four and Five. B is opened while page Two of
    // A is still current, and the indented lower-case "endtabbook" shows that blanks and case do
    // not matter. The second EndTabBook finds nothing open and does no harm.
    const FakeDialogState& dialog = Build(
        "TabPage=Before any book\nEdit=E0,1,2,3,t\nTabBook=A,0,0,10,10,0\nEdit=E1,1,2,3,t\nTabPage=One\n"
        "Edit=E2,1,2,3,t\nTabPage=Two %X%\nEdit=E3,1,2,3,t\nTabBook=B,0,0,10,10,0\nEdit=E4,1,2,3,t\nTabPage=Three\n"
        "  endtabbook  \nEdit=E5,1,2,3,t\nEndTabBook\nTabBook=C,0,0,10,10,0\nTabPage=Four\nTabPage=Five",
        "Let>X=x\n");
    const std::vector<FakeDialogControl*> pages = dialog.OfKind(TDialogControlKind::TabPage);
    // The TabPage line ahead of any book makes no page, so five remain of the six lines.
    ASSERT_EQ(pages.size(), 5u);
    // Pages have no name, so a parent is told by its caption; a control without a parent is
    // reported as "form".
    auto parentOf = [&](const std::string& name) {
        const FakeDialogControl* parent = dialog.Control(name)->parent;
        return parent ? parent->text : std::string("form");
    };
    EXPECT_EQ(parentOf("E0"), "form");
    EXPECT_EQ(parentOf("E1"), "form");
    EXPECT_EQ(parentOf("E2"), "One");
    EXPECT_EQ(parentOf("E3"), "Two x");
    // A new book leaves the old one's last page open until its own first page.
    EXPECT_EQ(parentOf("E4"), "Two x");
    EXPECT_EQ(parentOf("E5"), "form");
    EXPECT_EQ(pages[0]->parent, dialog.Control("A"));
    EXPECT_EQ(pages[2]->parent, dialog.Control("B"));
    // The position is the index of the active page. A was replaced by B without its own end line
    // and stays on Two, index 1; B has a single page, index 0.
    EXPECT_EQ(dialog.Control("A")->position, 1);
    EXPECT_EQ(dialog.Control("B")->position, 0);
    // A book left open keeps its last page active.
    EXPECT_EQ(dialog.Control("C")->position, 1);
}

TEST_F(DialogBuilderTest, DefaultAndFileBrowseReachOnlyEarlierControls)
{
    // Default=OK and the first FileBrowse come before their button and find nothing. The later
    // Default=%B% marks both buttons with the caption Browse. FileBrowse=OK,Nothing names an edit
    // that does not exist, so OK stays without a browse mode. The mode is read in any case, an
    // empty one means Open, and the unknown PICK wires nothing.
    const FakeDialogState& dialog =
        Build("Default=OK\nFileBrowse=OK,F\nEdit=F,1,2,3,t\nButton=OK,1,2,3,4,1\nButton=%B%,1,2,3,4,0\n"
              "Button=Browse,1,2,3,4,0\nDefault=%B%\nFileBrowse=%B%,%FN%\nFileBrowse=OK,Nothing,,SAVE\n"
              "Edit=G,1,2,3,t\nButton=Save,1,2,3,4,0\nFileBrowse=Save,G,Text|*.txt,save,C:\\dir,file.txt\n"
              "Button=Dir,1,2,3,4,0\nFileBrowse=Dir,G,,Dir\nButton=Other,1,2,3,4,0\nFileBrowse=Other,G,,PICK",
              "Let>B=Browse\nLet>FN=F\n");
    const std::vector<FakeDialogControl*> buttons = dialog.OfKind(TDialogControlKind::Button);
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_FALSE(buttons[0]->isDefault);
    EXPECT_TRUE(buttons[1]->isDefault);
    EXPECT_TRUE(buttons[2]->isDefault);
    EXPECT_EQ(buttons[0]->browseMode, std::nullopt);
    // Of two buttons with the caption, only the first is wired.
    EXPECT_EQ(buttons[1]->browseEdit, dialog.Control("F"));
    EXPECT_EQ(buttons[1]->browseMode, TBrowseMode::Open);
    // The line gave neither filter nor mode, so these are the values used when the fields are
    // missing.
    EXPECT_EQ(buttons[1]->browseFilter, "All Files|*.*");
    EXPECT_EQ(buttons[1]->browseInitial, "");
    EXPECT_EQ(buttons[2]->browseMode, std::nullopt);
    EXPECT_EQ(buttons[3]->browseEdit, dialog.Control("G"));
    EXPECT_EQ(buttons[3]->browseMode, TBrowseMode::Save);
    EXPECT_EQ(buttons[3]->browseFilter, "Text|*.txt");
    // The initial path is the last field of the line and keeps its comma.
    EXPECT_EQ(buttons[3]->browseInitial, "C:\\dir,file.txt");
    EXPECT_EQ(buttons[4]->browseMode, TBrowseMode::Folder);
    EXPECT_EQ(buttons[5]->browseMode, std::nullopt);
}

TEST_F(DialogBuilderTest, MainMenuLinesAddMenusWithResolvedItems)
{
    // An item is a caption with its tag in parentheses, and both parts are resolved: "Save
    // %X%(%N%)" becomes "Save As" with tag 2. The closing sign is not compared, so "About(9]"
    // still gives tag 9.
    const FakeDialogState& dialog = Build("MainMenu=&File,Open(1),Save %X%(%N%)\nMainMenu=Help,About(9]", "Let>X=As\nLet>N=2\n");
    ASSERT_EQ(dialog.menus.size(), 2u);
    EXPECT_EQ(dialog.menus[0].first, "&File");
    ASSERT_EQ(dialog.menus[0].second.size(), 2u);
    EXPECT_EQ(dialog.menus[0].second[1].Caption, "Save As");
    EXPECT_EQ(dialog.menus[0].second[1].Tag, 2);
    EXPECT_EQ(dialog.menus[1].second[0].Caption, "About");
    EXPECT_EQ(dialog.menus[1].second[0].Tag, 9);
}

TEST_F(DialogBuilderTest, PicturesComeFromAFileOrTheLineAfterAMarker)
{
    const std::string file = folder_.Write("pic.bmp", "BMfile");
    // The file and the marker hold different contents, so the picture found tells which source was
    // used.
    const std::string hex = StreamToHex("BMmarker");
    // Each script starts inside the block, because the loop puts the Dialog> line in front, and
    // has to bring its own EndDialog>. Exit> stops the run before the marker and its data, which
    // would otherwise be reached as commands.
    const struct {
        std::string script;
        std::string picture;
        Texts boxes;
    } cases[] = {
        {"Image=" + file + ",1,2,3,4,I,0\nEndDialog>D", "BMfile", {}},
        {"Image=logo,1,2,3,4,I,0\nEndDialog>D\nExit>\nlogo:\n" + hex, "BMmarker", {}},
        {"Button=OK,1,2,3,4,1,%P%\nEndDialog>D\nExit>\nlogo:\n" + hex, "BMmarker", {}},
        // The marker is the whole line, unindented, and needs a line after it.
        {"Image=logo,1,2,3,4,I,0\nEndDialog>D\nExit>\n logo:\n" + hex, "", {}},
        {"Image=logo,1,2,3,4,I,0\nEndDialog>D\nExit>\nlogo:", "", {}},
        // Marker data that is no hexadecimal text, or no picture, leaves the picture empty without a box.
        {"Image=logo,1,2,3,4,I,0\nEndDialog>D\nExit>\nlogo:\nXYZ", "", {}},
        {"Button=OK,1,2,3,4,1,logo\nEndDialog>D\nExit>\nlogo:\n" + StreamToHex("BAD"), "", {}},
    };
    for (const auto& [script, picture, boxes] : cases) {
        SCOPED_TRACE(script);
        // The host serves all rows, so a box from one row has to be cleared before the next is
        // counted.
        host_.boxes.clear();
        Run(script.starts_with("Let>IGNOREERRORS") ? script : "Let>P=logo\nDialog>D\n" + script);
        const FakeDialogState& dialog = *host_.dialogLog.Dialog("D");
        ASSERT_EQ(dialog.controls.size(), 1u);
        EXPECT_EQ(dialog.controls[0]->picture, picture);
        EXPECT_TRUE(dialog.controls[0]->activated);
        EXPECT_EQ(BoxTexts(), boxes);
    }
}

TEST_F(DialogBuilderTest, APictureFileThatCannotBeReadHidesTheImageAndEndsTheBuildingAtAButton)
{
    // The file exists but its content does not load as a picture, which differs from a missing
    // file: that one only leaves the picture empty and the control visible.
    const std::string bad = folder_.Write("bad.bmp", "BADfile");
    // The image stays hidden, without its click (no tag), and the next line still builds.
    const FakeDialogState& dialog = Build("Image=" + bad + ",1,2,3,4,I,5\nEdit=E,1,2,3,t");
    ASSERT_EQ(dialog.controls.size(), 2u);
    EXPECT_FALSE(dialog.controls[0]->activated);
    EXPECT_EQ(dialog.controls[0]->tag, 0);
    EXPECT_EQ(dialog.controls[0]->name, "");
    EXPECT_EQ(Describe(*dialog.controls[1]), "Edit E [1,2,3,0] 't'");
    EXPECT_TRUE(host_.boxes.empty());

    // A button's glyph file ends the building: the box, no later line of the block is built or run.
    host_.probes.clear();
    Run("Let>G=" + bad + "\nDialog>D\nButton=OK,1,2,3,4,1,%G%\nEdit=E,1,2,3,t\nMessage>in\nEndDialog>D\nMessage>after");
    ASSERT_EQ(BoxTexts(), Texts{"Line: 2 Error trying to create dialog: D"});
    EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(host_.dialogLog.Dialog("D")->controls.size(), 1u);
    EXPECT_EQ(host_.probes, Texts{"after"});
}

TEST_F(DialogBuilderTest, FailureBoxes)
{
    // `refused` holds the names for which the fake host fails to create a dialog. Without an
    // EndDialog> the box shows the name unresolved, as %N%, and "never" is not run. In the other
    // rows the run continues after the block. "2nd" fails without being refused, since a name
    // cannot start with a digit, and IGNOREERRORS=1 drops the box but not the failure.
    const struct {
        std::string script;
        std::set<std::string> refused;
        std::vector<RecordedBox> boxes;
        Texts probes;
    } cases[] = {
        {"Let>N=D\nDialog>%N%\nCaption=kept\nMessage>never", {},
         {{"Line: 2 Error - ENDDLG For DLG %N% Not Found!", TMsgDlgType::mtInformation, TMsgDlgButtons::OkAbort}},
         {}},
        {"Dialog>D\nMessage>in\nEndDialog>D\nMessage>after", {"D"},
         {{"Line: 1 Error trying to create dialog: D", TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort}},
         {"after"}},
        {"Dialog>D\nButton=OK,1,2,3,4,1\nEndDialog>D\nDialog>2nd\nEndDialog>2nd\nMessage>after", {},
         {{"Line: 4 Error trying to create dialog: 2nd", TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort}},
         {"after"}},
        {"Let>IGNOREERRORS=1\nDialog>D\nMessage>in\nEndDialog>D\nMessage>after", {"D"}, {}, {"after"}},
    };
    for (const auto& [script, refused, boxes, probes] : cases) {
        SCOPED_TRACE(script);
        host_.boxes.clear();
        host_.probes.clear();
        host_.dialogLog.refusedNames = refused;
        Run(script);
        // The counts must agree before the loop below indexes both lists.
        ASSERT_EQ(host_.boxes.size(), boxes.size());
        for (size_t index = 0; index < boxes.size(); ++index) {
            EXPECT_EQ(host_.boxes[index].Text, boxes[index].Text);
            EXPECT_EQ(host_.boxes[index].Type, boxes[index].Type);
            EXPECT_EQ(host_.boxes[index].Buttons, boxes[index].Buttons);
        }
        EXPECT_EQ(host_.probes, probes);
    }
    // The dialog built up to the missing end stays (until the run's end).
    EXPECT_EQ(host_.dialogLog.dialogs[0]->caption, "kept");
}

TEST_F(DialogBuilderTest, BlockReachedAgainFailsAndTheRunGoesOnAfterIt)
{
    Run("Let>k=0\nLabel>again\nLet>k=%k%+1\nLet>D=d\nDialog>%D%\nButton=OK,1,2,3,4,1\nEndDialog>d\nIf>k<3,again\n"
        "Message>done");
    EXPECT_EQ(host_.probes, Texts{"done"});
    ASSERT_EQ(host_.dialogLog.dialogs.size(), 1u);
    EXPECT_EQ(host_.dialogLog.dialogs[0]->controls.size(), 1u);
    ASSERT_EQ(BoxTexts(), (Texts{"Line: 5 Error trying to create dialog: d", "Line: 5 Error trying to create dialog: d"}));
    EXPECT_EQ(host_.boxes[0].Type, TMsgDlgType::mtWarning);
}

TEST_F(DialogBuilderTest, UnknownKeysAreIgnoredWithoutABox)
{
    // Only Button and Label are known keys here, which gives the two controls expected below. The
    // comment line contains an equals sign but is ignored like any other unknown key.
    Run("Dialog>D\nFoo=bar\nButton=OK,1,2,3,4,1\nCaption =spaced\n  no equals sign\n// a=comment\nLabel=L,1,2\n"
        "EndDialog>D\nMessage>after");
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(host_.dialogLog.Dialog("D")->controls.size(), 2u);
    // A blank before "=" makes the key unknown.
    EXPECT_EQ(host_.dialogLog.Dialog("D")->caption, "D");
    EXPECT_EQ(host_.probes, Texts{"after"});
}

TEST_F(DialogBuilderTest, RunEndFreesItsDialogsAndTheirEventRecords)
{
    // These records stand for events left waiting when the run ends. The part before the colon
    // must match the whole dialog name without regard to case, so "d:E1" goes with D while "Dx:E"
    // stays. "Other:E" stays although a dialog E is freed too, because the part after the colon
    // does not count.
    host_.state.DialogEvents = {"Other:E", "d:E1", "D:E2", "Dx:E"};
    Run("Dialog>D\nEdit=E1,1,2,3,t\nEndDialog>D\nDialog>E\nEndDialog>E");
    EXPECT_EQ(host_.state.DialogEvents, (Texts{"Other:E", "Dx:E"}));
    ASSERT_EQ(host_.dialogLog.dialogs.size(), 2u);
    EXPECT_TRUE(host_.dialogLog.dialogs[0]->freed);
    EXPECT_TRUE(host_.dialogLog.dialogs[1]->freed);
}

} // namespace
