// TfrmCompileOpts on real windows: the switch boxes editing the options text, the choice at OK, an empty output refused, Cancel; and the compiler's message when no runtime is beside the program.
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "desktop/host_form.h"
#include "manager/compile/compile_form.h"
#include "manager/compile/dialog_compiler.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/screenshot.h"
#include "tests/manager/dialogs/dialog_test_owner.h"

namespace {

using namespace CompileFormIds;

class CompileFormTest : public ManagerDialogTest {
protected:
    // The boxes the application showed, as "caption | text".
    void NoteBoxes()
    {
        application.SetDialogObserver([this](const TDialogNotice& notice) -> std::optional<std::string> {
            boxes.push_back(notice.Caption + " | " + notice.Text);
            ++boxCount;
            return "OK";
        });
    }

    // Written on the test's thread; a driver thread waits on the count alone.
    std::vector<std::string> boxes;
    std::atomic<size_t> boxCount{0};
};

TEST_F(CompileFormTest, TheSwitchBoxesEditTheOptionsTextAndOkHandsOverTheChoice)
{
    std::vector<std::string> seen;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow form = driver.WaitForWindow(kCompileFormClass, "Compile");
        const auto click = [&](int id, const std::string& expected) {
            form.Click(id);
            driver.WaitUntil([&] { return form.Text(txtOpts) == expected; }, "the options text " + expected);
        };
        seen.push_back(form.Text(txtOutput));
        click(CheckBox3, " /HIDE");
        form.SetText(txtOpts, " /HIDE /who=me");
        click(CheckBox1, " /HIDE /who=me /LOGFILE=\\dev\\nul");
        click(CheckBox3, " /who=me /LOGFILE=\\dev\\nul");
        click(CheckBox4, " /who=me /LOGFILE=\\dev\\nul /NOSTOPKEY");
        click(CheckBox2, " /who=me /LOGFILE=\\dev\\nul /NOSTOPKEY /NOSYSTRAY");
        form.Click(chkStaticIncludes);
        form.SetText(txtIcon, "C:\\icons\\app.ico");
        seen.push_back(form.Enabled(txtIcon) ? "icon on" : "icon off");
        // The paint messages are sent, not posted: the window has painted once it answers after them.
        ::RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        form.SendToWindow(WM_NULL);
        SaveWindowPng(form.Handle(), ScreensFolder() + "compile-options.png");
        form.Click(Button2);
    });
    const std::optional<TCompileChoice> choice = AskCompileOptions(application, Owner(), Owner(), "C:\\data\\Hello.exe", true);
    ASSERT_EQ(script.Join(), "");
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\data\\Hello.exe", "icon on"}));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->Output, "C:\\data\\Hello.exe");
    EXPECT_EQ(choice->Icon, "C:\\icons\\app.ico");
    EXPECT_EQ(choice->Options, " /who=me /LOGFILE=\\dev\\nul /NOSTOPKEY /NOSYSTRAY");
    EXPECT_FALSE(choice->StaticIncludes);
}

TEST_F(CompileFormTest, AnEmptyOutputIsRefusedAndCancelChoosesNothing)
{
    NoteBoxes();
    bool stayedOpen = false;
    bool iconOn = true;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow form = driver.WaitForWindow(kCompileFormClass, "Compile");
        iconOn = form.Enabled(txtIcon) || form.Enabled(btnIconBrowse);
        form.Click(Button2);
        driver.WaitUntil([&] { return boxCount > 0; }, "the box about the output");
        stayedOpen = form.Visible();
        form.Click(Button3);
    });
    const std::optional<TCompileChoice> choice = AskCompileOptions(application, Owner(), Owner(), "", false);
    ASSERT_EQ(script.Join(), "");
    EXPECT_FALSE(choice);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(iconOn) << "the icon is off where the system cannot take one";
    EXPECT_EQ(boxes, std::vector<std::string>{"Information | Please enter output exe file."});
}

// This test's program has no runtime in its folder.
TEST_F(CompileFormTest, WithoutTheRuntimeTheCompilerSaysSoAndOpensNothing)
{
    NoteBoxes();
    TfrmDrellan host(application);
    TDialogScriptCompiler compiler(application, host, [this] { return Owner(); }, [this] { return Owner(); });
    EXPECT_FALSE(compiler.CompilerAvailable());
    EXPECT_EQ(boxes, std::vector<std::string>{std::string("Information | ") + CompileTexts::kNoCompiler});
}

} // namespace
