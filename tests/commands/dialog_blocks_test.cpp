// A dialog block with every control kind, run on the program's own host form: shown modally, worked by a user on a thread of the test's own, read back into the script's variables, and photographed.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "desktop/host_form.h"
#include "interpreter/run_entries.h"
#include "interpreter/text_encodings.h"
#include "manager/program/program_wiring.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/kit_lines.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/bitmap_maker.h"

namespace {

// The caption ends in this process's id, so that no other window of the desktop has it.
std::string Caption() { return "Every kind " + std::to_string(::GetCurrentProcessId()); }

// A 4 by 4 picture for the image, as the hexadecimal line after its marker.
std::string PictureHex()
{
    using namespace bitmap_maker;
    // One value for each of the 4 x 4 = 16 pixels; the count has to agree with the width and
    // height passed to TBitmapLayout and BitmapRows below.
    const std::vector<uint32_t> pixels(16, 0x0000A0DC);
    return StreamToHex(BitmapFileBytes(TBitmapLayout(4, 4, 24), BitmapRows(4, 4, 24, pixels)));
}

std::string EveryKindBlock()
{
    // Items are separated by %CRLF% and counted from 0, so blue is 2, medium is 1 and both is 2.
    // PageEdit lies on the first tab page, while the test selects the second, which shows that a
    // control on an unselected page is read back too.
    return "Dialog>Every\n"
           "Caption=" + Caption() + "\n"
           "Width=560\nHeight=420\nLeft=20\nTop=20\n"
           "MainMenu=&File,&Open(11),&Save(12)\n"
           "Label=A label,10,10\n"
           "Edit=Name,10,30,160,start\n"
           "Memo=Notes,10,60,160,60,first%CRLF%second\n"
           "CheckBox=Agree,I agree,10,130,160,false\n"
           "ListBox=Colours,180,10,110,80,red%CRLF%green%CRLF%blue\n"
           "ComboBox=Sizes,180,100,110,small%CRLF%medium%CRLF%large\n"
           "RadioGroup=Side,Side,180,135,110,90,left%CRLF%right%CRLF%both,0\n"
           "ProgressBar=Done,10,240,280,16,60\n"
           "Image=pic1,300,230,48,48,Picture,5\n"
           "TabBook=Book,300,10,230,200,0\n"
           "TabPage=First\n"
           "Edit=PageEdit,8,30,150,on the page\n"
           "TabPage=Second\n"
           "EndTabBook\n"
           "Button=OK,300,300,90,28,1\n"
           "EndDialog>Every\n";
}

// EnumChildWindows hands its callback a single LPARAM, so the question and the answer travel
// together in this struct. It holds plain pointers, so the strings must live until the enumeration
// ends.
struct TChildSearch {
    const char* ClassName;
    const char* Text;  // null: any
    // Stays null when no child matches, which is how FindControl notices a failed search.
    HWND Found = nullptr;
};

// The return value steers the enumeration: TRUE moves on to the next child, FALSE ends it.
BOOL CALLBACK MatchChild(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<TChildSearch*>(data);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof(className));
    // The whole class name must match, but not its case.
    if (::lstrcmpiA(className, search->ClassName) != 0) return TRUE;
    char text[256] = {};
    ::SendMessageA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    // Both sides are compared as whole strings with case; a control's text beyond 255 characters
    // is cut by the buffer.
    if (search->Text && std::string(text) != search->Text) return TRUE;
    search->Found = window;
    return FALSE;
}

// The first control of `className` (and, when given, of text `text`) anywhere below `window`.
HWND FindControl(HWND window, const char* className, const char* text = nullptr)
{
    // The enumeration also visits children of children, so controls inside a tab page or a radio
    // group are found without naming their parent.
    TChildSearch search{className, text};
    ::EnumChildWindows(window, &MatchChild, reinterpret_cast<LPARAM>(&search));
    // Throwing here keeps a null handle from reaching SendMessage, where a missing control would
    // pass unnoticed.
    if (!search.Found) throw std::runtime_error(std::string("no control of class ") + className);
    return search.Found;
}

