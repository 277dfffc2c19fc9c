// Tests of reading and working another program's controls from outside, against remote_controls_target.exe: its list, tree, menu bar, toolbars, status bar and list box, clicks on the list, PNG screenshots, and kolvexctl's shot, list and tree.
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/kit/program_control.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/script_harness.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using namespace std::chrono_literals;

// The target's swatch colour and the panel that shows what the user did to the list.
constexpr COLORREF kSwatchColour = RGB(0x20, 0x80, 0xC0);
// Counts from 0, so this is the third panel. It reads as empty until the list reports a first
// event.
constexpr int kEventPanel = 2;

// The target started for one test, its window shown, and ended with the test.
class TControlsTarget {
public:
    // Returns only once the window is visible, so a test can look up child controls right after
    // construction. A start that fails or takes too long throws, which fails the test before its
    // body runs.
    TControlsTarget()
    {
        // CreateProcessA gets no separate program name here, so it takes the first word of the
        // command line as the program. The quotes keep a folder with spaces in its path as one
        // word.
        std::string commandLine = QuotedArgument(ProgramFolderPath() + "\\remote_controls_target.exe");
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &started))
            throw std::runtime_error("cannot start " + commandLine);
        // CreateProcessA hands over two open handles. The process handle is kept for the wait
        // below and for the end of the test; the thread handle is not needed and goes at the end
        // of the constructor.
        process_.Reset(started.hProcess);
        const TKernelHandle thread(started.hThread);
        processId_ = started.dwProcessId;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!Window() || !::IsWindowVisible(Window())) {
            // The wait on the process is both the pause between two looks (20 ms) and the check
            // that it still runs: any result but WAIT_TIMEOUT means it ended early or the wait
            // failed, and there is no point in going on to the deadline.
            if (std::chrono::steady_clock::now() >= deadline || ::WaitForSingleObject(process_.Get(), 20) != WAIT_TIMEOUT)
                throw std::runtime_error("the target did not show its window");
        }
    }
    // Runs before the members are destroyed, so the process handle is still open while EndProgram
    // uses it.
    ~TControlsTarget() { EndProgram(process_.Get(), processId_, 5s); }
    TControlsTarget(const TControlsTarget&) = delete;
    TControlsTarget& operator=(const TControlsTarget&) = delete;

    HANDLE Process() const { return process_.Get(); }
    // Looked up again on every call, not stored: the constructor's loop depends on this to see the
    // window appear.
    HWND Window() const { return FindProgramWindow(processId_); }
    // `nth` counts from 0 among the children of that class, so 1 asks for the second toolbar. The
    // result is null when there are not that many.
    HWND Child(const char* className, int nth = 0) const { return FindChildOfClass(Window(), className, nth); }
    HWND List() const { return Child(WC_LISTVIEWA); }

private:
    TKernelHandle process_;
    DWORD processId_ = 0;
};

std::string EventText(const TControlsTarget& target)
{
    // at() throws when the status bar has fewer than three panels, so a wrong bar fails the test
    // instead of reading past the end.
    return ReadRemoteStatusBar(target.Child(STATUSCLASSNAMEA)).at(kEventPanel);
}

// The event panel's text once it is `expected`, or what it shows after the time-out.
std::string WaitForEvent(const TControlsTarget& target, const std::string& expected)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::string text = EventText(target);
    // The target handles a click in its own process and may update the panel a little later, so
    // the text is polled. Returning the last text, not a bool, lets a failed comparison show what
    // the panel really said.
    while (text != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        text = EventText(target);
    }
    return text;
}

using TCells = std::vector<std::string>;

