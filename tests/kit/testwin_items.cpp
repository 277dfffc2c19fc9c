// testwin's item controls: a window with a tree view and two report list views whose items scripts look up, and copies of them in a thread too slow to answer in time or slow to answer within it.
//
// The tree, in the order its visible items come:
//   0 "ABC" (expanded)   1 "Child One"   2 "child two"
//   3 "Alpha" (collapsed; its child "Hidden Child" is not visible)
//   4 "beta"   5 the long item: "Long item " and 1000 times "z"
// The first list (columns Name, Colour, Kind): Apple Red Fruit / Banana Yellow fruit / Carrot Orange Vegetable.
// The second list (columns Key, Value): First one / Second two / Apple three.
// The lists are created in this order after the tree, all as direct children of the window.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "tests/kit/testwin_features.h"
#include "ui/handles.h"

namespace {

constexpr const char* kItemsClass = "KolvexTestWinItems";

LRESULT CALLBACK ItemsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateControl(HWND parent, const char* className, DWORD style, int x, int y, int width, int height)
{
    return ::CreateWindowExA(WS_EX_CLIENTEDGE, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

HTREEITEM AddNode(HWND tree, HTREEITEM parent, const std::string& text)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text.c_str());
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

bool FillTree(HWND tree)
{
    HTREEITEM abc = AddNode(tree, TVI_ROOT, "ABC");
    AddNode(tree, abc, "Child One");
    AddNode(tree, abc, "child two");
    HTREEITEM alpha = AddNode(tree, TVI_ROOT, "Alpha");
    AddNode(tree, alpha, "Hidden Child");
    AddNode(tree, TVI_ROOT, "beta");
    const bool added = AddNode(tree, TVI_ROOT, "Long item " + std::string(1000, 'z')) != nullptr;
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(abc));
    return added;
}

using TRow = std::vector<std::string>;

bool FillList(HWND list, const std::vector<std::string>& columns, const std::vector<TRow>& rows)
{
    for (size_t index = 0; index < columns.size(); ++index) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 100;
        column.pszText = const_cast<char*>(columns[index].c_str());
        ::SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
    }
    for (size_t row = 0; row < rows.size(); ++row) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.pszText = const_cast<char*>(rows[row][0].c_str());
        if (::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) return false;
        for (size_t cell = 1; cell < rows[row].size(); ++cell) {
            LVITEMA text{};
            text.iSubItem = static_cast<int>(cell);
            text.pszText = const_cast<char*>(rows[row][cell].c_str());
            ::SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&text));
        }
    }
    return true;
}

struct TItemsWindow {
    TWindowHandle Window;
    std::vector<HWND> Controls;  // the tree and the two lists
};

// The window with its tree and lists; shown without taking the foreground when `visible`. No
// window when a control cannot be made.
TItemsWindow CreateItemsWindow(const std::string& title, bool visible)
{
    RegisterPeerWindowClass(kItemsClass, ItemsWindowProc);
    TItemsWindow items;
    items.Window.Reset(::CreateWindowExA(0, kItemsClass, title.c_str(), WS_OVERLAPPEDWINDOW, 80, 80, 600, 360, nullptr,
                                         nullptr, ::GetModuleHandleA(nullptr), nullptr));
    if (!items.Window) return items;
    HWND window = items.Window.Get();
    HWND tree = CreateControl(window, WC_TREEVIEWA, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 200, 300);
    HWND first = CreateControl(window, WC_LISTVIEWA, LVS_REPORT, 220, 10, 360, 145);
    HWND second = CreateControl(window, WC_LISTVIEWA, LVS_REPORT, 220, 165, 360, 145);
    const bool filled =
        tree && first && second && FillTree(tree) &&
        FillList(first, {"Name", "Colour", "Kind"},
                 {{"Apple", "Red", "Fruit"}, {"Banana", "Yellow", "fruit"}, {"Carrot", "Orange", "Vegetable"}}) &&
        FillList(second, {"Key", "Value"}, {{"First", "one"}, {"Second", "two"}, {"Apple", "three"}});
    if (!filled) return TItemsWindow();
    items.Controls = {tree, first, second};
    if (visible) ::ShowWindow(window, SW_SHOWNOACTIVATE);
    return items;
}

// How long a slow control takes over each item message: longer than a script waits for an answer,
// and, for a late one, less.
constexpr DWORD kSlowAnswerMs = 4000;
constexpr DWORD kLateAnswerMs = 1500;

