// Whole runs of SetFocus, GetWindowHandle, GetActiveWindow and IfWindowOpen through runscript.exe, on the windows of the test peer.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"

namespace {

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

const std::string kWindow = Unique("Kvx Script Window");
const std::string kChild = Unique("Kvx Script Child");
const std::string kOther = Unique("Kvx Script Other");
const std::string kHidden = Unique("Kvx Script Hidden");
const std::string kMissing = Unique("Kvx Script Missing");

std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

// The box of a window that is not present, as runscript logs it.
std::string NotPresentBox(int line, const std::string& title)
{
    return "Warning | Line: " + std::to_string(line) + " Specified Window \"" + title +
           "\" Not Present.\\nAny Subsequent Key Sends In Script May Cause Exceptions. | Abort,Ignore";
}

// Sets MACRO_RESULT to "yes" or "no" by the labels of an IfWindowOpen line.
std::string IfWindowOpenScript(const std::string& settings, const std::string& window)
{
    return settings + "IfWindowOpen>" + window + ",Yes,No\nLabel>Yes\nLet>MACRO_RESULT=yes\nGoto>End\n"
                                                 "Label>No\nLet>MACRO_RESULT=no\nLabel>End";
}

class WindowScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{
            "--window", kWindow, "--child", kChild, "--window", kOther, "--hidden", kHidden});
    }
    static void TearDownTestSuite() { peer.reset(); }

    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(WindowScripts, SetFocusBringsTheWindowOfATitleOrAHandleToTheFront)
{
    const std::string activeTitle = "\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%";
    const TScriptCase cases[] = {
        {"exact title", "SetFocus>" + kOther + activeTitle, {}, kOther, {}},
        {"exact title again", "SetFocus>" + kWindow + activeTitle, {}, kWindow, {}},
        {"part of the title", "SetFocus>" + Unique("script OTHER") + "*" + activeTitle, {}, kOther, {}},
        // A child's title fronts its top-level window.
        {"child title", "SetFocus>" + kOther + "\nSetFocus>" + Unique("script child") + "*" + activeTitle, {}, kWindow, {}},
        {"handle",
         "SetFocus>" + kWindow + "\nGetWindowHandle>" + kOther + ",H\nLet>WIN_USEHANDLE=1\nSetFocus>%H%\n"
                                                                 "Let>WIN_USEHANDLE=0" + activeTitle,
         {},
         kOther,
         {}},
        {"handle under WIN_USEHANDLE", "Let>WIN_USEHANDLE=1\nSetFocus>" + HandleText(peer->TopWindow(kWindow)) +
                                           "\nLet>WIN_USEHANDLE=0" + activeTitle, {}, kWindow, {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, SetFocusOfAMissingWindowShowsTheNotPresentBox)
{
    const TScriptCase cases[] = {
        {"Ignore goes on", "Let>MACRO_RESULT=before\nSetFocus>" + kMissing + "\nLet>MACRO_RESULT=after",
         {"Ignore"}, "after", {NotPresentBox(2, kMissing)}},
        {"Abort stops", "Let>MACRO_RESULT=before\nSetFocus>" + kMissing + "\nLet>MACRO_RESULT=after",
         {"Abort"}, "before", {NotPresentBox(2, kMissing)}},
        {"the resolved title", "Let>W=" + kMissing + "*\nSetFocus>%W%\nLet>MACRO_RESULT=after", {"Ignore"}, "after",
         {NotPresentBox(2, kMissing + "*")}},
        {"a hidden window in mode 2", "Let>WF_TYPE=2\nSetFocus>" + kHidden + "\nLet>MACRO_RESULT=after", {"Ignore"},
         "after", {NotPresentBox(2, kHidden)}},
        {"IGNOREERRORS", "Let>IGNOREERRORS=1\nSetFocus>" + kMissing + "\nLet>MACRO_RESULT=after", {}, "after", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, GetWindowHandleWritesTheHandleOfAWindowPresentOnly)
{
    const std::string result = "\nLet>MACRO_RESULT=%H%";
    const TScriptCase cases[] = {
        {"exact title", "GetWindowHandle>" + kWindow + ",H" + result, {}, HandleText(peer->TopWindow(kWindow)), {}},
        {"resolved title", "Let>W=" + kOther + "\nGetWindowHandle>%W%,H" + result, {}, HandleText(peer->TopWindow(kOther)), {}},
        {"child in mode 1", "GetWindowHandle>" + Unique("script child") + "*,H" + result, {},
         HandleText(peer->ChildWindow(kWindow, kChild)), {}},
        {"hidden in mode 1", "GetWindowHandle>" + kHidden + ",H" + result, {}, HandleText(peer->TopWindow(kHidden)), {}},
        {"hidden in mode 2", "Let>H=kept\nLet>WF_TYPE=2\nGetWindowHandle>" + kHidden + ",H" + result, {}, "kept", {}},
        {"missing window", "Let>H=kept\nGetWindowHandle>" + kMissing + ",H" + result, {}, "kept", {}},
        {"no comma", "Let>H=kept\nGetWindowHandle>H" + result, {}, "kept", {}},
        // The exact test ignores letter case; the handle still comes.
        {"other letter case", "GetWindowHandle>" + Unique("KVX SCRIPT WINDOW") + ",H" + result, {},
         HandleText(peer->TopWindow(kWindow)), {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, IfWindowOpenSearchesInTheModeOfWF_TYPE)
{
    const TScriptCase cases[] = {
        {"exact title", IfWindowOpenScript("", kWindow), {}, "yes", {}},
        {"missing", IfWindowOpenScript("", kMissing), {}, "no", {}},
        {"part of a title", IfWindowOpenScript("", Unique("script window") + "*"), {}, "yes", {}},
        {"part without the star", IfWindowOpenScript("", Unique("script window")), {}, "no", {}},
        {"child in mode 1", IfWindowOpenScript("", Unique("script child") + "*"), {}, "yes", {}},
        {"child in mode 0", IfWindowOpenScript("Let>WF_TYPE=0\n", Unique("script child") + "*"), {}, "no", {}},
        {"hidden in mode 1", IfWindowOpenScript("", kHidden), {}, "yes", {}},
        {"hidden in mode 2", IfWindowOpenScript("Let>WF_TYPE=2\n", kHidden), {}, "no", {}},
        {"handle", IfWindowOpenScript("Let>WIN_USEHANDLE=1\n", HandleText(peer->TopWindow(kHidden))), {}, "yes", {}},
        {"no handle", IfWindowOpenScript("Let>WIN_USEHANDLE=1\n", "0"), {}, "no", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowScripts, GetActiveWindowReportsTheForegroundWindowOrItsFirstVisibleChild)
{
    RECT window{};
    ASSERT_TRUE(::GetWindowRect(peer->TopWindow(kWindow), &window));
    RECT child{};
    ASSERT_TRUE(::GetWindowRect(peer->ChildWindow(kWindow, kChild), &child));
    const auto text = [](long value) { return std::to_string(value); };
    const std::string front = "SetFocus>" + kWindow + "\n";
    const TScriptCase cases[] = {
        {"five variables", front + "GetActiveWindow>T,X,Y,W,H\nLet>MACRO_RESULT=%T%|%X%|%Y%|%W%|%H%", {},
         kWindow + "|" + text(window.left) + "|" + text(window.top) + "|" + text(window.right - window.left) + "|" +
             text(window.bottom - window.top),
         {}},
        {"four variables: the last is the height",
         front + "Let>W=none\nGetActiveWindow>T,X,Y,H\nLet>MACRO_RESULT=%W%|%H%", {},
         "none|" + text(window.bottom - window.top), {}},
        {"handle", front + "Let>WIN_USEHANDLE=1\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%", {},
         HandleText(peer->TopWindow(kWindow)), {}},
        {"child", front + "Let>GAW_TYPE=1\nGetActiveWindow>T,X,Y,W,H\nLet>MACRO_RESULT=%T%|%X%|%Y%|%W%|%H%", {},
         kChild + "|" + text(child.left) + "|" + text(child.top) + "|" + text(child.right - child.left) + "|" +
             text(child.bottom - child.top),
         {}},
        {"child text even under WIN_USEHANDLE",
         front + "Let>GAW_TYPE=1\nLet>WIN_USEHANDLE=1\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%T%", {}, kChild, {}},
        {"no visible child with a text",
         "SetFocus>" + kOther + "\nLet>GAW_TYPE=1\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=[%T%]%X%|%Y%", {}, "[]0|0",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

} // namespace