TEST(RemoteList, ColumnsComeInDisplayOrderAndCellsByIndexAndAsShown)
{
    const TControlsTarget target;
    const TRemoteList list = ReadRemoteList(target.List());
    // Stops the test on a wrong count, because the loop below indexes Columns by position.
    ASSERT_EQ(list.Columns.size(), 3u);
    const struct {
        const char* Caption;
        int Width;
        // The index the column has in the rows' cells, which differs from its place on screen: the
        // list shows index 2 first, then 0, then 1.
        int Index;
    } columns[] = {{"Group", 100, 2}, {"Name", 150, 0}, {"Hot key", 80, 1}};
    for (size_t i = 0; i < std::size(columns); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.Columns[i].Caption, columns[i].Caption);
        EXPECT_EQ(list.Columns[i].Width, columns[i].Width);
        EXPECT_EQ(list.Columns[i].Index, columns[i].Index);
    }
    EXPECT_EQ(list.Captions(), (TCells{"Group", "Name", "Hot key"}));
    EXPECT_EQ(list.Rows, (std::vector<TCells>{{"Hello", "Ctrl+H", "Daily"},
                                              {"Backup", "", "Daily"},
                                              {"Clean up & tidy", "Alt+C", "Tools"}}));
    // Rows keep their cells by column index, and DisplayedCells puts them in display order. Row 0
    // is Hello, Ctrl+H, Daily; taking indexes 2, 0, 1 gives Daily, Hello, Ctrl+H.
    EXPECT_EQ(list.DisplayedCells(0), (TCells{"Daily", "Hello", "Ctrl+H"}));
    EXPECT_EQ(list.DisplayedCells(1), (TCells{"Daily", "Backup", ""}));
    EXPECT_EQ(list.Selected, std::vector<int>{1});
    EXPECT_EQ(list.View, TListView::Report);
    EXPECT_TRUE(list.GridLines);
    EXPECT_TRUE(list.FullRowSelect);
}

TEST(RemoteList, SelectionViewAndStylesAreReadAsTheListHasThem)
{
    struct TCase {
        const char* Name;
        std::vector<int> Select;
        DWORD View;
        DWORD ExtendedStyle;
        std::vector<int> Selected;
        TListView ViewRead;
        bool GridLines;
        bool FullRowSelect;
    };
    // The cases run in this order on one list, so each also checks that the state of the one
    // before is gone: "none" must clear rows 0 and 2. "every row" is selected as 2, 1, 0 and must
    // be read back in ascending order.
    const TCase cases[] = {
        {"two rows apart", {0, 2}, LV_VIEW_DETAILS, LVS_EX_GRIDLINES, {0, 2}, TListView::Report, true, false},
        {"none", {}, LV_VIEW_LIST, LVS_EX_FULLROWSELECT, {}, TListView::List, false, true},
        {"every row", {2, 1, 0}, LV_VIEW_ICON, 0, {0, 1, 2}, TListView::Icon, false, false},
    };
    const TControlsTarget target;
    HWND list = target.List();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(SelectRemoteRows(list, c.Select));
        ::SendMessageA(list, LVM_SETVIEW, c.View, 0);
        ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT, c.ExtendedStyle);
        // The style message names both bits in its mask, so a bit missing from the case's style is
        // switched off, not left as it was. SendMessageA returns after the list has handled the
        // message, so no wait is needed before reading.
        const TRemoteList read = ReadRemoteList(list);
        EXPECT_EQ(read.Selected, c.Selected);
        EXPECT_EQ(read.View, c.ViewRead);
        EXPECT_EQ(read.GridLines, c.GridLines);
        EXPECT_EQ(read.FullRowSelect, c.FullRowSelect);
        EXPECT_EQ(read.Rows.size(), 3u);
    }
    // The list has rows 0 to 2, so row 7 must be refused.
    EXPECT_FALSE(SelectRemoteRows(list, {7}));
}

TEST(RemoteList, ClicksOfTheUserReachTheTarget)
{
    struct TCase {
        const char* Name;
        // `place` is a display position for the header click and a row index for the row clicks,
        // both from 0.
        bool (*Act)(HWND list, int place);
        int Place;
        std::string Event;
    };
    const TCase cases[] = {
        // Display position 0 shows the column of index 2.
        {"the first header item", ClickRemoteColumnHeader, 0, "clicked column 2"},
        {"the last header item", ClickRemoteColumnHeader, 2, "clicked column 1"},
        {"a double click on a row", DoubleClickRemoteRow, 2, "double-clicked row 2"},
        {"a right click on a row", RightClickRemoteRow, 0, "right-clicked row 0"},
    };
    const TControlsTarget target;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(c.Act(target.List(), c.Place));
        // Each case expects a text different from the one before, so a text left over from the
        // previous click cannot pass for the new one.
        EXPECT_EQ(WaitForEvent(target, c.Event), c.Event);
    }
    // The nearest values outside the valid range 0 to 2, which is the same for the three columns
    // and the three rows.
    for (int missing : {-1, 3}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(ClickRemoteColumnHeader(target.List(), missing));
        EXPECT_FALSE(DoubleClickRemoteRow(target.List(), missing));
    }
}