bool IsItemMessage(UINT message)
{
    return message == TVM_GETNEXTITEM || message == TVM_GETITEMA || message == LVM_GETNEXTITEM ||
           message == LVM_GETITEMA;
}

// A control that waits before it answers an item message, until the part goes; it records
// "ITEM MESSAGE TITLE" as each one arrives, so that a test counts the messages a run sent it.
struct TSlowControl {
    WNDPROC Original = nullptr;
    HANDLE Release = nullptr;
    DWORD AnswerMs = 0;
    TRecordSink* Sink = nullptr;
    std::string Line;
};

LRESULT CALLBACK SlowControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto* slow = reinterpret_cast<const TSlowControl*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (IsItemMessage(message)) {
        slow->Sink->WriteLine(slow->Line);
        ::WaitForSingleObject(slow->Release, slow->AnswerMs);
    }
    return ::CallWindowProcA(slow->Original, window, message, wParam, lParam);
}

// The same controls in a hidden window of a thread of its own, which runs its messages but takes
// `answerMs` over every item message: a program too busy to answer quickly, not a hung one.
class TSlowItems {
public:
    TSlowItems(std::string title, DWORD answerMs, TRecordSink& sink)
        : title_(std::move(title)), answerMs_(answerMs), sink_(sink)
    {
        thread_ = std::thread([this] { Run(); });
        ::WaitForSingleObject(ready_.Get(), INFINITE);
    }
    ~TSlowItems()
    {
        ::SetEvent(release_.Get());
        ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    TSlowItems(const TSlowItems&) = delete;
    TSlowItems& operator=(const TSlowItems&) = delete;

    bool Created() const { return created_; }

private:
    void Run()
    {
        threadId_ = ::GetCurrentThreadId();
        TItemsWindow items = CreateItemsWindow(title_, false);
        for (size_t i = 0; i < items.Controls.size(); ++i) Slow(items.Controls[i], controls_[i]);
        created_ = static_cast<bool>(items.Window);
        ::SetEvent(ready_.Get());
        MSG message{};
        while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
    }

    void Slow(HWND control, TSlowControl& slow)
    {
        slow.Release = release_.Get();
        slow.AnswerMs = answerMs_;
        slow.Sink = &sink_;
        slow.Line = "ITEM MESSAGE " + title_;
        slow.Original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(control, GWLP_WNDPROC));
        ::SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&slow));
        ::SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SlowControlProc));
    }

    std::string title_;
    DWORD answerMs_;
    TRecordSink& sink_;
    TKernelHandle ready_{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    TKernelHandle release_{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    TSlowControl controls_[3];
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> created_{false};
    std::thread thread_;
};

class TItemControls final : public TPeerFeature {
public:
    bool Takes(const std::string& option, bool& needsValue) const override
    {
        needsValue = true;
        return option == "--items" || option == "--slow-items" || option == "--late-items";
    }
    bool Note(const std::string& option, const std::string& value) override
    {
        if (option == "--items")
            titles_.push_back(value);
        else
            slowTitles_.push_back({value, option == "--slow-items" ? kSlowAnswerMs : kLateAnswerMs});
        return true;
    }
    bool Start(TPeerWindows& peer) override
    {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES};
        if (!(titles_.empty() && slowTitles_.empty()) && !::InitCommonControlsEx(&classes)) return Fail("the classes");
        for (const std::string& title : titles_) {
            windows_.push_back(CreateItemsWindow(title, true).Window);
            if (!windows_.back()) return Fail(title);
        }
        for (const auto& [title, answerMs] : slowTitles_) {
            slow_.push_back(std::make_unique<TSlowItems>(title, answerMs, peer.Sink));
            if (!slow_.back()->Created()) return Fail(title);
        }
        return true;
    }
    const char* Usage() const override
    {
        return "  --items TITLE         a window with a tree view and two list views\n"
               "  --slow-items TITLE    the same, hidden, in a thread that takes 4 s over each item message\n"
               "  --late-items TITLE    the same, taking 1.5 s over each item message\n";
    }

private:
    static bool Fail(const std::string& what)
    {
        std::fprintf(stderr, "testwin: cannot create the item controls: %s\n", what.c_str());
        return false;
    }

    std::vector<std::string> titles_;
    std::vector<std::pair<std::string, DWORD>> slowTitles_;
    std::vector<TWindowHandle> windows_;
    std::vector<std::unique_ptr<TSlowItems>> slow_;
};

} // namespace

std::unique_ptr<TPeerFeature> MakeItemControls() { return std::make_unique<TItemControls>(); }
