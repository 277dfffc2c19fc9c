// Tests of the code builder on real windows over a small "comdef.ini": the rows of each input kind, the window titles without waiting on hung programs, defaults against a line's own parts, the text Insert builds, the ways out, help and its window, the Capture button, the height kept per command, the place inside the work area, many rows, a memo line rebuilt, and a picture.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include "manager/code_builder/builder_rules.h"
#include "manager/code_builder/code_builder.h"
#include "manager/code_builder/code_builder_form.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/dialogs/help_window_wait.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/test_peer.h"
#include "tests/manager/dialogs/dialog_test_owner.h"
#include "ui/handles.h"
#include "ui/script_memo.h"

namespace {

using namespace CodeBuilderIds;

// ButtonType picks the input: 1 a file, 2 a window title, 3 a key to press, 4 a key to release, 5
// to 7 the fixed pairs; without it the row is a plain text box. SetFocus has no NumFields and
// still gets its one row. Lots has more rows than the box can show at once. The text is also
// compared byte for byte with the file after a failed write, so its line ends matter.
constexpr char kDefinitions[] =
    "[_Abbreviations]\r\n"
    "Send=Send Character/Text\r\n"
    "[Send Character/Text]\r\n"
    "Description=Sends keystrokes to the active window\r\n"
    "NumFields=1\r\n"
    "Caption1=Text:\r\n"
    "Default1=x\r\n"
    "[Run Program]\r\n"
    "Description=Runs a program\r\n"
    "NumFields=1\r\n"
    "Caption1=Program:\r\n"
    "ButtonType1=1\r\n"
    "Options=2\r\n"
    "Option1=RP_WAIT\r\n"
    "Option2=RP_WINDOWMODE\r\n"
    "[RP_WAIT]\r\n"
    "Caption=Wait\r\n"
    "NumOpts=3\r\n"
    "OptDesc1=Do not wait\r\n"
    "OptVal1=0\r\n"
    "OptDesc2=Until it ends\r\n"
    "OptVal2=1\r\n"
    "OptDesc3=Until it is ready\r\n"
    "OptVal3=2\r\n"
    "[RP_WINDOWMODE]\r\n"
    "Caption=Window mode\r\n"
    "Type=Text\r\n"
    "Default=1\r\n"
    "[SetFocus]\r\n"
    "Description=Makes a window the active one\r\n"
    "Caption1=Window Title:\r\n"
    "ButtonType1=2\r\n"
    "[Press]\r\n"
    "NumFields=1\r\n"
    "Caption1=Key:\r\n"
    "ButtonType1=3\r\n"
    "[Release]\r\n"
    "NumFields=1\r\n"
    "Caption1=Key:\r\n"
    "ButtonType1=4\r\n"
    "[Switches]\r\n"
    "NumFields=3\r\n"
    "Caption1=On:\r\n"
    "ButtonType1=5\r\n"
    "Caption2=Flag:\r\n"
    "ButtonType2=6\r\n"
    "Caption3=Mode:\r\n"
    "ButtonType3=7\r\n"
    "[CapsOff]\r\n"
    "Description=Turns Caps Lock off\r\n"
    "NumFields=0\r\n"
    "[FindImagePos]\r\n"
    "Description=Finds an image on the screen\r\n"
    "NumFields=1\r\n"
    "Caption1=Bitmap:\r\n"
    "ButtonType1=1\r\n"
    "CaptureTool=1\r\n"
    "[WaitWindowOpen]\r\n"
    "Description=Waits until a window of the title is open, then goes on with the next line of the script\r\n"
    "NumFields=3\r\n"
    "Caption1=Window Title:\r\n"
    "ButtonType1=2\r\n"
    "Caption2=Program:\r\n"
    "ButtonType2=1\r\n"
    "Caption3=Then press:\r\n"
    "ButtonType3=3\r\n"
    "CaptureTool=1\r\n"
    "Options=2\r\n"
    "Option1=RP_WAIT\r\n"
    "Option2=WW_TIMEOUT\r\n"
    "[WW_TIMEOUT]\r\n"
    "Caption=Time-out\r\n"
    "Type=text\r\n"
    "Default=10\r\n"
    "[Lots]\r\n"
    "NumFields=20\r\n";

// The palette's name of the Send command, the section that "Send" stands for.
constexpr char kSend[] = "Send Character/Text";

using TDrive = std::function<void(const TDialogDriver& driver, const TDrivenWindow& builder)>;

std::string ClassOf(HWND window)
{
    // Starts zeroed, so a failed call gives an empty name and the comparison fails instead of
    // reading stray bytes.
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof(name));
    return name;
}