TEST(RemoteTree, NodesComeTopDownWithDepthSelectionAndExpansion)
{
    const TControlsTarget target;
    const std::vector<TRemoteNode> nodes = ReadRemoteTree(target.Child(WC_TREEVIEWA));
    // Parents come before their children, and a node's parent is the nearest earlier node with a
    // smaller depth. Tools is collapsed, yet its child is still expected in the list.
    const struct {
        const char* Text;
        int Depth;
        bool Selected;
        bool Expanded;
    } expected[] = {
        {"Macros", 0, false, true}, {"Daily", 1, false, true},        {"Backup", 2, true, false},
        {"Tools", 1, false, false}, {"Hidden child", 2, false, false}, {"Archive", 0, false, false},
    };
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(expected[i].Text);
        EXPECT_EQ(nodes[i].Text, expected[i].Text);
        EXPECT_EQ(nodes[i].Depth, expected[i].Depth);
        EXPECT_EQ(nodes[i].Selected, expected[i].Selected);
        EXPECT_EQ(nodes[i].Expanded, expected[i].Expanded);
    }
}

TEST(RemoteMenuBar, MenusAndItemsComeWithTheirStates)
{
    const TControlsTarget target;
    const std::vector<TRemoteMenu> menus = ReadMenuBar(target.Window());
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].Caption, "&File");
    EXPECT_EQ(menus[1].Caption, "&View");
    EXPECT_EQ(menus[2].Caption, "&Help");
    EXPECT_TRUE(menus[0].Enabled);
    // The Help menu is disabled while its item About, in the table below, is enabled: the two
    // states are read separately.
    EXPECT_FALSE(menus[2].Enabled);
    // Menu and Item are positions from 0. A separator takes up a position too, so E&xit is item 2
    // of the first menu; it is expected with no caption, id 0 and not enabled.
    const struct {
        size_t Menu;
        size_t Item;
        const char* Caption;
        UINT Id;
        bool Enabled;
        bool Checked;
        bool Separator;
    } items[] = {
        {0, 0, "&Open...\tCtrl+O", 201, true, false, false},
        {0, 1, "", 0, false, false, true},
        {0, 2, "E&xit", 202, true, false, false},
        {1, 0, "&Grid lines", 203, true, true, false},
        {1, 1, "&Icons", 204, false, false, false},
        {2, 0, "&About", 205, true, false, false},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(std::to_string(item.Menu) + "." + std::to_string(item.Item));
        ASSERT_LT(item.Item, menus[item.Menu].Items.size());
        const TRemoteMenuItem& read = menus[item.Menu].Items[item.Item];
        EXPECT_EQ(read.Caption, item.Caption);
        EXPECT_EQ(read.Id, item.Id);
        EXPECT_EQ(read.Enabled, item.Enabled);
        EXPECT_EQ(read.Checked, item.Checked);
        EXPECT_EQ(read.Separator, item.Separator);
        EXPECT_FALSE(read.Submenu);
    }
    EXPECT_EQ(menus[0].Items.size(), 3u);
    // A window without a menu bar gives an empty result, not an exception.
    EXPECT_TRUE(ReadMenuBar(target.List()).empty());
}

