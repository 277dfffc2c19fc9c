// Tests of the script pane's pieces on real windows: the quick-help strip's text and bold range, the function list under the caret with its keys, the palette's clicks and hints, the clipboard text in both its forms with the memo's copy and paste, and the cursor monitor's text and tip window.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/command_defs/command_definitions.h"
#include "manager/command_defs/command_palette.h"
#include "manager/script_pane/command_locator.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/script_pane/quick_help_strip.h"
#include "manager/script_pane/script_clipboard.h"
#include "tests/ui/control_test_form.h"
#include "tests/ui/header_tree_host.h"
#include "ui/handles.h"
#include "ui/script_memo.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;

// Message and MessageModal share the start "Mess" so that one typed word lists two commands. The
// two names with an underscore are there to be left out of that list, and Message_Old would
// otherwise match as well.
constexpr char kDefinitions[] =
    "[_Abbreviations]\r\nSND=Send\r\n"
    "[Message]\r\nDescription=Shows a message box\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[MessageModal]\r\nDescription=Shows a message box over every window\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[Message_Old]\r\nNumFields=1\r\n"
    "[Let]\r\nNumFields=2\r\nCaption1=Variable:\r\nCaption2=Value:\r\n";

constexpr int kItemHeight = 14;
// These are client coordinates of the host, the same system BoundsInHost returns, so the tests can
// add caret offsets to them directly.
const RECT kMemoBounds{20, 30, 300, 330};

// The controls are children of the host window and take its handle when they are constructed, so
// the host is declared before them and, members being destroyed in reverse, outlives them.
class ScriptPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Show();
        memo.SetVisible(true);
        strip.SetVisible(true);
        // A fatal failure here keeps the test body from running, which matters because simulated
        // keys and clicks go to whichever window is in front.
        ASSERT_TRUE(BringToFront());
    }

    bool BringToFront()
    {
        ::SetForegroundWindow(host.Handle());
        // Windows may bring the window forward late or refuse to, so the result is polled while
        // messages are handled instead of being read once after the call.
        return PumpUntil(application, [this] { return ::GetForegroundWindow() == host.Handle(); });
    }

    RECT BoundsInHost(HWND child) const
    {
        // GetWindowRect answers in screen coordinates. The mapping from nullptr, the screen,
        // treats the rectangle as two points, its top left and bottom right corners.
        RECT bounds{};
        ::GetWindowRect(child, &bounds);
        ::MapWindowPoints(nullptr, host.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        return bounds;
    }

    // The order of these members is also their order of construction: application, host,
    // definitions, then the controls made on the host.
    TApplication application{"Tavrix"};
    THeaderTreeHost host{application};
    TCommandDefinitions definitions{kDefinitions};
    TScriptMemo memo{host.Handle(), 101, kMemoBounds};
    TQuickHelpStrip strip{host.Handle(), 102, 103, {20, 330, 300, 352}};
    TFunctionList list{host.Handle(), 104, kItemHeight};
};

// ---- The quick-help strip.

TEST_F(ScriptPaneTest, TheStripShowsItsTextWithOnlyTheGivenRangeBold)
{
    struct Case {
        std::string Text;
        size_t BoldStart, BoldLength;
        // The end is exclusive: start 4 with length 8 makes the characters 4 to 11 bold, which is
        // the word "Variable" in "Let>Variable=Value".
        size_t FirstBold, EndBold;  // the bold characters expected: [FirstBold, EndBold)
    };
    // Each case follows the one before in the same strip: a range left bold from before is a fault.
    const Case cases[] = {
        {"Let>Variable=Value", 4, 8, 4, 12},
        {"Let>Variable=Value", 13, 5, 13, 18},
        {"Message>Text", 0, 0, 0, 0},
        {"Let>x=y", 6, 10, 6, 7},  // a range past the end is cut at the end
        {"", 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text + " " + std::to_string(c.BoldStart));
        strip.Show(c.Text, c.BoldStart, c.BoldLength);
        EXPECT_EQ(strip.Text(), c.Text);
        // Every character is checked, not only the bold ones, so bold left over from the case
        // before shows up. For "Let>x=y" the range 6 to 16 is cut at the length 7, leaving
        // character 6 alone.
        for (size_t i = 0; i < c.Text.size(); ++i)
            EXPECT_EQ(strip.Strip().BoldAt(i), i >= c.FirstBold && i < c.EndBold) << "character " << i;
    }
    strip.Clear();
    EXPECT_EQ(strip.Text(), "");
}