// The entries of a combo box of the builder (the driver's thread is in the same process).
std::vector<std::string> Items(const TDrivenWindow& builder, int id)
{
    std::vector<std::string> items;
    const auto count = static_cast<int>(builder.Send(id, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXTLEN leaves out the closing zero that CB_GETLBTEXT writes, hence the extra
        // character. The resize to the returned length takes it off again: "TRUE" needs 5
        // characters and ends with 4.
        std::string text(static_cast<size_t>(builder.Send(id, CB_GETLBTEXTLEN, i)) + 1, '\0');
        text.resize(static_cast<size_t>(builder.Send(id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}

bool Contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

bool HasControl(const TDrivenWindow& builder, int id)
{
    // Control reports a missing control by throwing, which is turned into an answer here. Other
    // kinds of exception still pass through.
    try {
        builder.Control(id);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// A control's bounds in the client coordinates of the scroll box.
RECT InBox(const TDrivenWindow& builder, int id)
{
    // The bounds come in screen coordinates. MapWindowPoints takes the rectangle as its two corner
    // points, hence the count of 2. The result moves as the box scrolls, which is what the
    // scrolling test measures.
    RECT bounds = builder.ControlBounds(id);
    ::MapWindowPoints(nullptr, builder.Control(sb), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// Meant for a box that is not ticked yet: a click on a ticked one would clear it and the wait
// would not be met.
void Tick(const TDialogDriver& driver, const TDrivenWindow& builder, int id)
{
    builder.Click(id);
    // Waits for the tick itself, so that an Insert clicked next finds the option on.
    driver.WaitUntil([&] { return builder.CheckState(id) == BST_CHECKED; }, "option " + std::to_string(id) + " ticked");
}

// A visible top-level window of a thread that runs no messages once it is made, in this process: one
// whose text would have to be asked by a message of this process is never answered.
class THungWindowHere {
public:
    // Returns once the window is up, so a builder opened afterwards is sure to meet it. The
    // condition tests built_, so it does not matter whether the thread signals before or after the
    // wait begins.
    explicit THungWindowHere(std::string title) : title_(std::move(title)), thread_([this] { Run(); })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return built_; });
    }
    ~THungWindowHere()
    {
        {
            // The lock must be given up before the join below: the thread needs the mutex to wake
            // from its wait, and holding it here would block both for good.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    void Run()
    {
        // The window is made on this thread because a window's messages are handled by the thread
        // that created it, and DestroyWindow works only from that thread as well.
        const HWND window = ::CreateWindowExA(WS_EX_NOACTIVATE, "STATIC", title_.c_str(), WS_POPUP | WS_CAPTION, 700,
                                              600, 200, 80, nullptr, nullptr, nullptr, nullptr);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        std::unique_lock lock(mutex_);
        built_ = true;
        changed_.notify_all();
        // Waits on the condition variable instead of a message loop. That is what makes the window
        // hang: messages sent to it from other threads stay unanswered until the release.
        changed_.wait(lock, [this] { return released_; });
        ::DestroyWindow(window);
    }

    std::string title_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool built_ = false;
    bool released_ = false;
    // Declared last so that the mutex, the condition variable and both flags exist before the
    // thread starts to use them.
    std::thread thread_;
};

// The help viewer's window as the builder looks for it; it notes the keys it is sent.
class THelpWindowStandIn : public TForm {
public:
    // Takes its class and title from the constants of the help window wait, so the builder's
    // search finds this form as it would find the real viewer.
    explicit THelpWindowStandIn(TApplication& application)
        : TForm(application, {kHelpWindowClass, kHelpWindowTitle, TBorderStyle::Sizeable, 40, 40, 300, 200})
    {
    }
    // Raised on the test's thread, which runs the window, and read by the driver's thread while it
    // waits; hence atomic.
    std::atomic<int> EntersPressed = 0;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && wParam == VK_RETURN) ++EntersPressed;
        return TForm::HandleMessage(message, wParam, lParam);
    }
};

// Build blocks the test's thread in the builder while a driver on a second thread works its
// controls. Expectations about the window therefore sit in the drive function, and those about the
// result come after Build returns. Help requests are called back on the test's thread while the
// builder is still open.
class CodeBuilderTest : public ManagerDialogTest {
protected:
    TCodeBuilderContext Context()
    {
        // The last member is the capture tool. Null stands for no tool, which keeps the Capture
        // button away; tests that want the button set it in their own copy.
        return {application, definitionsPath, [this] { return Owner(); },
                [this](const std::string& keyword) {
                    // The keyword is stored before the count goes up, and onHelp runs last, so a
                    // hook finds both already up to date.
                    helpKeywords.push_back(keyword);
                    ++helpAsked;
                    if (onHelp) onHelp();
                },
                nullptr};
    }

    // Shows the builder for `command` at (left, top) and runs `drive` on it; what Build gave.
    std::string BuildWith(TCodeBuilder& with, const std::string& command, const std::string& existing,
                          const TDrive& drive, int left = 150, int top = 120)
    {
        // The script has to be started before Build, which does not return until the window is
        // closed. For the same reason the drive function must leave the builder by some way out,
        // or the test would stay in Build.
        TDialogScript script([&](const TDialogDriver& driver) {
            drive(driver, driver.WaitForWindow(kCodeBuilderFormClass, kCodeBuilderCaption));
        });
        std::string built = with.Build(command, left, top, existing);
        // Join waits for the driver's thread and gives the text of what went wrong there, empty
        // when nothing did.
        EXPECT_EQ(script.Join(), "");
        return built;
    }
    std::string Build(const std::string& command, const std::string& existing, const TDrive& drive, int left = 150,
                      int top = 120)
    {
        return BuildWith(builder, command, existing, drive, left, top);
    }

    TCommandDefinitions Definitions() const
    {
        // Reads the file anew at each call, so it shows what a closed builder has written.
        return TCommandDefinitions(ScratchFolder::ReadFileBytes(definitionsPath));
    }

    ScratchFolder folder;
    // The order of the members counts: the folder must exist before the file is written into it,
    // and the path before Context() hands it to the builder below.
    std::string definitionsPath = folder.Write("comdef.ini", kDefinitions);
    // Read by the test's thread once the builder is closed; the driver waits on the count.
    std::vector<std::string> helpKeywords;
    std::atomic<int> helpAsked = 0;
    std::function<void()> onHelp;
    // Comes after the members its callbacks use, so they are constructed before it and destroyed
    // after it.
    TCodeBuilder builder{Context()};
};

// ---- Rows.

struct TRowCase {
    const char* Command;
    // Counts from 1, like the fields in the definitions.
    int Row;
    const char* Caption;
    const char* InputClass;
    std::vector<std::string> Items;  // a drop-down box's entries
    const char* Text;                // what the input shows at first
    const char* Button;              // the row's button; empty: none
};

TEST_F(CodeBuilderTest, EachInputKindGetsItsRow)
{
    const TRowCase cases[] = {
        {kSend, 1, "Text:", "Edit", {}, "x", ""},
        {"Run Program", 1, "Program:", "Edit", {}, "", "Browse..."},
        {"Press", 1, "Key:", "ComboBox", InputChoices(TInputKind::PressKey), "", ""},
        {"Release", 1, "Key:", "ComboBox", InputChoices(TInputKind::ReleaseKey), "", ""},
        {"Switches", 1, "On:", "ComboBox", {"0", "1"}, "", ""},
        {"Switches", 2, "Flag:", "ComboBox", {"TRUE", "FALSE"}, "", ""},
        {"Switches", 3, "Mode:", "ComboBox", {"ENCODE", "DECODE"}, "", ""},
    };
    for (const TRowCase& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " row " + std::to_string(c.Row));
        // Inside the drive functions "builder" is the window being driven and hides the fixture's
        // member of the same name, which is the object under test.
        Build(c.Command, "", [&](const TDialogDriver&, const TDrivenWindow& builder) {
            EXPECT_EQ(builder.Text(Label(c.Row)), c.Caption);
            const HWND input = builder.Control(Edit(c.Row));
            EXPECT_TRUE(builder.ControlVisible(Edit(c.Row)));
            EXPECT_EQ(ClassOf(input), c.InputClass);
            // The two lowest style bits hold the kind of combo box as a number, so they are
            // compared as a whole: CBS_DROPDOWN is 2 and takes typing, CBS_DROPDOWNLIST is 3 and
            // does not.
            if (ClassOf(input) == "ComboBox") {
                // Typing is taken too.
                EXPECT_EQ(::GetWindowLongA(input, GWL_STYLE) & 3, CBS_DROPDOWN);
                EXPECT_EQ(Items(builder, Edit(c.Row)), c.Items);
            }
            EXPECT_EQ(builder.Text(Edit(c.Row)), c.Text);
            // Asks first whether the button exists, because reading the text of a missing control
            // throws.
            EXPECT_EQ(HasControl(builder, Button(c.Row)) ? builder.Text(Button(c.Row)) : "", c.Button);
            builder.Click(btnCancel);
        });
    }
}

TEST_F(CodeBuilderTest, OptionRowsHaveTheirBoxTheirInputAndTheVariablesName)
{
    Build("Run Program", "", [](const TDialogDriver&, const TDrivenWindow& builder) {
        EXPECT_EQ(builder.Text(SepLabel0), "Option Variables:");
        EXPECT_EQ(builder.Text(CheckBox(1)), "Wait");
        EXPECT_EQ(builder.CheckState(CheckBox(1)), BST_UNCHECKED);
        for (const int id : {CheckBox(1), ComboBox(1), OptName(1), CheckBox(2), ComboBox(2), OptName(2)})
            EXPECT_TRUE(builder.ControlVisible(id)) << id;
        // Unlike a parameter's drop-down, an option's list takes no typing: what is written is the
        // value belonging to the chosen entry, so there has to be one.
        EXPECT_EQ(::GetWindowLongA(builder.Control(ComboBox(1)), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
        EXPECT_EQ(Items(builder, ComboBox(1)),
                  (std::vector<std::string>{"Do not wait", "Until it ends", "Until it is ready"}));
        // The first entry is chosen from the start, so a box ticked without touching the list
        // writes the first value, here 0.
        EXPECT_EQ(builder.Send(ComboBox(1), CB_GETCURSEL), 0);
        EXPECT_EQ(builder.Text(OptName(1)), "(RP_WAIT)");
        EXPECT_EQ(builder.Text(CheckBox(2)), "Window mode");
        // A text option has an edit box under the same id as another option's list, so code that
        // handles ComboBox(n) must allow for both kinds.
        EXPECT_EQ(ClassOf(builder.Control(ComboBox(2))), "Edit");
        EXPECT_EQ(builder.Text(ComboBox(2)), "1");
        EXPECT_EQ(builder.Text(OptName(2)), "(RP_WINDOWMODE)");
        // The rows follow each other down the box.
        EXPECT_LT(InBox(builder, Edit(1)).top, InBox(builder, SepLabel0).top);
        EXPECT_LT(InBox(builder, SepLabel0).top, InBox(builder, CheckBox(1)).top);
        EXPECT_LT(InBox(builder, CheckBox(1)).top, InBox(builder, CheckBox(2)).top);
        builder.Click(btnCancel);
    });
}

TEST_F(CodeBuilderTest, BrowsePutsTheChosenFileIntoItsRow)
{
    // A real file, since the open dialog may refuse a name that does not exist.
    const std::string tool = folder.Write("tool.exe", "MZ");
    const std::string built = Build("Run Program", "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
        builder.Click(Button(1));
        // "#32770" is the window class of Windows dialogs, the common file dialog among them.
        const TDrivenWindow open = driver.WaitForWindow("#32770");
        // Newer styles of the file dialog have the name in the combo box cmb13, older ones in the
        // edit box edt1, so the one that is there is used.
        const int nameBox = ::GetDlgItem(open.Handle(), cmb13) ? cmb13 : edt1;
        open.SetText(nameBox, tool);
        ::PostMessageA(open.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(open.Handle(), IDOK)));
        // The chosen name reaches the row only after the dialog has closed. Insert clicked sooner
        // could build the line with an empty program.
        driver.WaitUntil([&] { return !builder.Text(Edit(1)).empty(); }, "the file chosen");
        builder.Click(btnInsert);
    });
    EXPECT_EQ(built, "Run Program>" + tool);
}

// The titles are read without asking a hung program: the builder opens, and Refresh lists again.
TEST_F(CodeBuilderTest, WindowTitleRowsListTheVisibleWindowsWithoutWaitingOnHungOnes)
{
    // A second process with a visible window, a hidden one, a hung one and a hung one without a
    // title. The last checks that windows without a title are left out even when they do not
    // answer.
    const TTestPeer peer({"--window", "Builder Peer Window", "--hidden", "Builder Hidden Window", "--hung",
                          "Builder Hung Peer", "--hung", ""});
    // Windows of this process are the harder case. GetWindowText reads the stored title of another
    // process's window but sends a message to one of its own, which would wait here without end.
    const THungWindowHere hungHere("Builder Hung Here");
    std::vector<std::string> listed;
    std::vector<std::string> refreshed;
    Build("SetFocus", "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
        EXPECT_EQ(builder.Text(Button(1)), "Refresh");
        listed = Items(builder, Edit(1));
        // A window that opens while the builder is shown is listed after Refresh.
        const HWND later = ::CreateWindowExA(WS_EX_NOACTIVATE, "STATIC", "Builder Opened Later", WS_POPUP | WS_CAPTION,
                                             600, 500, 200, 80, nullptr, nullptr, nullptr, nullptr);
        ::ShowWindow(later, SW_SHOWNOACTIVATE);
        builder.Click(Button(1));
        // The click alone does not show that the list was filled again, so the new title is waited
        // for before the entries are copied.
        driver.WaitUntil([&] { return Contains(Items(builder, Edit(1)), "Builder Opened Later"); },
                         "the list refreshed");
        refreshed = Items(builder, Edit(1));
        ::DestroyWindow(later);
        builder.Click(btnCancel);
    });
    for (const char* title : {"Builder Peer Window", "Builder Hung Peer", "Builder Hung Here", "Owner"})
        EXPECT_TRUE(Contains(listed, title)) << title;
    EXPECT_FALSE(Contains(listed, "Builder Hidden Window"));
    EXPECT_FALSE(Contains(listed, ""));
    // The first list was copied before that window was made, so finding the title there would mean
    // the two lists were mixed up.
    EXPECT_FALSE(Contains(listed, "Builder Opened Later"));
    // Refresh must still list the windows that were there before, not just the new one.
    EXPECT_TRUE(Contains(refreshed, "Builder Peer Window"));
}

TEST_F(CodeBuilderTest, ACommandWithoutParametersSaysSoAndBuildsItsName)
{
    const std::string built = Build("CapsOff", "", [](const TDialogDriver&, const TDrivenWindow& builder) {
        EXPECT_EQ(builder.Text(lblFuncName), "CapsOff: Turns Caps Lock off");
        // Label 0 lies before the first row's label and holds this note when there are no rows.
        EXPECT_EQ(builder.Text(Label(0)), "No parameters required.");
        EXPECT_FALSE(HasControl(builder, Edit(1)));
        builder.Click(btnInsert);
    });
    // With no parameters the built line has no ">" either.
    EXPECT_EQ(built, "CapsOff");
}

// ---- What the rows start with and what Insert builds.

TEST_F(CodeBuilderTest, ANewLineShowsTheDefaultsAndAnEditedLineItsOwnParts)
{
    struct TCase {
        const char* Existing;
        const char* Shown;
        const char* Button;
    };
    // Existing holds just the parameters of a line, not its command. Send has one field, so "a,b"
    // is not split at the comma and comes back whole. An empty text counts as a new line: it gets
    // the default "x" and the button says Insert.
    for (const TCase& c : {TCase{"", "x", "Insert"}, TCase{"abc", "abc", "Update"}, TCase{"a,b", "a,b", "Update"}}) {
        SCOPED_TRACE(c.Existing);
        const std::string built =
            Build(kSend, c.Existing, [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
                EXPECT_EQ(builder.Text(lblFuncName), "Send Character/Text: Sends keystrokes to the active window");
                EXPECT_EQ(builder.Text(Edit(1)), c.Shown);
                EXPECT_EQ(builder.Text(btnInsert), c.Button);
                // The focus may arrive a little after the window is visible, so it is waited for
                // instead of being checked once.
                driver.WaitUntil([&] { return builder.FocusedControl() == builder.Control(Edit(1)); },
                                 "the first input focused");
                builder.Click(btnInsert);
            });
        EXPECT_EQ(built, std::string("Send Character/Text>") + c.Shown);
    }
}

TEST_F(CodeBuilderTest, InsertWritesTheTickedOptionsThenTheCommand)
{
    struct TCase {
        const char* Name;
        TDrive Change;
        const char* Built;
    };
    const TCase cases[] = {
        {"no option ticked", [](const TDialogDriver&, const TDrivenWindow&) {}, "Run Program>notepad.exe"},
        {"RP_WAIT with its second entry",
         [](const TDialogDriver& driver, const TDrivenWindow& builder) {
             Tick(driver, builder, CheckBox(1));
             // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so this passes only if the builder
             // reads the chosen entry at Insert and does not rely on being told of the change.
             builder.Send(ComboBox(1), CB_SETCURSEL, 1);
         },
         "Let>RP_WAIT=1\r\nRun Program>notepad.exe"},
        {"an entry chosen without its box ticked writes nothing",
         [](const TDialogDriver&, const TDrivenWindow& builder) { builder.Send(ComboBox(1), CB_SETCURSEL, 2); },
         "Run Program>notepad.exe"},
        {"both, in row order",
         [](const TDialogDriver& driver, const TDrivenWindow& builder) {
             // The second option is ticked before the first, yet the built text has RP_WAIT in
             // front: the order of the rows decides, not the order of the ticks.
             Tick(driver, builder, CheckBox(2));
             builder.SetText(ComboBox(2), "3");
             Tick(driver, builder, CheckBox(1));
         },
         "Let>RP_WAIT=0\r\nLet>RP_WINDOWMODE=3\r\nRun Program>notepad.exe"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string built =
            Build("Run Program", "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
                builder.SetText(Edit(1), "notepad.exe");
                c.Change(driver, builder);
                builder.Click(btnInsert);
            });
        EXPECT_EQ(built, c.Built);
    }
}

TEST_F(CodeBuilderTest, EnterInsertsAndEveryOtherWayOutGivesNothing)
{
    struct TCase {
        const char* Name;
        std::function<void(const TDrivenWindow&)> Leave;
        const char* Built;
    };
    // The keys are posted, not sent, so they go through the message loop, as real keys do. A sent
    // message would go straight to the edit box's window procedure and pass by whatever the loop
    // does with Enter and Escape.
    const TCase cases[] = {
        {"Enter in the text box",
         [](const TDrivenWindow& b) { ::PostMessageA(b.Control(Edit(1)), WM_KEYDOWN, VK_RETURN, 1); },
         "Send Character/Text>typed"},
        {"Cancel", [](const TDrivenWindow& b) { b.Click(btnCancel); }, ""},
        {"Escape", [](const TDrivenWindow& b) { ::PostMessageA(b.Control(Edit(1)), WM_KEYDOWN, VK_ESCAPE, 1); }, ""},
        {"the close box", [](const TDrivenWindow& b) { b.Close(); }, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string built = Build(kSend, "", [&](const TDialogDriver&, const TDrivenWindow& builder) {
            // Typed in each case, so an empty result shows that the text was dropped, not that
            // there was none.
            builder.SetText(Edit(1), "typed");
            c.Leave(builder);
        });
        EXPECT_EQ(built, c.Built);
    }
}

// No window, no result: for a command the file does not define, a missing file, and a call made while
// the builder is open (here from the help the open builder asked for).
TEST_F(CodeBuilderTest, NothingIsShownForCommandsWithoutASectionNorWhileTheBuilderIsOpen)
{
    // Called without a driver: the call has to return by itself, and a window opened here by
    // mistake would hold up the test.
    EXPECT_EQ(builder.Build("Label", 100, 100, ""), "");
    TCodeBuilderContext missing = Context();
    missing.DefinitionsPath = folder.File("missing.ini");
    TCodeBuilder withoutFile(missing);
    EXPECT_EQ(withoutFile.Build(kSend, 100, 100, ""), "");

    // Starts with a text that Build does not give, so the empty string expected below proves that
    // the nested call was made and returned nothing.
    std::string nested = "not called";
    onHelp = [&] {
        // Runs on the test's thread inside the outer Build. A second builder opened here would
        // block that thread, and the outer window would not go on until it closed.
        EXPECT_TRUE(builder.Running());
        nested = builder.Build(kSend, 100, 100, "");
    };
    const std::string built = Build(kSend, "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
        builder.Click(btnHelp);
        driver.WaitUntil([&] { return helpAsked > 0; }, "help asked for");
        // The outer builder must still work after the refused call, and Insert must still give its
        // own result.
        builder.Click(btnInsert);
    });
    EXPECT_EQ(nested, "");
    EXPECT_EQ(built, "Send Character/Text>x");
    EXPECT_FALSE(builder.Running());
}

// ---- Help and capture.

TEST_F(CodeBuilderTest, HelpAsksForTheCommandAndEnterGoesToTheHelpWindowAlone)
{
    // Made on the test's thread, so its messages are handled by the loop that the open builder
    // runs. It lives through both cases, and its count is set back before each.
    THelpWindowStandIn help(application);
    struct TCase {
        const char* Name;
        std::function<void(const TDrivenWindow&)> Ask;
    };
    const TCase cases[] = {
        {"F1 in the text box",
         [](const TDrivenWindow& b) { ::PostMessageA(b.Control(Edit(1)), WM_KEYDOWN, VK_F1, 1); }},
        {"the help button", [](const TDrivenWindow& b) { b.Click(btnHelp); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        helpKeywords.clear();
        helpAsked = 0;
        help.EntersPressed = 0;
        Build("Run Program", "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
            c.Ask(builder);
            // Waits for exactly one Enter. Had the key gone to the builder instead, it would have
            // pressed Insert and closed the window before Cancel was clicked.
            driver.WaitUntil([&] { return help.EntersPressed == 1; }, "Enter in the help window");
            builder.Click(btnCancel);
        });
        // The keyword is the command's section name, and one request reaches the callback for each
        // key or click.
        EXPECT_EQ(helpKeywords, std::vector<std::string>{"Run Program"});
    }
}

// Without a help window the wait ends with nothing pressed: Enter in front would have pressed Insert.
TEST_F(CodeBuilderTest, WithoutAHelpWindowNoKeyIsPressed)
{
    const std::string built = Build(kSend, "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
        builder.Click(btnHelp);
        driver.WaitUntil([&] { return helpAsked > 0; }, "help asked for");
        ::Sleep(kHelpWindowWaitMs + 4 * kHelpWindowPollMs);
        // The pause above outlasts the whole search for a help window by four polls, so an Enter
        // pressed at its end would have closed the builder by now.
        EXPECT_TRUE(builder.Visible());
        builder.Click(btnCancel);
    });
    EXPECT_EQ(built, "");
    EXPECT_EQ(helpKeywords, std::vector<std::string>{kSend});
}

TEST_F(CodeBuilderTest, CaptureShowsWhenTheCommandAsksAndTheToolIsThere)
{
    std::vector<HWND> owners;
    std::atomic<int> opened = 0;
    TCodeBuilderContext withTool = Context();
    withTool.OpenCaptureTool = [&](HWND owner) {
        owners.push_back(owner);
        ++opened;
    };
    TCodeBuilder capturing(withTool);
    struct TCase {
        const char* Name;
        // A reference, because each case uses one of the two builders that live outside the table.
        TCodeBuilder& With;
        const char* Command;
        bool Shown;
    };
    const TCase cases[] = {
        {"asked for, with the tool", capturing, "FindImagePos", true},
        {"asked for, no tool", builder, "FindImagePos", false},
        {"not asked for", capturing, "Run Program", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        owners.clear();
        opened = 0;
        // Kept for comparison after the builder is closed. By then the handle no longer names a
        // window and serves just as a value.
        HWND shownBuilder = nullptr;
        BuildWith(c.With, c.Command, "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
            shownBuilder = builder.Handle();
            EXPECT_EQ(builder.ControlVisible(btnCapture), c.Shown);
            if (c.Shown) {
                EXPECT_EQ(builder.Text(btnCapture), "Capture...");
                builder.Click(btnCapture);
                // Cancel must not be clicked before the tool was asked for, or the owner might not
                // be noted.
                driver.WaitUntil([&] { return opened > 0; }, "the capture tool opened");
            }
            builder.Click(btnCancel);
        });
        // Comparing the whole list checks two things at once: the tool was opened once, and it was
        // given the builder's own window as its owner.
        EXPECT_EQ(owners, c.Shown ? std::vector<HWND>{shownBuilder} : std::vector<HWND>{});
    }
}

// ---- Size and place.

TEST_F(CodeBuilderTest, TheHeightIsKeptPerCommandAndTheWidthHeld)
{
    RECT first{};
    Build(kSend, "", [&](const TDialogDriver& driver, const TDrivenWindow& builder) {
        // Taken before the resize, so it holds the size of a command that has no stored height
        // yet.
        first = builder.Bounds();
        ::SetWindowPos(builder.Handle(), nullptr, 0, 0, 800, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        builder.Click(btnCancel);
    });
    EXPECT_EQ(first.right - first.left, kCodeBuilderWidth);
    // Leaving by Cancel keeps the height too. The fallback of 0 makes a missing entry fail the
    // test.
    EXPECT_EQ(Definitions().ReadInteger(kSend, "FormHeight", 0), 400);
    // The rest of the file stays as it was.
    EXPECT_EQ(Definitions().ReadString("Run Program", "Caption1"), "Program:");
    EXPECT_EQ(Definitions().ReadString(kSend, "Default1"), "x");

    RECT again{};
    RECT other{};
    Build(kSend, "", [&](const TDialogDriver&, const TDrivenWindow& builder) {
        again = builder.Bounds();
        builder.Click(btnCancel);
    });
    Build("Run Program", "", [&](const TDialogDriver&, const TDrivenWindow& builder) {
        other = builder.Bounds();
        builder.Click(btnCancel);
    });
    // The next builder of this command opens at the stored 400 but not at the 800 asked for as
    // width: the height alone is remembered.
    EXPECT_EQ(again.bottom - again.top, 400);
    EXPECT_EQ(again.right - again.left, kCodeBuilderWidth);
    // Run Program has no stored height, so it opens as high as Send did the first time. The 400
    // kept for Send must not affect it.
    EXPECT_EQ(other.bottom - other.top, first.bottom - first.top);
}

// A height that cannot be written (another program holds the file open for reading only) leaves the
// file whole and no temporary file beside it.
TEST_F(CodeBuilderTest, AFileThatCannotBeWrittenKeepsItsText)
{
    {
        // Sharing for reading only lets the builder load the definitions but refuses writing,
        // deleting and replacing the file while the handle is open. The block ends before the
        // checks below, so the handle is closed by then.
        const TKernelHandle held(::CreateFileA(definitionsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        // The window is given another height so that there is something to store when it closes;
        // without that the write might not be tried at all.
        Build(kSend, "", [](const TDialogDriver&, const TDrivenWindow& builder) {
            ::SetWindowPos(builder.Handle(), nullptr, 0, 0, kCodeBuilderWidth, 380,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            builder.Click(btnCancel);
        });
    }
    EXPECT_EQ(ScratchFolder::ReadFileBytes(definitionsPath), kDefinitions);
    // The scratch folder must hold the definitions and nothing else, which shows a leftover of a
    // failed save under whatever name.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"comdef.ini"});
}

TEST_F(CodeBuilderTest, TheWindowStaysInsideTheWorkArea)
{
    RECT area{};
    // This is the work area of the primary monitor, without the taskbar. It need not start at 0,0,
    // so the points below are built from its edges.
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    struct TCase {
        const char* Name;
        POINT Asked;
        bool AtThePoint;
    };
    // Thirty pixels from an edge is less than the builder's own size, so it cannot stay at the
    // asked point there. The point before both edges tests the other direction.
    const TCase cases[] = {
        {"inside", {area.left + 100, area.top + 80}, true},
        {"near the right edge", {area.right - 30, area.top + 80}, false},
        {"near the bottom edge", {area.left + 100, area.bottom - 30}, false},
        {"past both", {area.right + 200, area.bottom + 200}, false},
        {"before both", {area.left - 300, area.top - 300}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RECT placed{};
        Build(
            kSend, "",
            [&](const TDialogDriver&, const TDrivenWindow& builder) {
                placed = builder.Bounds();
                builder.Click(btnCancel);
            },
            c.Asked.x, c.Asked.y);
        // Checks that the edges are kept, whatever the margin. The exact sums are tested with the
        // builder's rules, where the size and the area are fixed numbers.
        EXPECT_GE(placed.left, area.left);
        EXPECT_GE(placed.top, area.top);
        EXPECT_LE(placed.right, area.right);
        EXPECT_LE(placed.bottom, area.bottom);
        if (c.AtThePoint) {
            EXPECT_EQ(placed.left, c.Asked.x);
            EXPECT_EQ(placed.top, c.Asked.y);
        }
    }
}

// Rows below the box are reached by the wheel (two lines of 8 pixels a notch) and by the keyboard.
TEST_F(CodeBuilderTest, ManyRowsScrollByWheelAndByTheFocus)
{
    Build("Lots", "", [](const TDialogDriver& driver, const TDrivenWindow& builder) {
        RECT box{};
        ::GetClientRect(builder.Control(sb), &box);
        const RECT first = InBox(builder, Edit(1));
        // The rest means something only if the last row starts out below the visible part, so the
        // test stops here if it does not.
        ASSERT_GT(InBox(builder, Edit(20)).bottom, box.bottom);
        // Wheeling back moves the rows up, so their top gets smaller by 16. The message is sent,
        // not posted, so the new place can be read at once.
        builder.Send(sb, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
        EXPECT_EQ(InBox(builder, Edit(1)).top, first.top - 16);
        builder.Send(sb, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        EXPECT_EQ(InBox(builder, Edit(1)).top, first.top);
        // Row 1 has the focus at the start, and 19 tabs lead to row 20. This holds as long as
        // nothing between the inputs is a tab stop.
        for (int row = 1; row < 20; ++row) ::PostMessageA(builder.Handle(), WM_KEYDOWN, VK_TAB, 1);
        driver.WaitUntil(
            [&] {
                // The focus alone is not enough: the focused row must also have been scrolled
                // wholly into the box, neither cut off at the top nor at the bottom.
                const RECT last = InBox(builder, Edit(20));
                return builder.FocusedControl() == builder.Control(Edit(20)) && last.top >= 0 &&
                       last.bottom <= box.bottom;
            },
            "the last row focused and seen whole");
        builder.Click(btnCancel);
    });
}

// ---- A memo line rebuilt.

class EditLineTest : public CodeBuilderTest {
protected:
    // Lines count from 0 in these tests: 1 is a command under its short name with mixed
    // indentation, 2 one with options, and 0, 3 and 4 are lines for which no builder opens.
    EditLineTest() { memo.SetLines({"Label>start", "  \tSend>abc", "\tRun Program>notepad.exe", "Bogus>1", ""}); }

    // Like Build of the fixture, but through the function that takes the line apart and writes the
    // result back, so the outcome is read from the memo.
    void EditLine(int32_t line, const TDrive& drive)
    {
        TDialogScript script([&](const TDialogDriver& driver) {
            drive(driver, driver.WaitForWindow(kCodeBuilderFormClass, kCodeBuilderCaption));
        });
        EditLineInCodeBuilder(builder, memo, line, 120, 100);
        EXPECT_EQ(script.Join(), "");
    }

    TScriptMemo memo{Owner(), 1, {0, 0, 400, 200}};
};

TEST_F(EditLineTest, TheResultTakesTheLinesPlaceWithItsIndentationAsOneUndoStep)
{
    // The row shows "abc" without the indentation and the command, which were taken off before the
    // builder was opened.
    EditLine(1, [](const TDialogDriver&, const TDrivenWindow& builder) {
        EXPECT_EQ(builder.Text(Edit(1)), "abc");
        EXPECT_EQ(builder.Text(btnInsert), "Update");
        builder.SetText(Edit(1), "def");
        builder.Click(btnInsert);
    });
    // The line's word stood for the palette's command, which the built line names.
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"Label>start", "  \tSend Character/Text>def",
                                                      "\tRun Program>notepad.exe", "Bogus>1", ""}));
    // A single undo brings back the old line and leaves nothing more to undo, so the replacement
    // was one step and filling the memo in the constructor did not count as another.
    memo.Undo();
    EXPECT_EQ(memo.Line(1), "  \tSend>abc");
    EXPECT_FALSE(memo.CanUndo());
}

TEST_F(EditLineTest, OptionLinesTakeTheIndentationToo)
{
    EditLine(2, [](const TDialogDriver& driver, const TDrivenWindow& builder) {
        EXPECT_EQ(builder.Text(Edit(1)), "notepad.exe");
        Tick(driver, builder, CheckBox(1));
        builder.Click(btnInsert);
    });
    EXPECT_EQ(memo.Line(2), "\tLet>RP_WAIT=0");
    EXPECT_EQ(memo.Line(3), "\tRun Program>notepad.exe");
}

TEST_F(EditLineTest, CancelAndLinesWithoutABuilderLeaveTheMemo)
{
    const std::vector<std::string> before = memo.Lines();
    // A cancelled builder gives an empty result, which must not be taken as a new, empty line.
    EditLine(1, [](const TDialogDriver&, const TDrivenWindow& builder) { builder.Click(btnCancel); });
    // No palette command, no section of the command, an empty line, a line past the last: returns at once.
    for (const int32_t line : {3, 0, 4, 9}) EditLineInCodeBuilder(builder, memo, line, 120, 100);
    EXPECT_EQ(memo.Lines(), before);
    // Equal lines are not enough: writing the same text back would leave an undo step that changes
    // nothing.
    EXPECT_FALSE(memo.CanUndo());
}

// ---- A picture of the builder with several kinds of rows and its options.

TEST_F(CodeBuilderTest, PictureOfTheBuilder)
{
    // Gives the title list a window of the name typed below.
    const TTestPeer peer({"--window", "Untitled - Notepad"});
    TCodeBuilderContext withTool = Context();
    // Does nothing when called; its presence is what makes the Capture button part of the picture.
    withTool.OpenCaptureTool = [](HWND) {};
    TCodeBuilder capturing(withTool);
    // This command brings together a window row, a file row, a key row, two options, a long
    // description and the request for the capture tool.
    BuildWith(capturing, "WaitWindowOpen", "", [](const TDialogDriver& driver, const TDrivenWindow& builder) {
        builder.SetText(Edit(1), "Untitled - Notepad");
        builder.SetText(Edit(2), "notepad.exe");
        builder.SetText(Edit(3), "Enter");
        Tick(driver, builder, CheckBox(1));
        builder.Send(ComboBox(1), CB_SETCURSEL, 1);
        ::RedrawWindow(builder.Handle(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // RDW_UPDATENOW in the call above paints before it returns, so the picture has the texts,
        // the tick and the chosen entry that were just set.
        EXPECT_TRUE(SaveWindowPng(builder.Handle(), ScreensFolder() + "code-builder.png"));
        builder.Click(btnCancel);
    });
}

} // namespace
