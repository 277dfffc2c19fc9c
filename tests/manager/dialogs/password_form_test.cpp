// Tests of TfrmPassword on real windows: the typed text at OK, an empty one at Cancel, the masked and focused edit.
#include <string>

#include "manager/dialogs/password_form.h"
#include "tests/kit/dialog_driver.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace PasswordFormIds;

// Each case opens the real password dialog through AskMacroPassword while a script, started before
// that call, types and clicks in it. The script writes what it saw to locals of the test, so these
// are read after Join, whose empty text means that the steps went through.
struct PasswordCase {
    std::string Name;
    std::string Typed;
    std::string Button;
    std::string Expected;
};

using PasswordFormTest = ManagerDialogTest;

TEST_F(PasswordFormTest, OkHandsOverTheTypedTextAndCancelLeavesItEmpty)
{
    const PasswordCase cases[] = {
        {"OK", "open sesame 42", "&OK", "open sesame 42"},
        {"Cancel after typing", "typed anyway", "&Cancel", ""},
        {"OK with nothing typed", "", "&OK", ""},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Zero is what an edit without a mask answers to EM_GETPASSWORDCHAR, so a mask that was
        // never read fails the check below.
        LRESULT mask = 0;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow form = driver.WaitForWindow(kPasswordFormClass, "Password");
            const HWND edit = form.Control(txtPassword);
            // This wait is also the check that the dialog opens with the focus in the edit;
            // nothing later looks at it.
            driver.WaitUntil([&] { return form.FocusedControl() == edit; }, "the focus in the password edit");
            mask = form.Send(txtPassword, EM_GETPASSWORDCHAR);
            form.SetText(txtPassword, c.Typed);
            form.Click(c.Button);
        });
        const TSecretText typed = AskMacroPassword(application, Owner(), Owner());
        EXPECT_EQ(script.Join(), "");
        EXPECT_EQ(typed.View(), c.Expected);
        EXPECT_EQ(mask, '*');
    }
}

} // namespace
