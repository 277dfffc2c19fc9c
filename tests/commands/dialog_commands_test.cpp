// Tests of the script dialog commands over fake dialogs: Show modeless and modal, GetDialogAction, ResetDialogAction, CloseDialog and SetDialogObjectFont.
#include "commands/dialog_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "interpreter/run_dialogs.h"
#include "interpreter/run_entries.h"
#include "interpreter/text_encodings.h"
#include "tests/interpreter/fake_dialogs.h"

namespace {

using Texts = std::vector<std::string>;

// The scripts run through the real command families, and the tests then look at what the fake
// dialogs recorded. A Message> line calls the host's probe, the point at which the variables are
// captured for Var, so it has to stand after the commands under test.
class DialogCommandsTest : public FakeDialogRunTest {
protected:
    DialogCommandsTest() : FakeDialogRunTest(BindCommandFamilies) {}

    // The pointer is not checked, so the script must have created the dialog first. The recorded
    // state can still be read after the run has freed the dialog.
    FakeDialogState& Dialog(const std::string& name = "D") { return *host_.dialogLog.Dialog(name); }
    FakeDialogLog& Log() { return host_.dialogLog; }
};

// A dialog with one control of each kind that Show prepares.
const std::string kDialog =
    "Dialog>D\nCaption=%TITLE%\nLabel=%WHO%,1,2\nButton=OK,1,2,3,4,3\nEdit=E,1,2,3,%WHO%\nMemo=M,1,2,3,4,m %WHO%\n"
    "CheckBox=C,Tick %WHO%,1,2,3,%TICK%\nListBox=L,1,2,3,4,%A%%CRLF%b\nComboBox=Co,1,2,3,x%CRLF%y%CRLF%z\n"
    "RadioGroup=R,Pick,1,2,3,4,r1%CRLF%r2,0\nEndDialog>D\n"
    "Let>TITLE=Hello\nLet>WHO=you\nLet>TICK=false\nLet>A=a\n";

// Show is given " d " for a dialog named D, so the name is trimmed and matched without regard to
// case.
TEST_F(DialogCommandsTest, ModelessShowPreparesTheControlsAndReturnsAtOnce)
{
    Run(kDialog + "Let>D.L.ItemIndex=1\nLet>D.C=true\nShow> d \nMessage>");
    FakeDialogState& dialog = Dialog();
    // The host form comes to the front before the dialog does. Free D belongs to the end of the
    // run, not to Show.
    EXPECT_EQ(Log().calls, (Texts{"Create D", "BringHostFormToFront", "ShowModeless D", "Free D"}));
    // -1 marks a modeless showing; a modal one leaves 0.
    EXPECT_EQ(dialog.finalShowMode, -1);
    EXPECT_EQ(dialog.finalActionText, "0");
    EXPECT_EQ(dialog.caption, "Hello");
    // The variables take the texts as written, the controls show them resolved.
    const struct {
        // Labels and buttons carry no name in the block and are reached as zivLabel1 and
        // zivButton1.
        std::string control;
        std::string text;
        std::string variable;
    } cases[] = {
        {"zivLabel1", "you", "%WHO%"},
        {"zivButton1", "OK", "OK"},
        {"E", "you", "%WHO%"},
        {"M", "m you", "m %WHO%"},
        {"C", "Tick you", "True"},
    };
    for (const auto& [control, text, variable] : cases) {
        SCOPED_TRACE(control);
        EXPECT_EQ(dialog.Control(control)->text, text);
        // Variable names are kept in capitals, so the control's name is raised before the lookup.
        EXPECT_EQ(Var("D." + UpperCase(control)), variable);
    }
    // The last number of the button line.
    EXPECT_EQ(dialog.Control("zivButton1")->modalResult, 3);
    // The variable "true" overrides the written state "false".
    EXPECT_TRUE(dialog.Control("C")->checked);
    const FakeDialogControl& list = *dialog.Control("L");
    EXPECT_EQ(list.items, (Texts{"a", "b"}));
    // The variable ends each item with a line break, the last one too, and keeps %A% as written
    // while the list box shows "a".
    EXPECT_EQ(Var("D.L"), "%A%\r\nb\r\n");
    // Taken from D.L.ItemIndex, which the script set before Show.
    EXPECT_EQ(list.itemIndex, 1);
    EXPECT_EQ(list.fitCalls, 1);
    // Without an ".ItemIndex" variable the first item.
    EXPECT_EQ(dialog.Control("Co")->itemIndex, 0);
    // The list box is fitted once; a combo box is not fitted at all.
    EXPECT_EQ(dialog.Control("Co")->fitCalls, 0);
    EXPECT_EQ(dialog.Control("R")->itemIndex, 0);
    EXPECT_TRUE(host_.boxes.empty());
}

// A variable that reads true or false in any case wins over the written state. Any other value,
// such as "maybe", is passed over, and the variable then holds True or False according to the box.
TEST_F(DialogCommandsTest, CheckBoxStateAtShow)
{
    const struct {
        std::string written;
        std::string variable;  // empty: not set
        bool checked;
        std::string after;
    } cases[] = {
        {"%TICK%", "", false, "False"},
        {"true", "", true, "True"},
        {"true", "false", false, "False"},
        {"false", "TRUE", true, "True"},
        {"true", "maybe", true, "True"},
    };
    for (const auto& [written, variable, checked, after] : cases) {
        SCOPED_TRACE(written + " " + variable);
        // The Let line is left out when the case has no variable, since an empty value would not
        // be the same as none. TICK is set after the block, so %TICK% can only be resolved at
        // Show.
        Run("Dialog>D\nCheckBox=C,c,1,2,3," + written + "\nEndDialog>D\nLet>TICK=false\n" +
            (variable.empty() ? "" : "Let>D.C=" + variable + "\n") + "Show>D\nMessage>");
        EXPECT_EQ(Dialog().Control("C")->checked, checked);
        EXPECT_EQ(Var("D.C"), after);
    }
}

// Shows the same dialog twice with a changed title in between. The second caption can only be
// "Again" if the first showing put %TITLE% back into the dialog.
TEST_F(DialogCommandsTest, ModalShowWaitsThenReadsTheUserInputBack)
{
    std::vector<std::string> captionsSeen;
    // Plays the user while the dialog is modal; what it returns becomes the modal result.
    Log().onShowModal = [&](FakeScriptDialog& shown) {
        FakeDialogState& state = shown.State();
        captionsSeen.push_back(state.caption);
        // Numbered by showing, so "typed 2" proves that the second input was read back and not the
        // first.
        state.Control("E")->text = "typed " + IntToStr(static_cast<int64_t>(captionsSeen.size()));
        state.Control("C")->checked = true;
        state.Control("L")->itemIndex = 1;
        state.Control("R")->itemIndex = 1;
        return state.Control("zivButton1")->modalResult;
    };
    Run(kDialog + "Show>D,RESULT\nMessage>\nLet>TITLE=Again\nShow>D,RESULT\nMessage>after");
    EXPECT_EQ(captionsSeen, (Texts{"Hello", "Again"}));
    EXPECT_EQ(Var("RESULT"), "3");
    EXPECT_EQ(Var("D.E"), "typed 2");
    EXPECT_EQ(Var("D.C"), "True");
    // After a read-back the variable holds only the selected item, no longer the whole list; the
    // list moves to D.L.ITEMS.TEXT.
    EXPECT_EQ(Var("D.L"), "b");
    EXPECT_EQ(Var("D.L.ITEMINDEX"), "1");
    EXPECT_EQ(Var("D.L.ITEMS.TEXT"), "a\r\nb\r\n");
    EXPECT_EQ(Var("D.R"), "r2");
    // A radio group gives its selected text but no list of its items.
    EXPECT_EQ(Var("D.R.ITEMS.TEXT"), "(unset)");
    // The dialog holds its written texts again, ready to be resolved at the next showing.
    const FakeDialogState& dialog = Dialog();
    EXPECT_EQ(dialog.caption, "%TITLE%");
    EXPECT_EQ(dialog.Control("zivLabel1")->text, "%WHO%");
    EXPECT_EQ(dialog.Control("E")->text, "%WHO%");
    EXPECT_EQ(dialog.Control("L")->items, (Texts{"%A%", "b"}));
    EXPECT_EQ(dialog.finalShowMode, 0);
    // One Create and one Free enclose both showings, so the second Show reuses the dialog.
    // ForceForeground follows each modal showing.
    EXPECT_EQ(Log().calls, (Texts{"Create D", "BringHostFormToFront", "ShowModal D", "ForceForeground 77",
                                  "BringHostFormToFront", "ShowModal D", "ForceForeground 77", "Free D"}));
}

// Result 2 does not discard the input: the typed text still reaches the variable.
TEST_F(DialogCommandsTest, ModalShowClosedByTheCloseBoxGivesTwo)
{
    Log().onShowModal = [](FakeScriptDialog& shown) {
        shown.State().Control("E")->text = "typed";
        return 2;
    };
    Run(kDialog + "Show>D,RESULT\nMessage>");
    EXPECT_EQ(Var("RESULT"), "2");
    EXPECT_EQ(Var("D.E"), "typed");
}

// The stop arrives while ShowModal is still running, so Show must notice it on return and do
// nothing more with the dialog.
TEST_F(DialogCommandsTest, StopWhileModalEndsTheRunWithoutReadingBack)
{
    Log().onShowModal = [this](FakeScriptDialog& shown) {
        shown.State().Control("E")->text = "typed";
        // An event left waiting at the moment of the stop, which must be gone when the run has
        // ended.
        host_.state.DialogEvents.push_back("D:E");
        host_.StopMacro();
        return 2;
    };
    // The Message> line after Show would land here if the run went on.
    host_.onProbe = [this](TRunContext&, const std::string&) { FAIL() << "the run went on after the stop"; };
    Run(kDialog + "Show>D,RESULT\nMessage>");
    EXPECT_TRUE(Dialog().freed);
    EXPECT_TRUE(host_.state.DialogEvents.empty());
    EXPECT_EQ(Log().calls.back(), "Free D");
    // The foreground step belongs to a normal return from the modal dialog and is skipped after a
    // stop.
    EXPECT_EQ(std::count(Log().calls.begin(), Log().calls.end(), "ForceForeground 77"), 0);
}

// The dialog can disappear while its own Show is waiting. Show then has to leave it alone and drop
// the result, yet the script continues with the next line.
TEST_F(DialogCommandsTest, DialogFreedWhileModalIsNotTouchedAgain)
{
    Log().onShowModal = [this](FakeScriptDialog&) {
        // Frees the dialogs of the innermost run, the one whose Show is waiting at this moment.
        ReleaseRunDialogs(*host_.state.ActiveRuns.back());
        return 3;
    };
    Run(kDialog + "Show>D,RESULT\nMessage>after");
    EXPECT_EQ(host_.probes, Texts{"after"});
    // ShowModal returned 3, but with the dialog gone the value is not stored.
    EXPECT_EQ(Var("RESULT"), "(unset)");
    EXPECT_TRUE(host_.boxes.empty());
}

// Show warns and offers to abort, while the two action commands only inform.
TEST_F(DialogCommandsTest, NoSuchDialogBoxes)
{
    // Show trims the name and puts it in capitals. GetDialogAction and ResetDialogAction quote it
    // as written, hence the two blanks in "Dialog  nothing".
    const struct {
        std::string line;
        RecordedBox box;
    } cases[] = {
        {"Show> nothing ", {"Line: 1 Cannot Show Dialog NOTHING. Not Found", TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort}},
        {"Show> nothing ,R", {"Line: 1 Cannot Show Dialog NOTHING. Not Found", TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort}},
        {"GetDialogAction> nothing,R", {"Line: 1 Dialog  nothing Not found in GetDialogAction", TMsgDlgType::mtInformation, TMsgDlgButtons::Ok}},
        {"ResetDialogAction>nothing", {"Line: 1 Dialog nothing Not found in ResetDialogAction", TMsgDlgType::mtInformation, TMsgDlgButtons::Ok}},
    };
    for (const auto& [line, box] : cases) {
        SCOPED_TRACE(line);
        host_.boxes.clear();
        // CloseDialog and SetDialogObjectFont run on the same unknown name and must stay silent,
        // so exactly one box may appear.
        Run(line + "\nCloseDialog>nothing\nSetDialogObjectFont>nothing,x,Arial,10,1,255");
        // Stops the test here on a wrong count, because the lines below read the first box.
        ASSERT_EQ(host_.boxes.size(), 1u);
        EXPECT_EQ(host_.boxes[0].Text, box.Text);
        EXPECT_EQ(host_.boxes[0].Type, box.Type);
        EXPECT_EQ(host_.boxes[0].Buttons, box.Buttons);
    }
    host_.boxes.clear();
    // With IGNOREERRORS set to 1 none of the three commands shows a box.
    Run("Let>IGNOREERRORS=1\nShow>nothing\nGetDialogAction>nothing,R\nResetDialogAction>nothing");
    EXPECT_TRUE(host_.boxes.empty());
}

// The action follows what happened to the dialog: 0 while nothing has been done, the button's
// result after a click, 2 once it is no longer visible.
TEST_F(DialogCommandsTest, GetDialogActionOfAModelessDialog)
{
    Log().onShowModal = nullptr;
    host_.onMessages = nullptr;
    Run("Dialog>D\nButton=OK,1,2,3,4,5\nEndDialog>D\nShow>D\nGetDialogAction>D,A\nMessage>");
    EXPECT_EQ(Var("A"), "0");

    // The user clicks the button while the script runs on, then closes the dialog.
    host_.onProbe = [this](TRunContext& ctx, const std::string& argument) {
        // Sets what a click would leave behind, without going through a button.
        if (argument == "click") ctx.Dialogs.Dialogs[0]->ActionText = "5";
        if (argument == "close") Dialog().visible = false;
        // This probe takes the place of the one that captures the variables, so it has to copy
        // them itself.
        vars_.clear();
        for (const TVariableTable& entry : ctx.Vars) vars_[entry.VarName] = entry.VarValue;
    };
    // The first action is saved in CLICKED because the second GetDialogAction writes to A again.
    Run("Dialog>D\nButton=OK,1,2,3,4,5\nEndDialog>D\nShow>D\nMessage>click\nGetDialogAction>D,A\nLet>CLICKED=%A%\n"
        "Message>close\nGetDialogAction>D,A\nMessage>");
    EXPECT_EQ(Var("CLICKED"), "5");
    // The hidden dialog gives 2 although its action text is still "5".
    EXPECT_EQ(Var("A"), "2");
}

TEST_F(DialogCommandsTest, GetDialogActionReadsEveryKind)
{
    host_.onProbe = [this](TRunContext& ctx, const std::string& argument) {
        FakeDialogState& dialog = Dialog();
        // Only the first Message> changes the controls; the last one just captures the variables.
        if (argument == "user") {
            dialog.Control("L")->itemIndex = 0;
            // The list box ends in "true" and accepts several selected items, here the first and
            // the third.
            dialog.Control("L")->selection = {"a", "c"};
            // Nothing is selected, which must give an empty text and the index -1.
            dialog.Control("S")->itemIndex = -1;
            dialog.Control("Co")->droppedDown = true;
            dialog.Control("T")->position = 1;
            dialog.Control("M")->text = "line 1\r\nline 2";
        }
        vars_.clear();
        for (const TVariableTable& entry : ctx.Vars) vars_[entry.VarName] = entry.VarValue;
    };
    Run("Dialog>D\nListBox=L,1,2,3,4,a%CRLF%b%CRLF%c,true\nListBox=S,1,2,3,4,x\nComboBox=Co,1,2,3,p%CRLF%q\n"
        "TabBook=T,1,2,3,4,0\nTabPage=One\nTabPage=Two\nEndTabBook\nMemo=M,1,2,3,4,m\nEndDialog>D\n"
        "Show>D\nMessage>user\nGetDialogAction>D,A\nMessage>");
    // Selected items are joined with a line break between them and none at the end, unlike
    // ITEMS.TEXT below, where the last item has one too.
    EXPECT_EQ(Var("D.L"), "a\r\nc");
    EXPECT_EQ(Var("D.L.ITEMINDEX"), "0");
    EXPECT_EQ(Var("D.L.ITEMS.TEXT"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(Var("D.S"), "");
    EXPECT_EQ(Var("D.S.ITEMINDEX"), "-1");
    // A dropped-down combo box is left alone: its variable keeps what Show wrote.
    EXPECT_EQ(Var("D.CO"), "p\r\nq\r\n");
    EXPECT_EQ(Var("D.CO.ITEMINDEX"), "(unset)");
    // A tab book gives the index of its page, not the page's title.
    EXPECT_EQ(Var("D.T"), "1");
    EXPECT_EQ(Var("D.M"), "line 1\r\nline 2");
    // Modeless: the controls keep what the user left.
    EXPECT_EQ(Dialog().Control("M")->text, "line 1\r\nline 2");
}

// After a modal dialog the box is set from the value D.C had before the read-back. True and
// numbers other than 0 tick it; false, 0 and words such as "maybe" clear it.
TEST_F(DialogCommandsTest, ModalReadBackPutsTheCheckBoxBackFromItsPreviousValue)
{
    const struct {
        std::string previous;
        bool checked;
    } cases[] = {{"True", true}, {"false", false}, {"1", true}, {"0", false}, {"-7", true}, {"maybe", false}};
    for (const auto& [previous, checked] : cases) {
        SCOPED_TRACE(previous);
        host_.onProbe = [&](TRunContext& ctx, const std::string&) {
            // Makes GetDialogAction treat the dialog as one shown modally, without showing it.
            ctx.Dialogs.Dialogs[0]->ShowMode = 0;
            SetVariable("D.C", previous, ctx.Vars);
            // The box is cleared first, so a tick found afterwards can only come from the previous
            // value.
            Dialog().Control("C")->checked = false;
        };
        Run("Dialog>D\nCheckBox=C,c,1,2,3,false\nEndDialog>D\nMessage>\nGetDialogAction>D,A");
        EXPECT_EQ(Dialog().Control("C")->checked, checked);
    }
}

// The dialog is never shown here, so whatever the controls hold beyond their block comes from
// ResetDialogAction.
TEST_F(DialogCommandsTest, ResetDialogActionPushesTheVariablesIntoTheControls)
{
    const std::string hex = StreamToHex("BMpicture");
    // X is set after the label's variable, so "label %X%" can become "label x" only when the reset
    // resolves it. Exit> keeps the run away from the hexadecimal line behind the logo marker.
    Run("Dialog>D\nLabel=l,1,2\nEdit=E,1,2,3,e\nMemo=M,1,2,3,4,m\nCheckBox=C,c,1,2,3,false\nListBox=L,1,2,3,4,a%CRLF%b\n"
        "ListBox=K,1,2,3,4,k1%CRLF%k2\nComboBox=Co,1,2,3,x%CRLF%y\nRadioGroup=R,r,1,2,3,4,r1%CRLF%r2%CRLF%r3,0\n"
        "ProgressBar=P,1,2,3,4,0\nTabBook=T,1,2,3,4,0\nTabPage=One\nTabPage=Two\nEndTabBook\n"
        "Image=none,1,2,3,4,I,0\nImage=none,1,2,3,4,Kept,0\nEndDialog>D\n"
        "Let>D.zivLabel1=label %X%\nLet>X=x\nLet>D.E=edit\nLet>D.E.fbinit=C:\\dir,f.txt\nLet>D.M=memo\nLet>D.C=TRUE\n"
        "Let>D.L.Items.Text=n1%CRLF%n2%CRLF%n3\nLet>D.L.ItemIndex=2\nLet>D.K.ItemIndex=1\nLet>D.R.ItemIndex=2\n"
        "Let>D.P=40\nLet>D.T=1\nLet>D.I=logo\nResetDialogAction> D\nExit>\nlogo:\n" +
        hex);
    const FakeDialogState& dialog = Dialog();
    EXPECT_EQ(dialog.finalActionText, "0");
    EXPECT_EQ(dialog.Control("zivLabel1")->text, "label x");
    EXPECT_EQ(dialog.Control("E")->text, "edit");
    // The .fbinit variable ends up in the edit's hint and leaves its text alone.
    EXPECT_EQ(dialog.Control("E")->hint, "C:\\dir,f.txt");
    EXPECT_EQ(dialog.Control("M")->text, "memo");
    EXPECT_TRUE(dialog.Control("C")->checked);
    // The new items replace the old two, and index 2 is valid only among the new three, so the
    // items must be set before the index.
    EXPECT_EQ(dialog.Control("L")->items, (Texts{"n1", "n2", "n3"}));
    EXPECT_EQ(dialog.Control("L")->itemIndex, 2);
    EXPECT_EQ(dialog.Control("L")->fitCalls, 1);
    // Without an ".Items.Text" variable the items stay; without ".ItemIndex" the first is selected.
    EXPECT_EQ(dialog.Control("K")->items, (Texts{"k1", "k2"}));
    EXPECT_EQ(dialog.Control("K")->itemIndex, 1);
    EXPECT_EQ(dialog.Control("Co")->items, (Texts{"x", "y"}));
    EXPECT_EQ(dialog.Control("Co")->itemIndex, 0);
    EXPECT_EQ(dialog.Control("R")->itemIndex, 2);
    EXPECT_EQ(dialog.Control("P")->position, 40);
    EXPECT_EQ(dialog.Control("T")->position, 1);
    // D.I names the marker, and the line after it is turned back into bytes.
    EXPECT_EQ(dialog.Control("I")->picture, "BMpicture");
    // An image without a variable is not loaded again, so its present picture stays.
    EXPECT_EQ(dialog.Control("Kept")->pictureCalls, 0);
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(DialogCommandsTest, CloseDialogHidesIt)
{
    // N has no value in this script, so the name matches no dialog.
    Run("Dialog>D\nEndDialog>D\nShow>D\nCloseDialog> %N% \nGetDialogAction>D,A\nMessage>");
    // An unknown name closes nothing.
    EXPECT_EQ(Log().calls, (Texts{"Create D", "BringHostFormToFront", "ShowModeless D", "Free D"}));
    // The dialog is still open, so the action has not become 2.
    EXPECT_EQ(Var("A"), "0");

    Run("Let>N=d\nDialog>D\nEndDialog>D\nShow>D\nCloseDialog> %N% \nGetDialogAction>D,A\nMessage>");
    // Free D is the last call of a run, so the close is the one before it.
    EXPECT_EQ(Log().calls[Log().calls.size() - 2], "Close D");
    EXPECT_EQ(Var("A"), "2");
}

// Names match without regard to case, but a blank before or after a name prevents the match.
TEST_F(DialogCommandsTest, SetDialogObjectFontReachesNamedControlsOfNamedDialogs)
{
    // The first font command matches d and e in small letters and resolves %S% to 2. The second
    // has a blank before D and the third one after M, so neither reaches the memo.
    Run("Dialog>D\nEdit=E,1,2,3,e\nMemo=M,1,2,3,4,m\nEndDialog>D\nLet>S=2\n"
        "SetDialogObjectFont>d,e,Arial,12,%S%,255\nSetDialogObjectFont> D,M,Arial,12,1,0\nSetDialogObjectFont>D,M ,A,1,1,0");
    const std::optional<TDialogFont>& font = Dialog().Control("E")->font;
    // Guards the reads through the optional below.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Name, "Arial");
    EXPECT_EQ(font->Size, 12);
    EXPECT_EQ(font->Style, 2);
    EXPECT_EQ(font->Colour, 255);
    // The names are compared untrimmed.
    EXPECT_FALSE(Dialog().Control("M")->font);
}

} // namespace