class DialogBlocksTest : public ::testing::Test {
protected:
    // Writes the lines to a script file, runs it on the program's host form and returns the result
    // of the run. The call lasts as long as the script does, so whoever is to close a modal dialog
    // must be at work before it.
    std::string Run(const std::string& lines)
    {
        const std::string path = folder.Path() + "\\every.scp";
        ScratchFolder::WriteFileBytes(path, WithCrLf(lines));
        TRunArguments arguments;
        arguments.Name = "every";
        arguments.ScriptFile = path;
        arguments.OverwriteLog = "0";
        arguments.LogLevel = "0";
        arguments.EncryptionMode = "0";
        return RunMacro(program.HostForm(), arguments, kDebugOff);
    }

    // Declared before the program, so it is destroyed after it.
    ScratchFolder folder;
    TKolvexProgram program{"kolvex.exe -NOSYSTRAY"};
};

// Two threads take part: this one stays inside Run while the dialog is modal, the other plays the
// user and ends the dialog by clicking OK.
TEST_F(DialogBlocksTest, EveryControlKindIsShownModallyAndReadBackAfterTheUserWorkedIt)
{
    const std::string picture = ScreensFolder() + "script-dialog-block.png";
    // Has to exist before Run is called, because Run cannot return until this user closes the
    // dialog. The captures are references to locals that outlive the Join below.
    TDialogScript user([&](const TDialogDriver& driver) {
        const TDrivenWindow dialog = driver.WaitForWindow("TForm", Caption());
        // SendMessage returns only after the dialog's thread has handled the message, so these
        // changes are in place one after the other. The three selection messages count from 0 and
        // raise no change notification, so the read-back must ask the controls themselves.
        const HWND window = dialog.Handle();
        ::SendMessageA(FindControl(window, "Edit", "start"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
        ::SendMessageA(FindControl(window, "ListBox"), LB_SETCURSEL, 2, 0);
        ::SendMessageA(FindControl(window, "ComboBox"), CB_SETCURSEL, 1, 0);
        ::SendMessageA(FindControl(window, "SysTabControl32"), TCM_SETCURSEL, 1, 0);
        dialog.Click("I agree");
        dialog.Click("both");
        // The picture and the click on OK must wait until both clicks have taken effect, or they
        // could catch the old state.
        driver.WaitUntil(
            [&] {
                // Check boxes and radio buttons share the window class Button, so only the text
                // tells them apart.
                return ::SendMessageA(FindControl(window, "Button", "both"), BM_GETCHECK, 0, 0) == BST_CHECKED &&
                       ::SendMessageA(FindControl(window, "Button", "I agree"), BM_GETCHECK, 0, 0) == BST_CHECKED;
            },
            "the check box and the radio button to take the clicks");
        // A failed picture is noted without leaving the function; leaving here would skip the
        // click on OK and keep Run in the modal dialog.
        EXPECT_TRUE(SaveWindowPng(window, picture)) << picture;
        dialog.Click("OK");
        driver.WaitUntilClosed(dialog);
    });
    // Exit stands before the pic1 marker so that the run ends before the picture data. The values
    // are joined with | in the order in which the expectation lists them.
    const std::string result =
        Run(EveryKindBlock() +
            "Show>Every,R\n"
            "Let>MACRO_RESULT=%R%|%Every.Name%|%Every.Notes%|%Every.Agree%|%Every.Colours%|%Every.Colours.ItemIndex%|"
            "%Every.Sizes%|%Every.Side%|%Every.Side.ItemIndex%|%Every.Book%|%Every.PageEdit%\n"
            "Exit\n"
            "pic1:\n" +
            PictureHex() + "\n");
    EXPECT_EQ(user.Join(), "");
    // The leading 1 is the last number of the OK button. The tab book gives its page index 1, and
    // PageEdit keeps its written text because nobody touched it.
    EXPECT_EQ(result, "1|typed|first\r\nsecond|True|blue|2|medium|both|2|1|on the page");
}

} // namespace