// ---- The function list.

// The list's keys go to InsertFunction, as the dialog and the editor pass them.
class FunctionListTest : public ScriptPaneTest {
protected:
    void SetUp() override
    {
        ScriptPaneTest::SetUp();
        // The handler works on the fixture's own memo and list, so a key pressed in the list
        // changes the memo that the test then reads.
        list.OnKey = [this](uint32_t key) { InsertFunction(memo, list, 0, key, definitions); };
    }

    // "Mess" typed on the memo's only line, and its key released.
    void TypeMess()
    {
        memo.SetText("Mess");
        memo.SetCaret({0, 4});
        memo.Focus();
        // The key release is passed in by a direct call instead of a real key press. This call
        // reads the word at the caret and fills and shows the list, so the text and the caret have
        // to be set first.
        UpdateQuickHelp(list, strip, 0, 'S', memo, definitions);
    }

    void Press(WORD key)
    {
        PressKey(key);
        // The key only arrives as a message, so the loop has to run for a while before its effect
        // can be checked.
        PumpFor(application, 200ms);
    }
};

TEST_F(FunctionListTest, TypedLettersListTheCommandsUnderTheCaretAndEnterPutsTheChosenOneInTheLine)
{
    TypeMess();
    ASSERT_TRUE(list.Visible());
    // The names must match exactly and in this order. Message_Old also starts with "Mess" and has
    // a section of its own, yet it is missing.
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"Message", "MessageModal"})) << "sorted, no name with _";
    const POINT caret = memo.CaretPoint();
    const RECT shown = BoundsInHost(list.Handle());
    EXPECT_EQ(shown.left, kMemoBounds.left + caret.x);
    // The list opens 20 pixels below the caret's point, which leaves the line being typed
    // uncovered.
    EXPECT_EQ(shown.top, kMemoBounds.top + caret.y + 20);
    // Two entries of 14 pixels and 5 more make 33.
    EXPECT_EQ(shown.bottom - shown.top, 2 * kItemHeight + 5);

    // Entering the list moves the focus and picks the first entry, so Enter can follow at once
    // without an arrow key.
    ASSERT_TRUE(EnterFunctionList(list));
    EXPECT_EQ(::GetFocus(), list.Handle());
    EXPECT_EQ(list.ItemIndex(), 0);
    Press(VK_RETURN);

    // The chosen name replaces the typed "Mess" instead of being added after it, and the '>' is
    // put in with it.
    EXPECT_EQ(memo.Line(0), "Message>");
    EXPECT_EQ(memo.Caret(), (TMemoPlace{0, 8})) << "the caret after the '>'";
    EXPECT_EQ(memo.LineCount(), 2) << "a line to go on to below";
    EXPECT_EQ(::GetFocus(), memo.Handle());
    EXPECT_FALSE(list.Visible());
    // The insertion changed the word and also added a line. A single Undo has to take back both,
    // or the text would not be "Mess" again.
    memo.Undo();
    EXPECT_EQ(memo.Text(), "Mess") << "one undo step";
}

TEST_F(FunctionListTest, UpFromTheFirstEntryAndEscapeGoBackToTheMemoAndChangeNothing)
{
    struct Case {
        const char* Name;
        WORD Key;
        bool ListStays;
    };
    // Up only hands the focus back and leaves the list on show, while Escape hides it too. The
    // Escape round starts with the list still visible from the Up round, and TypeMess sets text,
    // caret and focus anew.
    for (const Case& c : {Case{"Up", VK_UP, true}, Case{"Escape", VK_ESCAPE, false}}) {
        SCOPED_TRACE(c.Name);
        TypeMess();
        ASSERT_TRUE(EnterFunctionList(list));
        Press(c.Key);
        EXPECT_EQ(::GetFocus(), memo.Handle());
        EXPECT_EQ(list.Visible(), c.ListStays);
        EXPECT_EQ(memo.Text(), "Mess");
    }
    list.SetVisible(false);
    // The result tells the caller whether the list took over.
    EXPECT_FALSE(EnterFunctionList(list)) << "Down in the memo leaves a hidden list alone";
}