TEST(RemoteToolbar, ButtonsOfEachToolbarComeWithTheirStates)
{
    struct TButton {
        const char* Text;
        int CommandId;
        bool Enabled;
        bool Checked;
        bool Separator;
        bool Hidden;
    };
    // Separators and hidden buttons keep their places in the result, so positions match the
    // toolbar's own. Secret is hidden and still enabled, as the two flags are independent.
    const struct {
        int Nth;
        std::vector<TButton> Buttons;
    } toolbars[] = {
        {0,
         {{"New", 101, true, false, false, false},
          {"", 0, false, false, true, false},
          {"Run", 102, true, true, false, false},
          {"Stop", 103, false, false, false, false},
          {"Secret", 104, true, false, false, true}}},
        {1, {{"Find", 111, true, false, false, false}, {"Options", 112, true, false, false, false}}},
    };
    const TControlsTarget target;
    for (const auto& toolbar : toolbars) {
        SCOPED_TRACE(toolbar.Nth);
        const std::vector<TRemoteButton> buttons = ReadRemoteToolbar(target.Child(TOOLBARCLASSNAMEA, toolbar.Nth));
        ASSERT_EQ(buttons.size(), toolbar.Buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            const TButton& expected = toolbar.Buttons[i];
            EXPECT_EQ(buttons[i].Text, expected.Text);
            EXPECT_EQ(buttons[i].CommandId, expected.CommandId);
            EXPECT_EQ(buttons[i].Enabled, expected.Enabled);
            EXPECT_EQ(buttons[i].Checked, expected.Checked);
            EXPECT_EQ(buttons[i].Separator, expected.Separator);
            EXPECT_EQ(buttons[i].Hidden, expected.Hidden);
        }
    }
    // The target has two toolbars, so asking for a third finds nothing.
    EXPECT_EQ(target.Child(TOOLBARCLASSNAMEA, 2), nullptr);
}

TEST(RemoteStatusBar, PanelsComeLeftToRight)
{
    const TControlsTarget target;
    EXPECT_EQ(ReadRemoteStatusBar(target.Child(STATUSCLASSNAMEA)), (TCells{"Ready", "3 macros", ""}));
}

TEST(RemoteListBox, ItemsComeTopDownWholeAndEmptyOnesKept)
{
    const TControlsTarget target;
    const HWND listBox = target.Child("ListBox");
    ASSERT_NE(listBox, nullptr);
    // The empty second item must keep its place. The last item is 305 characters long, which would
    // show a reader that cuts text at a fixed 256-byte buffer.
    EXPECT_EQ(ReadRemoteListBox(listBox), (TCells{"NAME=Kolvex", "", "SUM=1+1=2", "LONG=" + std::string(300, 'x')}));
}

TEST(RemoteControls, AControlOfAProgramThatEndedCannotBeRead)
{
    // Declared outside the block so that the handle value outlives the target, whose destructor
    // ends the process at the closing brace.
    HWND list = nullptr;
    {
        const TControlsTarget target;
        list = target.List();
    }
    // A dead control must throw, since an empty result would look like a control with no content.
    // The same handle serves all three readers, as only its being gone matters.
    EXPECT_THROW(ReadRemoteList(list), std::runtime_error);
    EXPECT_THROW(ReadRemoteStatusBar(list), std::runtime_error);
    EXPECT_THROW(ReadRemoteListBox(list), std::runtime_error);
}

// The middle of the target's swatch (its only static control), relative to the window's top left corner.
POINT SwatchPoint(const TControlsTarget& target)
{
    RECT bounds{};
    RECT window{};
    ::GetWindowRect(target.Child("Static"), &bounds);
    ::GetWindowRect(target.Window(), &window);
    // Both rectangles are in screen coordinates, so subtracting the window's corner gives a point
    // in its picture. With a swatch from 110 to 150 and a window starting at 100, x is 130 - 100 =
    // 30.
    return {(bounds.left + bounds.right) / 2 - window.left, (bounds.top + bounds.bottom) / 2 - window.top};
}

void ExpectWindowPicture(const std::string& path, const TControlsTarget& target)
{
    const std::optional<TCapturedImage> image = LoadImageFile(path);
    // A failed ASSERT leaves only this helper, not the calling test, and needs a function that
    // returns void.
    ASSERT_TRUE(image) << path;
    RECT window{};
    ::GetWindowRect(target.Window(), &window);
    EXPECT_EQ(image->Width, window.right - window.left);
    EXPECT_EQ(image->Height, window.bottom - window.top);
    const POINT swatch = SwatchPoint(target);
    EXPECT_EQ(image->PixelAt(swatch.x, swatch.y), kSwatchColour);
}

