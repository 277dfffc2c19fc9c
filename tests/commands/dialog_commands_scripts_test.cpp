// Whole runs with script dialogs through runscript.exe: a dialog built from a block, shown modelessly and driven by the script's own control commands, read back, closed, its events, and a stop while it is shown modally.
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"

namespace {

// The caption ends in this process's id, so that no other window of the desktop has it.
std::string Caption() { return "Kvx Script Dialog " + std::to_string(::GetCurrentProcessId()); }

// A dialog with an edit, a check box and a button of result 7.
std::string DialogBlock()
{
    return "Dialog>KvxDlg\nCaption=" + Caption() +
           "\nWidth=320\nHeight=200\nLeft=CENTER\nTop=CENTER\nEdit=Name,10,10,150,start\n"
           "CheckBox=Agree,I agree,10,40,150,false\nButton=OK,10,80,75,25,7\nEndDialog>KvxDlg\n";
}

// Each case is a script of its own that builds the dialog anew, so no state passes from one case
// to the next.
TEST(DialogCommandsScripts, ModelessDialogIsReadBackAfterTheUserActs)
{
    const TScriptHarness harness;
    const std::string window = Caption();
    // The action is 0 before any click, 7 after OK, 0 again after a reset and 2 once the dialog is
    // closed. CloseDialog is given the name in small letters to show that case does not matter.
    // The last case answers its warning with OK, and the script then goes on to its next line.
    const TScriptCase cases[] = {
        {"as built", DialogBlock() + "Show>KvxDlg\nGetDialogAction>KvxDlg,A\n"
                     "Let>MACRO_RESULT=%A%|%KvxDlg.Name%|%KvxDlg.Agree%",
         {}, "0|start|False", {}},
        {"typed, ticked and clicked", DialogBlock() + "Show>KvxDlg\nSetControlText>" + window + ",Edit,1,typed\n"
                                      "PushButton>" + window + ",I agree\nPushButton>" + window + ",OK\n"
                                      "GetDialogAction>KvxDlg,A\nLet>MACRO_RESULT=%A%|%KvxDlg.Name%|%KvxDlg.Agree%",
         {}, "7|typed|True", {}},
        {"reset after a click", DialogBlock() + "Show>KvxDlg\nPushButton>" + window + ",OK\nResetDialogAction>KvxDlg\n"
                                "GetDialogAction>KvxDlg,A\nLet>MACRO_RESULT=%A%",
         {}, "0", {}},
        {"closed", DialogBlock() + "Show>KvxDlg\nCloseDialog>kvxdlg\nLet>WF_TYPE=2\nLet>OPEN=no\nIfWindowOpen>" + window +
                   "\nLet>OPEN=yes\nEndIf\nGetDialogAction>KvxDlg,A\nLet>MACRO_RESULT=%OPEN%|%A%",
         {}, "no|2", {}},
        {"the form's handle", DialogBlock() + "Show>KvxDlg\nGetWindowHandle>" + window +
                                                   ",H\nLet>MACRO_RESULT=other\nIf>%H%=%KvxDlg.HANDLE%\n"
                                                   "Let>MACRO_RESULT=same\nEndIf",
         {}, "same", {}},
        {"no such dialog", "Show>Nowhere\nLet>MACRO_RESULT=after", {"OK"}, "after",
         {"Warning | Line: 1 Cannot Show Dialog NOWHERE. Not Found | OK,Abort"}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// Show returns at once for a modeless dialog, so the script needs something to do while the event
// arrives; the wait loop provides it.
TEST(DialogCommandsScripts, DialogEventsFireWhileTheScriptRunsOn)
{
    const TScriptHarness harness;
    const std::string window = Caption();
    // The loop ends as soon as FIRED is yes, or after 100 rounds of 0.05 seconds, about 5 seconds,
    // leaving "no" as the result. Exit keeps the script from running into the subroutine, which
    // only the event may start.
    const std::string wait = "Let>K=0\nLabel>wait\nIf>FIRED=yes,done\nIf>K=100,done\nLet>K=K+1\nWait>0.05\nGoto>wait\n"
                             "Label>done\nLet>MACRO_RESULT=%FIRED%\nExit\nSRT>Reached\nLet>FIRED=yes\nEND>Reached";
    // A button event is registered by the button's result, 7, and a change event by the control's
    // name. Both are registered before Show, so the dialog is never up without its handler.
    const TScriptCase cases[] = {
        {"a click sets the action", DialogBlock() + "Let>FIRED=no\nOnEvent>DIALOG_EVENT,KvxDlg,7,Reached\nShow>KvxDlg\n"
                                    "PushButton>" + window + ",OK\n" + wait,
         {}, "yes", {}},
        {"a check box reports its change", DialogBlock() + "Let>FIRED=no\nOnEvent>DIALOG_CHANGE,KvxDlg,Agree,Reached\n"
                                           "Show>KvxDlg\nPushButton>" + window + ",I agree\n" + wait,
         {}, "yes", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// The script itself has no way past the modal Show, as nobody clicks; only the stop can end it.
TEST(DialogCommandsScripts, StopWhileAModalDialogIsUpEndsTheRun)
{
    const TScriptHarness harness;
    TScriptOptions options;
    // Two seconds leave time for the dialog to appear, and the 30 second limit lets a stop without
    // effect show up as a timeout.
    options.StopAfterMs = 2000;
    options.Timeout = std::chrono::seconds(30);
    const TScriptRun run =
        harness.RunScript(DialogBlock() + "Let>MACRO_RESULT=before\nShow>KvxDlg,R\nLet>MACRO_RESULT=after", options);
    EXPECT_FALSE(run.TimedOut);
    // "after" would mean that the script went on behind Show once the dialog was gone.
    EXPECT_EQ(run.Result(), "before");
    EXPECT_TRUE(run.Boxes.empty());
}

} // namespace