TEST_F(FunctionListTest, TheListIsAsHighAsItsEntriesBelowSixAndScrollsFromSix)
{
    struct Case {
        size_t Entries;
        int Height;
    };
    // Up to five entries the height is 14 for each plus 5, so one gives 19 and five give 75. From
    // six on it is fixed at 95, not the 89 the formula would give, and twelve entries get no more.
    for (const Case& c : {Case{1, kItemHeight + 5}, Case{5, 5 * kItemHeight + 5}, Case{6, 95}, Case{12, 95}}) {
        SCOPED_TRACE(c.Entries);
        // The point is in the host's client coordinates, which is why the same 30 and 40 are
        // expected back from BoundsInHost.
        list.ShowAt({30, 40}, std::vector<std::string>(c.Entries, "Entry"));
        const RECT shown = BoundsInHost(list.Handle());
        EXPECT_EQ(shown.bottom - shown.top, c.Height);
        EXPECT_EQ(shown.left, 30);
        EXPECT_EQ(shown.top, 40);
    }
}

// ---- The palette.

TEST_F(ScriptPaneTest, APaletteClickOnACategoryTogglesItAndOnACommandTellsItsText)
{
    TCommandLocator palette{host.Handle(), 105, {310, 10, 500, 520}};
    palette.Fill(definitions);
    std::vector<std::string> told;
    // The callback adds to a list instead of keeping the last command, so a click that wrongly
    // reports something is seen in the count.
    palette.OnCommand = [&](const std::string& command) { told.push_back(command); };
    THeaderTree& tree = palette.Tree();
    EXPECT_EQ(tree.Caption(), kCommandLocatorCaption);

    const std::optional<size_t> messages = tree.FindText("Messages");
    // The lookup ignores case: "message" finds Message. With true as the second argument, as
    // further down, the item found also becomes the current one.
    const std::optional<size_t> message = palette.FindCommandItem("message", false);
    // Both lookups must succeed before the test goes on, because the optionals are dereferenced
    // from here on.
    ASSERT_TRUE(messages && message);
    EXPECT_EQ(tree.Hint(*message), "Shows a message box");
    EXPECT_EQ(tree.Hint(*messages), "");
    // Ask is in the tree although the definitions above have no section for it, and its hint is
    // then empty.
    EXPECT_EQ(tree.Hint(*tree.FindText("Ask")), "") << "a command without a section";

    const auto click = [&](size_t node) {
        RECT item{};
        // TRUE asks for the rectangle of the item's text only, so the click lands on the label and
        // not on the expand button or the empty row beside it.
        TreeView_GetItemRect(tree.Handle(), TreeItemOfNode(tree.Handle(), node), &item, TRUE);
        ClickAt(ScreenCentreOf(tree.Handle(), item));
        // The click is real input and is handled only when the loop runs.
        PumpFor(application, 300ms);
    };
    // The category is opened first because the tree gives a rectangle only for visible items, and
    // Message lies inside this category.
    click(*messages);
    EXPECT_TRUE(tree.Expanded(*messages));
    EXPECT_EQ(palette.CurrentItem(), std::nullopt) << "a toggle forgets the current item";
    click(*message);
    EXPECT_EQ(told, (std::vector<std::string>{"Message"}));
    EXPECT_EQ(palette.CurrentItem(), message);
    click(*messages);
    EXPECT_FALSE(tree.Expanded(*messages));
    // Three clicks were made and only the one on the command was told.
    EXPECT_EQ(told.size(), 1u) << "a category tells nothing";

    // MessageModal is the node right after Message, hence the index plus one.
    EXPECT_EQ(palette.FindCommandItem("MESSAGEMODAL", true), *message + 1);
    EXPECT_EQ(palette.CurrentItem(), *message + 1);
    EXPECT_EQ(palette.FindCommandItem("NoSuchCommand", true), std::nullopt);
}

// ---- The clipboard.

