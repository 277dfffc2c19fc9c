// The open windows viewer over the real desktop: a window of ours and its child in the tree, the search that does not wrap, the mark drawn and erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/main_window/open_windows_form.h"
#include "manager/main_window/window_list_text.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/window.h"

namespace {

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
        probe.Show();
        viewer.ShowViewer();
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

} // namespace