TEST(Screenshot, APngOfAWindowHasItsSizeAndShowsItsColours)
{
    const TControlsTarget target;
    const ScratchFolder folder;
    ASSERT_TRUE(BringToForeground(target.Window()));
    const std::string window = folder.File("window.png");
    ASSERT_TRUE(SaveWindowPng(target.Window(), window));
    ExpectWindowPicture(window, target);

    const std::string screen = folder.File("screen.png");
    ASSERT_TRUE(SaveScreenPng(screen));
    const std::optional<TCapturedImage> image = LoadImageFile(screen);
    ASSERT_TRUE(image);
    // The virtual screen spans all monitors, so the picture may be wider than the primary one.
    EXPECT_EQ(image->Width, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(image->Height, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));

    const std::string nowhere = folder.File("no such folder\\window.png");
    EXPECT_FALSE(SaveWindowPng(target.Window(), nowhere));
    EXPECT_FALSE(SaveWindowPng(nullptr, folder.File("none.png")));
    // Neither failed save may leave a file behind. The names are expected in alphabetical order,
    // though window.png was saved first.
    EXPECT_EQ(folder.Names(), (TCells{"screen.png", "window.png"}));
    EXPECT_FALSE(LoadImageFile(folder.File("none.png")));
}

TScriptRun Kolvexctl(const std::vector<std::string>& arguments)
{
    return TScriptHarness::RunTool("kolvexctl.exe", arguments, 60s);
}

TEST(Kolvexctl, ListTreeAndShotReadTheRunningProgramsMainWindow)
{
    const TControlsTarget target;
    const TScriptRun list = Kolvexctl({"list"});
    EXPECT_EQ(list.ExitCode, 0) << list.Errors;
    // Captions come first, then the rows, with cells in display order between tabs. Backup has no
    // hot key, so its line ends in a tab: the empty cell keeps its column.
    EXPECT_EQ(list.Output, "Group\tName\tHot key\n"
                           "Daily\tHello\tCtrl+H\n"
                           "Daily\tBackup\t\n"
                           "Tools\tClean up & tidy\tAlt+C\n");
    const TScriptRun tree = Kolvexctl({"tree"});
    EXPECT_EQ(tree.ExitCode, 0) << tree.Errors;
    // Two spaces of indent stand for each level of depth. The child of the collapsed Tools is
    // printed as well.
    EXPECT_EQ(tree.Output, "Macros\n"
                           "  Daily\n"
                           "    Backup  [selected]\n"
                           "  Tools\n"
                           "    Hidden child\n"
                           "Archive\n");
    const ScratchFolder folder;
    const std::string picture = folder.File("main.png");
    const TScriptRun shot = Kolvexctl({"shot", "--window", picture});
    EXPECT_EQ(shot.ExitCode, 0) << shot.Errors;
    EXPECT_EQ(shot.Output, picture + "\n");
    ExpectWindowPicture(picture, target);

    const std::string screen = folder.File("screen.png");
    // Without --window the tool captures the whole screen.
    const TScriptRun screenShot = Kolvexctl({"shot", screen});
    EXPECT_EQ(screenShot.ExitCode, 0) << screenShot.Errors;
    const std::optional<TCapturedImage> image = LoadImageFile(screen);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
}

TEST(Kolvexctl, ReadingCommandsFailWithoutTheProgramOrWithBadArguments)
{
    const ScratchFolder folder;
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitCode;
    };
    // No target is started here, so well-formed commands that need the program end with 3.
    // Malformed ones end with 2, even "list extra", so arguments are judged before the program is
    // looked for.
    const TCase cases[] = {
        {{"list"}, 3},
        {{"tree"}, 3},
        {{"shot", "--window", folder.File("main.png")}, 3},
        {{"shot"}, 2},
        {{"shot", "--window"}, 2},
        {{"list", "extra"}, 2},
    };
    for (const TCase& c : cases) {
        // The argument count tells apart cases with the same command, as "shot 1" and "shot 2".
        SCOPED_TRACE(c.Arguments.front() + " " + std::to_string(c.Arguments.size()));
        const TScriptRun run = Kolvexctl(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Output, "");
        EXPECT_NE(run.Errors, "");
    }
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