std::optional<std::string> ClipboardBytes()
{
    // The caller must have opened the clipboard. The handle stays the clipboard's property, so it
    // is locked, copied and unlocked but not freed.
    const HANDLE data = ::GetClipboardData(CF_TEXT);
    // No data in this format gives nullopt, which a test can tell apart from an empty text.
    if (!data) return std::nullopt;
    const char* locked = static_cast<const char*>(::GlobalLock(data));
    std::string text = locked ? locked : "";
    ::GlobalUnlock(data);
    return text;
}

std::optional<std::wstring> ClipboardWide()
{
    // The same rules hold as for ClipboardBytes: an open clipboard, and a copy taken before the
    // unlock.
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const wchar_t* locked = static_cast<const wchar_t*>(::GlobalLock(data));
    std::wstring text = locked ? locked : L"";
    ::GlobalUnlock(data);
    return text;
}

struct TClipboardCase {
    UINT CodePage;
    std::string Bytes;
    std::wstring Wide;
    // This counts the bytes that open a two-byte character. Six bytes with 3 lead bytes make the 3
    // wide characters of the first Japanese case, and four bytes with 1 also make 3.
    size_t LeadBytes;
};

// Texts of a single-byte and of a double-byte code page; each run takes those of its own code page
// (the suite runs once more with a Japanese locale).
const TClipboardCase kClipboardCases[] = {
    {1252, "Gr\xFC\xDF" "e \x80 5", L"Gr\u00FC\u00DFe \u20AC 5", 0},
    {1252, "plain", L"plain", 0},
    {932, "\x93\xFA\x96\x7B\x8C\xEA", L"\u65E5\u672C\u8A9E", 3},
    {932, "a\x93\xFA" "b", L"a\u65E5b", 1},
};

TEST_F(ScriptPaneTest, ScriptClipboardTextGoesInBothFormsAndTheClipboardIsClosedAfter)
{
    int ran = 0;
    for (const TClipboardCase& c : kClipboardCases) {
        // The bytes mean these characters only in their own code page, so cases of another one are
        // skipped and not counted in ran.
        if (c.CodePage != ::GetACP()) continue;
        ++ran;
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(script_clipboard::CountDBCSLeadBytes(c.Bytes), c.LeadBytes);
        ASSERT_TRUE(script_clipboard::PutClipboardText(host.Handle(), c.Bytes));
        // Opening fails while another window holds the clipboard open, so success here also shows
        // that PutClipboardText let go of it.
        ASSERT_TRUE(::OpenClipboard(nullptr)) << "the clipboard is closed again";
        EXPECT_EQ(ClipboardBytes(), c.Bytes);
        EXPECT_EQ(ClipboardWide(), c.Wide);
        ::CloseClipboard();
    }
    // Without this check a machine with a third code page would skip every case and the test would
    // pass without testing anything.
    EXPECT_GT(ran, 0) << "no case for code page " << ::GetACP();
}

// The memo's copy of a selection and the paste of Unicode text into it. (Under Wine the memo cannot
// show double-byte text of a Japanese locale, so this runs in the single-byte run only.)
TEST_F(ScriptPaneTest, TheMemosCopyTakesTheSelectionAndItsPasteTheClipboardsUnicodeText)
{
    for (const TClipboardCase& c : kClipboardCases) {
        if (c.CodePage != ::GetACP()) continue;
        SCOPED_TRACE(c.Bytes);
        memo.SetText("[" + c.Bytes + "]");
        // The selection starts after the "[" and is as long as the bytes, so a bracket in the
        // clipboard would betray an offset that is one out.
        memo.Select(1, static_cast<int32_t>(c.Bytes.size()));
        script_clipboard::CopyFromMemo(host.Handle(), memo);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        EXPECT_EQ(ClipboardBytes(), c.Bytes);
        EXPECT_EQ(ClipboardWide(), c.Wide);
        ::CloseClipboard();

        memo.SetText("<>");
        // A selection of length 0 is a bare caret, here between the two signs, so the paste
        // inserts and replaces nothing.
        memo.Select(1, 0);
        script_clipboard::PasteIntoMemo(host.Handle(), memo);
        EXPECT_EQ(memo.Text(), "<" + c.Bytes + ">");
        memo.SelectAll();
        // Cut must do both halves: empty the memo and leave the whole text, signs included, on the
        // clipboard.
        script_clipboard::CutFromMemo(host.Handle(), memo);
        EXPECT_EQ(memo.Text(), "");
        ASSERT_TRUE(::OpenClipboard(nullptr));
        EXPECT_EQ(ClipboardBytes(), "<" + c.Bytes + ">");
        ::CloseClipboard();
    }
}

