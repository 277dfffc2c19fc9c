// Tests of the dialog driver on a small modal form: texts, check states and clicks from the driver thread, and the rescue of a test whose script fails.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/message_dialog.h"

namespace {

// Shows a real modal form on the test thread while a script thread drives it. The first test
// follows a script to its end: the script stores what it sees in the test's locals, ends the modal
// loop with OK, and the checks come after the join. The second lets a wait run out and checks that
// the form gets closed and the failure text names what was sought and what was there.
constexpr int kEditId = 101;
constexpr int kCheckId = 102;
constexpr int kAskId = 103;

// An edit, a three-state check box, a button that asks a question, and OK, which ends the loop.
class TDrivenForm : public TForm {
public:
    explicit TDrivenForm(TApplication& application)
        : TForm(application, {"KolvexDrivenForm", "Driven", TBorderStyle::Dialog, 100, 100, 300, 200})
    {
        CreateChildControl(Handle(), "EDIT", "first", WS_BORDER | WS_TABSTOP, {10, 10, 200, 34}, kEditId);
        CreateChildControl(Handle(), "BUTTON", "&Three", BS_AUTO3STATE | WS_TABSTOP, {10, 40, 200, 60}, kCheckId);
        CreateChildControl(Handle(), "BUTTON", "&Ask", BS_PUSHBUTTON | WS_TABSTOP, {10, 70, 90, 94}, kAskId);
        CreateChildControl(Handle(), "BUTTON", "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {100, 70, 180, 94}, IDOK);
    }

    std::string Answer;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the control's id. Notifications of the edit and the check box
        // arrive here too and fall through to the 0.
        if (message != WM_COMMAND) return TForm::HandleMessage(message, wParam, lParam);
        if (LOWORD(wParam) == kAskId)
            Answer = ShowMessageDialog(Application(), "Sure?", TMessageKind::Confirmation, TMessageButtons::YesNo,
                                       Handle()) == IDYES ? "yes" : "no";
        if (LOWORD(wParam) == IDOK) SetModalResult(IDOK);
        return 0;
    }
};

TEST(DialogDriver, ReadsAndSetsTextsClicksButtonsAndWaitsForTheDialogsAClickOpens)
{
    TApplication application("Kolvex");
    TMessageAnswers answers(application, {"No"});
    TDrivenForm form(application);
    std::string seenText;
    int checkBefore = -1;
    int checkAfter = -1;
    // The script may start before the form is shown, which its first wait covers. Declared after
    // the locals it captures, it is destroyed first, and its destructor joins the thread while
    // they still exist.
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow("KolvexDrivenForm", "Driven");
        seenText = window.Text(kEditId);
        window.SetText(kEditId, "second");
        checkBefore = window.CheckState(kCheckId);
        window.Click("Three");
        window.Click("Three");
        window.Click("&Ask");
        answers.WaitForCount(1);
        // Clicks are posted, so the state is polled. Two clicks take the box from unchecked
        // through checked to indeterminate.
        driver.WaitUntil([&] { return window.CheckState(kCheckId) == BST_INDETERMINATE; }, "the third state");
        checkAfter = window.CheckState(kCheckId);
        window.Click(IDOK);
    });
    EXPECT_EQ(form.ShowModal(), IDOK);
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(seenText, "first");
    // Reads the edit directly, without the driver, so the check does not rest on the code under
    // test.
    char text[64] = {};
    ::GetDlgItemTextA(form.Handle(), kEditId, text, sizeof(text));
    EXPECT_STREQ(text, "second");
    EXPECT_EQ(checkBefore, BST_UNCHECKED);
    EXPECT_EQ(checkAfter, BST_INDETERMINATE);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"Sure?"});
    EXPECT_EQ(form.Answer, "no");
}

TEST(DialogDriver, AScriptThatFailsSaysWhatItWaitedForAndClosesTheTestsDialog)
{
    TApplication application("Kolvex");
    TDrivenForm form(application);
    // No such window exists, so the wait must run out; 500 ms keep the test short.
    TDialogScript script([](const TDialogDriver& driver) { driver.WaitForWindow("KolvexNoSuchForm", "Nowhere"); },
                         std::chrono::milliseconds(500));
    // The script never touches the form, so the modal loop ends through the close request of the
    // rescue.
    EXPECT_EQ(form.ShowModal(), IDCANCEL);
    const std::string failure = script.Join();
    EXPECT_NE(failure.find("KolvexNoSuchForm"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Nowhere"), std::string::npos) << failure;
    EXPECT_NE(failure.find("KolvexDrivenForm \"Driven\""), std::string::npos) << failure;
}

} // namespace
