// The open windows viewer over the real desktop: a window of ours and its child in the tree, the search that does not wrap, the mark drawn on a top-level window and a child and erased by a refresh, input over a modal window, the hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "desktop/screen_capture_win32.h"
#include "manager/main_window/open_windows_form.h"
#include "manager/main_window/window_list_text.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/window.h"

namespace {

// The pixels of the screen where the window is.
std::vector<uint32_t> ScreenOf(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    const std::optional<screen_capture::TCapture> capture =
        screen_capture::CaptureRectangle(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    return capture ? capture->Image.Pixels : std::vector<uint32_t>{};
}

// Keeps the first tooltip window of the thread in the HWND that `found` points to.
BOOL CALLBACK FindTooltip(HWND window, LPARAM found)
{
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof(className));
    if (std::string(className) != TOOLTIPS_CLASSA) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

std::string NodeOf(HWND window)
{
    char className[kWindowTextBuffer] = {};
    ::GetClassNameA(window, className, sizeof(className));
    return WindowNodeText(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)), className, WindowText(window));
}

class OpenWindowsViewer : public testing::Test {
protected:
    OpenWindowsViewer()
        : probe(application, {.ClassName = "KolvexViewerProbe", .Caption = "Viewer Probe"}),
          viewer(application, nullptr)
    {
        button = CreateChildControl(probe.Handle(), "BUTTON", "Probe Button", BS_PUSHBUTTON, RECT{10, 10, 110, 40}, 1);
        // Apart, so that the viewer covers none of the probe; the child covers the whole client area,
        // as a form's controls do.
        ::SetWindowPos(probe.Handle(), HWND_TOPMOST, 600, 300, 300, 200, SWP_NOACTIVATE);
        RECT client{};
        ::GetClientRect(probe.Handle(), &client);
        ::MoveWindow(button, 0, 0, client.right, client.bottom, TRUE);
        probe.Show();
        viewer.ShowViewer();
        ::SetWindowPos(viewer.Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }

    // Runs the program's messages until `condition` holds; false after a few seconds.
    template <typename Condition>
    bool PumpUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            application.ProcessMessages();
            ::Sleep(20);
        }
        return true;
    }

    void Search(const std::string& text)
    {
        ::SetWindowTextA(::GetDlgItem(viewer.Handle(), OpenWindowsIds::Edit1), text.c_str());
        viewer.Find();
    }

    std::ptrdiff_t PlaceOf(HWND window) const
    {
        const std::vector<std::string> texts = viewer.NodeTexts();
        const auto found = std::find(texts.begin(), texts.end(), NodeOf(window));
        return found == texts.end() ? -1 : found - texts.begin();
    }

    TApplication application{"viewer test"};
    TForm probe;
    TFrmEnumWin viewer;
    HWND button = nullptr;
};

TEST_F(OpenWindowsViewer, ListsTheDesktopTheWindowAndItsChild)
{
    const std::vector<std::string> texts = viewer.NodeTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), NodeOf(::GetDesktopWindow()));
    const std::ptrdiff_t window = PlaceOf(probe.Handle());
    ASSERT_GE(window, 0);
    EXPECT_EQ(PlaceOf(button), window + 1) << "a child right after its parent";
    EXPECT_EQ(StrToHandle(texts[static_cast<size_t>(window)]),
              static_cast<uint64_t>(reinterpret_cast<uintptr_t>(probe.Handle())));
}

TEST_F(OpenWindowsViewer, FindGoesDownFromTheSelectionWithoutWrapping)
{
    const HWND edit = ::GetDlgItem(viewer.Handle(), OpenWindowsIds::Edit1);
    ASSERT_NE(edit, nullptr);
    ::SetWindowTextA(edit, "probe button");
    viewer.Find();
    const HWND tree = ::GetDlgItem(viewer.Handle(), OpenWindowsIds::TreeView1);
    const auto selectedText = [tree] {
        char text[512] = {};
        TVITEMA item{};
        item.mask = TVIF_TEXT;
        item.hItem = TreeView_GetSelection(tree);
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return std::string(text);
    };
    EXPECT_EQ(selectedText(), NodeOf(button));
    // Nothing further down holds it: the selection stays.
    viewer.Find();
    EXPECT_EQ(selectedText(), NodeOf(button));
}

TEST_F(OpenWindowsViewer, IdentifyMarksTheWindowAndRefreshListErasesTheMark)
{
    struct Case {
        const char* Name;
        HWND Window;
        const char* Search;
    };
    const Case cases[] = {{"top-level window", probe.Handle(), "Viewer Probe"}, {"child window", button, "Probe Button"}};
    for (const Case& c : cases) {
        // The window painted, and its pixels the same twice over.
        ::RedrawWindow(probe.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        std::vector<uint32_t> before = ScreenOf(c.Window);
        ASSERT_TRUE(PumpUntil([&] { return std::exchange(before, ScreenOf(c.Window)) == before; })) << c.Name;
        ASSERT_FALSE(before.empty()) << c.Name;
        Search(c.Search);
        viewer.IdentifySelected();
        EXPECT_TRUE(PumpUntil([&] { return ScreenOf(c.Window) != before; })) << c.Name << ": no mark";
        ::SendMessageA(viewer.Handle(), WM_COMMAND, MAKEWPARAM(OpenWindowsIds::Button1, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(viewer.Handle(), OpenWindowsIds::Button1)));
        EXPECT_TRUE(PumpUntil([&] { return ScreenOf(c.Window) == before; })) << c.Name << ": the mark left";
    }
}

TEST_F(OpenWindowsViewer, ShownAgainUnderAModalWindowItTakesInput)
{
    // A modal window opened while the viewer is shown disables it with the program's other windows,
    // as the editor opened over the macro properties does.
    const TDisabledTaskWindows modal(probe.Handle());
    ASSERT_FALSE(::IsWindowEnabled(viewer.Handle()));
    viewer.ShowViewer();
    EXPECT_TRUE(::IsWindowEnabled(viewer.Handle()));
}

TEST_F(OpenWindowsViewer, TheSearchBoxAndTheButtonsHaveTheirHints)
{
    HWND tooltip = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    std::map<int, std::string> hints;
    const int count = static_cast<int>(::SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        TTTOOLINFOA tool{};
        tool.cbSize = sizeof(tool);
        tool.lpszText = text;
        if (!::SendMessageA(tooltip, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool))) continue;
        hints[::GetDlgCtrlID(reinterpret_cast<HWND>(tool.uId))] = text;
    }
    EXPECT_EQ(hints, (std::map<int, std::string>{{OpenWindowsIds::Edit1, "Type a search term and press Enter"},
                                                 {OpenWindowsIds::Button2, "Locate next match"},
                                                 {OpenWindowsIds::Button1, "Refresh the list of objects"}}));
}

} // namespace