TEST_F(ScriptPaneTest, ScriptClipboardHeldOpenElsewhereTakesNothingAndPastesNothing)
{
    // A known text goes in first, so that the end of the test can show that the refused call did
    // not clear it.
    ASSERT_TRUE(script_clipboard::PutClipboardText(host.Handle(), "kept"));
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
    bool release = false;
    // The clipboard is held by a second thread, because the calls under test run on this one and
    // must find it taken by somebody else.
    std::thread holder([&] {
        const bool open = ::OpenClipboard(nullptr) != FALSE;
        {
            std::unique_lock<std::mutex> held(lock);
            opened = true;
            changed.notify_all();
            // Waiting gives the mutex back, which lets the main thread see opened and later set
            // release. The condition is checked again at each wake, so a notification sent early
            // is not lost.
            changed.wait(held, [&] { return release; });
        }
        // The thread that opened the clipboard also has to close it.
        if (open) ::CloseClipboard();
    });
    {
        std::unique_lock<std::mutex> held(lock);
        // Nothing is tried before the holder has made its attempt to open, or the calls below
        // could get in first.
        changed.wait(held, [&] { return opened; });
    }
    EXPECT_FALSE(script_clipboard::PutClipboardText(host.Handle(), "new"));
    memo.SetText("memo");
    // All the text is selected on purpose: a paste that removed the selection before finding the
    // clipboard taken would leave the memo empty.
    memo.SelectAll();
    script_clipboard::PasteIntoMemo(host.Handle(), memo);
    EXPECT_EQ(memo.Text(), "memo");
    {
        std::lock_guard<std::mutex> held(lock);
        release = true;
    }
    changed.notify_all();
    // The join ensures that the holder has closed the clipboard before it is opened here.
    holder.join();

    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_EQ(ClipboardBytes(), "kept");
    ::CloseClipboard();
}

// ---- The cursor monitor.

constexpr COLORREF kTargetColour = RGB(0x12, 0x34, 0x56);
constexpr char kTargetClass[] = "KolvexMonitorTarget";

// A borderless top-level window painted in one colour, whose corner the relative position counts from.
class TTargetWindow {
public:
    TTargetWindow(int left, int top) : brush_(::CreateSolidBrush(kTargetColour))
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = brush_.Get();
        wc.lpszClassName = kTargetClass;
        ::RegisterClassA(&wc);
        // A popup without a border has its client area start at the window's corner, and being
        // topmost keeps it above the host, so the pixel under the cursor is the target's own.
        window_.Reset(::CreateWindowExA(WS_EX_TOPMOST, kTargetClass, "", WS_POPUP | WS_VISIBLE, left, top, 120, 90, nullptr,
                                        nullptr, ::GetModuleHandleA(nullptr), nullptr));
        ::UpdateWindow(window_.Get());
    }
    ~TTargetWindow()
    {
        // The window goes first because a class cannot be unregistered while a window of it
        // exists.
        window_.Reset();
        ::UnregisterClassA(kTargetClass, ::GetModuleHandleA(nullptr));
    }
    HWND Handle() const { return window_.Get(); }

private:
    TBrushHandle brush_;
    TWindowHandle window_;
};

class CursorMonitorTest : public ScriptPaneTest {
protected:
    HWND MakePanel(int id, int top)
    {
        return CreateChildControl(host.Handle(), "STATIC", "", SS_LEFT, {310, top, 500, top + 20}, id);
    }

    std::string PanelText(HWND panel) const { return WindowText(panel); }

    void PointAt(POINT screen)
    {
        ::SetCursorPos(screen.x, screen.y);
        // The pause lets windows handle the cursor's move before the monitor looks at it.
        PumpFor(application, 100ms);
    }

    // The panel is created while the members are initialised, which works because the base fixture
    // already has its host. It stands before the monitor, whose constructor takes its handle.
    HWND panel = MakePanel(106, 40);
    TCursorMonitor monitor{application, panel};
};

