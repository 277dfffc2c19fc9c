// Tests of IsShortCut: a key-down message with the modifiers of the thread's key state runs the enabled action of that shortcut, and nothing else does.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/held_keys.h"
#include "ui/actions.h"
#include "ui/shortcut_keys.h"

namespace {

struct TKeyCase {
    const char* Description;
    // Virtual-key codes of the modifiers down during the case; VK_MENU is the Alt key.
    std::vector<BYTE> Held;
    UINT Message;
    WPARAM Key;
    const char* Ran;  // empty when no action runs
};

TEST(ShortcutKeys, KeyDownWithHeldModifiersRunsEnabledAction)
{
    const TKeyCase cases[] = {
        {"Ctrl+N", {VK_CONTROL}, WM_KEYDOWN, 'N', "new"},
        {"N alone", {}, WM_KEYDOWN, 'N', ""},
        {"Ctrl+Shift+N is not Ctrl+N", {VK_CONTROL, VK_SHIFT}, WM_KEYDOWN, 'N', ""},
        {"Ctrl+B of a disabled action", {VK_CONTROL}, WM_KEYDOWN, 'B', ""},
        {"Ctrl+Alt+G as a system key", {VK_CONTROL, VK_MENU}, WM_SYSKEYDOWN, 'G', "group"},
        {"F2", {}, WM_KEYDOWN, VK_F2, "rename"},
        {"Ctrl+F4", {VK_CONTROL}, WM_KEYDOWN, VK_F4, "close"},
        {"a key going up", {VK_CONTROL}, WM_KEYUP, 'N', ""},
        {"the Ctrl key itself", {VK_CONTROL}, WM_KEYDOWN, VK_CONTROL, ""},
    };
    // List and result string are made anew for each case, so an action run by one case cannot show
    // up in the next.
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Description);
        TActionList actions;
        std::string ran;
        actions.Add({.Caption = "&New", .Shortcut = "Ctrl+N", .OnExecute = [&] { ran = "new"; }});
        // Registered but disabled, so the Ctrl+B case meets a known shortcut and not merely an
        // unknown one.
        actions.Add({.Caption = "&Bold", .Shortcut = "Ctrl+B", .OnExecute = [&] { ran = "bold"; }, .Enabled = false});
        actions.Add({.Caption = "&Group", .Shortcut = "Ctrl+Alt+G", .OnExecute = [&] { ran = "group"; }});
        actions.Add({.Caption = "&Rename", .Shortcut = "F2", .OnExecute = [&] { ran = "rename"; }});
        actions.Add({.Caption = "&Close", .Shortcut = "Ctrl+F4", .OnExecute = [&] { ran = "close"; }});

        // Named so that it lives to the end of the case; a temporary would be destroyed before
        // IsShortCut is called.
        const THeldKeys held(c.Held);
        MSG message{};
        message.message = c.Message;
        message.wParam = c.Key;
        // The first character tells whether a run is expected: "new" gives true, the empty text
        // gives false.
        EXPECT_EQ(IsShortCut(actions, message), *c.Ran != '\0');
        // Checked besides the result, since a true result alone would not show that the right
        // action ran.
        EXPECT_EQ(ran, c.Ran);
    }
}

} // namespace