TEST_F(CursorMonitorTest, TheTextIsThePositionRelativeToTheOutermostWindowWhenAskedAndThePixelColour)
{
    const TTargetWindow target(300, 400);
    PumpFor(application, 200ms);
    const HWND second = MakePanel(107, 70);
    monitor.SetSecondPanel(second);
    struct Case {
        // The two options are independent switches. The pixel's colour is appended after the
        // position as one decimal number.
        bool Relative, PixelColour;
        std::string Text;
    };
    const Case cases[] = {
        {false, false, "305,407"},
        {true, false, "5,7"},
        {true, true, "5,7," + std::to_string(0x12 + 0x34 * 256 + 0x56 * 65536)},
    };
    // The cursor is 5 to the right of and 7 below the target's corner at 300,400, which gives
    // "5,7". The colour adds 18 + 52 * 256 + 86 * 65536 = 5649426.
    PointAt({305, 407});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        monitor.SetRelative(c.Relative);
        monitor.SetPixelColour(c.PixelColour);
        // The tick is called by hand, so the text is up to date when it is read and no timer has
        // to be waited for.
        monitor.Tick();
        EXPECT_EQ(PanelText(panel), c.Text);
        EXPECT_EQ(PanelText(second), c.Text);
    }
}

TEST_F(CursorMonitorTest, TheTipFollowsTheCursorInsideTheScreenWithoutTakingTheFocusAndGoesWithFollowOrReset)
{
    std::vector<bool> told;
    monitor.OnFollowChanged = [&](bool following) { told.push_back(following); };
    monitor.SetRunning(true);
    monitor.ToggleFollow();
    EXPECT_TRUE(monitor.Following());
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        POINT Cursor;
        // Each axis is handled by itself: a cursor near the right edge moves only the left
        // coordinate, and the corner case moves both.
        bool AtRight, AtBottom;  // pushed back to end at the screen's edge
    };
    const Case cases[] = {{{400, 300}, false, false}, {{width - 2, 300}, true, false}, {{400, height - 2}, false, true},
                          {{width - 1, height - 1}, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Cursor.x) + "," + std::to_string(c.Cursor.y));
        PointAt(c.Cursor);
        monitor.Tick();
        // The tip is looked up by its window class, since the test holds no handle to it.
        const HWND tip = ::FindWindowA("TfrmCursorMonitor", nullptr);
        ASSERT_NE(tip, nullptr);
        RECT bounds{};
        ::GetWindowRect(tip, &bounds);
        // With room to spare the tip is 10 pixels from the cursor, so 400,300 puts it at 410,310.
        // Near an edge its own measured size decides, which keeps the check free of a fixed tip
        // size.
        EXPECT_EQ(bounds.left, c.AtRight ? width - (bounds.right - bounds.left) : c.Cursor.x + 10);
        EXPECT_EQ(bounds.top, c.AtBottom ? height - (bounds.bottom - bounds.top) : c.Cursor.y + 10);
        EXPECT_LE(bounds.right, width);
        EXPECT_LE(bounds.bottom, height);
        EXPECT_NE(::GetWindowLongA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        EXPECT_EQ(::GetForegroundWindow(), host.Handle()) << "the tip never takes the focus";
        // The tip's first child window shows the same text as the panel.
        EXPECT_EQ(WindowText(::GetWindow(tip, GW_CHILD)), PanelText(panel));
    }

    monitor.ToggleFollow();
    EXPECT_EQ(::FindWindowA("TfrmCursorMonitor", nullptr), nullptr) << "Follow off releases the tip";
    monitor.ToggleFollow();
    monitor.Tick();
    EXPECT_NE(::FindWindowA("TfrmCursorMonitor", nullptr), nullptr);
    // Relative is switched on just so that Reset has something to switch off.
    monitor.SetRelative(true);
    monitor.Reset();
    EXPECT_EQ(::FindWindowA("TfrmCursorMonitor", nullptr), nullptr) << "Reset releases the tip";
    EXPECT_FALSE(monitor.Running());
    EXPECT_FALSE(monitor.Following());
    EXPECT_FALSE(monitor.Relative());
    // The callback reports each change once, and the last false comes from Reset, not from a
    // toggle.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

} // namespace
