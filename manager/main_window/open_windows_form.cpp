// TFrmEnumWin: the tree of the desktop's windows, its search and popup commands, and the mark drawn on a window.
#include "manager/main_window/open_windows_form.h"

#include "desktop/clipboard_text.h"
#include "interpreter/translation.h"
#include "manager/main_window/window_list_text.h"
#include "ui/application.h"
#include "ui/fonts.h"
#include "ui/form_translation.h"
#include "ui/message_dialog.h"
#include "ui/popup_menu.h"
#include "ui/wait_cursor.h"

namespace {

// Shows the desktop's windows as a tree and acts on the selected one. A scan gathers node texts
// and depths in top-down order and hands them to the tree; from then on commands read a window's
// handle back out of its node's text. Marking goes through two handles: Identify sets the wanted
// one, and the timer erases the old mark and draws the new. The mark is an exclusive or, so each
// drawing must be paired with exactly one erasing.
constexpr int kClientWidth = 507;
constexpr int kClientHeight = 238;
constexpr int kPanelHeight = 30;
constexpr UINT kMarkInterval = 250;
constexpr int kMarkPenWidth = 4;
constexpr COLORREF kMarkColor = RGB(40, 250, 250);
constexpr const char* kCloseWarning = "THIS IS DANGEROUS - ARE YOU SURE?";

// The nodes of the desktop's windows in top-down order.
class TWindowScan {
public:
    std::vector<TTreeNodeSpec> Nodes;
    std::vector<HWND> Windows;

    void Add(HWND window, int depth)
    {
        // Zeroed first, so a window without a caption, or one gone since it was listed, gives an
        // empty string.
        char className[kWindowTextBuffer] = {};
        char text[kWindowTextBuffer] = {};
        ::GetClassNameA(window, className, sizeof(className));
        ::GetWindowTextA(window, text, sizeof(text));
        Nodes.push_back({WindowNodeText(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)), className, text),
                         depth});
        Windows.push_back(window);
    }

    // The windows whose parent is `parent`, each followed by its own children.
    void AddChildren(HWND parent, int depth)
    {
        std::vector<HWND> descendants;
        ::EnumChildWindows(parent, &TWindowScan::Collect, reinterpret_cast<LPARAM>(&descendants));
        for (HWND child : descendants) {
            // EnumChildWindows returns descendants of every level. If A holds B and B holds C, the
            // list for A has both; C is passed over here and added by the call for B, one level
            // deeper.
            if (::GetAncestor(child, GA_PARENT) != parent) continue;
            Add(child, depth);
            AddChildren(child, depth + 1);
        }
    }

    // Serves both EnumWindows and EnumChildWindows. push_back can throw, and an exception must not
    // unwind through the system's enumeration, hence the guard; TRUE asks for the next window.
    static BOOL CALLBACK Collect(HWND window, LPARAM list)
    {
        RunGuarded("window enumeration", [&] { reinterpret_cast<std::vector<HWND>*>(list)->push_back(window); });
        return TRUE;
    }
};

TFormParams ViewerParams(HWND owner)
{
    TFormParams params;
    params.ClassName = kOpenWindowsFormClass;
    params.Caption = kOpenWindowsCaption;
    params.BorderStyle = TBorderStyle::Sizeable;
    params.Owner = owner;
    return params;
}

// Relies on the handle that WindowNodeText put into the text, so a change to that format must keep
// StrToHandle able to read it.
HWND HandleOfNode(const std::string& text)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(StrToHandle(text)));
}


} // namespace

void HighlightWindow(HWND window)
{
    // The handle may have been kept since an earlier tick, and its window closed meanwhile.
    if (!::IsWindow(window)) return;
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    // The whole window, over its children: a form's client area is mostly covered by its controls,
    // which a device context of the window's own style would leave out.
    const TWindowDC windowDC(window, ::GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE));
    const HDC dc = windowDC.Get();
    if (!dc) return;
    // PS_INSIDEFRAME keeps the whole pen width inside the rectangle, so the mark stays within the
    // window's own bounds.
    TPenHandle pen(::CreatePen(PS_INSIDEFRAME, kMarkPenWidth, kMarkColor));
    {
        TSelectedObject selectedPen(dc, pen.Get());
        TSelectedObject selectedBrush(dc, ::GetStockObject(HOLLOW_BRUSH));
        // Drawing twice restores the pixels: a red value of 100 becomes 76 with the pen's 40, and
        // 76 becomes 100 again.
        const int previous = ::SetROP2(dc, R2_XORPEN);
        ::Rectangle(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        ::SetROP2(dc, previous);
    }
}

TFrmEnumWin::TFrmEnumWin(TApplication& application, HWND owner) : TForm(application, ViewerParams(owner))
{
    ::SetWindowLongPtrA(Handle(), GWL_EXSTYLE, ::GetWindowLongPtrA(Handle(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateControls();
    timer1_.SetInterval(kMarkInterval);
    timer1_.OnTimer = [this] { TimerTick(); };
    // Enter in the search box finds, as the default button would.
    hookId_ = application.AddMessageHook([this](MSG& message) { return KeyDown(message); });
    TranslateForm(*this);
}

TFrmEnumWin::~TFrmEnumWin()
{
    // The hook's lambda holds this object, so it has to go before the members do.
    Application().RemoveMessageHook(hookId_);
    // Done here rather than in the base destructor, while this class's HandleMessage and members
    // still exist for messages sent during the destruction.
    DestroyOwnWindow();
}

void TFrmEnumWin::CreateControls()
{
    // The controls use this font, and font_ is declared before them so that it is destroyed after
    // them.
    font_ = CreateMessageFont();
    const HFONT font = font_.Get();
    findLabel_ = std::make_unique<TLabel>(Handle(), 0, "Find:", RECT{6, 8, 36, 24}, font);
    edit1_ = std::make_unique<TEdit>(Handle(), OpenWindowsIds::Edit1, RECT{40, 5, 250, 26}, font);
    button2_ = std::make_unique<TButton>(Handle(), OpenWindowsIds::Button2, "Find", RECT{256, 4, 336, 27}, font, true);
    button1_ = std::make_unique<TButton>(Handle(), OpenWindowsIds::Button1, "Refresh List", RECT{342, 4, 442, 27}, font);
    tree_ = std::make_unique<TTreeView>(Handle(), OpenWindowsIds::TreeView1, RECT{0, kPanelHeight, kClientWidth, 200});
    tree_->OnRightClick = [this](POINT client) { Popup(client); };
    status_ = std::make_unique<TStatusBar>(Handle());
    status_->SetPanels({-1});
    hints_ = std::make_unique<TControlHints>(Handle());
    hints_->Add(edit1_->Handle(), "Type a search term and press Enter");
    hints_->Add(button2_->Handle(), "Locate next match");
    hints_->Add(button1_->Handle(), "Refresh the list of objects");
    Layout();
}

void TFrmEnumWin::Layout()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    status_->Resize();
    // The tree fills what lies between the panel and the status bar: with a client height of 238
    // and a bar of 20 it ends at 218 and is 188 high. The lower limit keeps the height from going
    // negative in a very low window.
    const int bottom = std::max<int>(kPanelHeight, client.bottom - status_->Height());
    ::MoveWindow(tree_->Handle(), 0, kPanelHeight, client.right, bottom - kPanelHeight, TRUE);
}

void TFrmEnumWin::ShowViewer()
{
    {
        const TWaitCursor wait;
        ScanWindows();
        if (tree_->Count() > 0) tree_->SelectQuietly(0);
    }
    // The mark drawn is erased now: with both emptied, no tick would.
    if (drawn_) HighlightWindow(drawn_);
    // Both are cleared together. Were drawn_ left set, the next tick would draw the erased mark
    // again.
    target_ = nullptr;
    drawn_ = nullptr;
    ::EnableWindow(Handle(), TRUE);
    Show();
    ::SetForegroundWindow(Handle());
}

void TFrmEnumWin::ScanWindows()
{
    TWindowScan scan;
    scan.Add(::GetDesktopWindow(), 0);
    std::vector<HWND> topLevel;
    ::EnumWindows(&TWindowScan::Collect, reinterpret_cast<LPARAM>(&topLevel));
    // The node list is flat and depth alone tells the parent, so a window's children must directly
    // follow it: 0 is the desktop, 1 a top-level window, 2 its children.
    for (HWND window : topLevel) {
        scan.Add(window, 1);
        scan.AddChildren(window, 2);
    }
    tree_->SetNodes(scan.Nodes);
    tree_->Expand(0);
    // The desktop's own node is counted too: 40 top-level windows without children give "41
    // windows".
    status_->SetText(0, std::to_string(scan.Nodes.size()) + " windows");
}

std::vector<std::string> TFrmEnumWin::NodeTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(tree_->Count());
    for (size_t i = 0; i < tree_->Count(); ++i) texts.push_back(tree_->Text(i));
    return texts;
}

void TFrmEnumWin::Find()
{
    // NodeTexts keeps the tree's order, so the index found there is also the node's index in the
    // tree. Without a match the selection stays.
    const std::optional<size_t> found = FindNextNode(NodeTexts(), tree_->Selected(), edit1_->Text());
    if (found) tree_->Select(*found);
}

std::optional<std::string> TFrmEnumWin::SelectedText() const
{
    const std::optional<size_t> selected = tree_->Selected();
    if (!selected) return std::nullopt;
    return tree_->Text(*selected);
}

HWND TFrmEnumWin::SelectedWindow() const
{
    const std::optional<std::string> text = SelectedText();
    return text ? HandleOfNode(*text) : nullptr;
}

// Draws nothing itself; TimerTick does. With no selection the target is null, which takes the
// present mark away.
void TFrmEnumWin::IdentifySelected() { target_ = SelectedWindow(); }

void TFrmEnumWin::CopyText(const std::string& text) { PutClipboardText(Handle(), text); }

void TFrmEnumWin::CloseSelectedWindow()
{
    // Taken before the question is asked, so the answer applies to the window that was selected
    // then.
    const HWND window = SelectedWindow();
    if (!window) return;
    if (ShowMessageDialog(Application(), Tr(kCloseWarning), TMessageKind::Warning, TMessageButtons::YesNo, Handle()) !=
        IDYES)
        return;
    ::SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    // The window may have refused to close or not answered in time, so the tree is read anew
    // instead of dropping the node.
    ScanWindows();
}

void TFrmEnumWin::Popup(POINT client)
{
    if (!SelectedText()) return;
    POINT screen = client;
    ::ClientToScreen(tree_->Handle(), &screen);
    TPopupMenu menu;
    // The menu only shows the shortcut; KeyDown carries it out with the same calls, so change both
    // together.
    menu.Add({.Caption = "&Copy Object Caption", .ShortcutText = "Ctrl+C", .OnClick = [this] {
                  if (const auto text = SelectedText()) CopyText(NodeCaption(*text));
              }});
    menu.Add({.Caption = "Copy &All Text", .OnClick = [this] {
                  if (const auto text = SelectedText()) CopyText(*text);
              }});
    menu.Add({.Caption = "&Identify", .OnClick = [this] { IdentifySelected(); }});
    menu.Add({.Caption = "&Show Window", .OnClick = [this] {
                  ::SetWindowPos(SelectedWindow(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
              }});
    menu.Add({.Caption = "&Hide Window", .OnClick = [this] {
                  ::SetWindowPos(SelectedWindow(), nullptr, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
              }});
    menu.Add({.Caption = "C&lose Window", .OnClick = [this] { CloseSelectedWindow(); }});
    menu.Popup(Handle(), screen);
}

void TFrmEnumWin::TimerTick()
{
    // Without this test an unchanged mark would be erased and redrawn at every tick, and flicker.
    if (target_ == drawn_) return;
    // With A marked and B wanted, A is erased, B drawn and drawn_ becomes B; with null wanted, A
    // is only erased.
    if (drawn_) HighlightWindow(drawn_);
    if (target_) HighlightWindow(target_);
    drawn_ = target_;
}

// The next tick erases the mark, or ShowViewer does if the viewer is shown again sooner.
void TFrmEnumWin::OnClose() { target_ = nullptr; }

// Sees messages for other windows as well, so each key is checked against the control it was sent
// to. True means the key was handled here.
bool TFrmEnumWin::KeyDown(const MSG& message)
{
    if (message.message != WM_KEYDOWN) return false;
    if (message.wParam == VK_RETURN && message.hwnd == edit1_->Handle()) {
        Find();
        return true;
    }
    // Ctrl+C on the tree copies the window's caption.
    if (message.wParam == 'C' && message.hwnd == tree_->Handle() && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        if (const auto text = SelectedText()) CopyText(NodeCaption(*text));
        return true;
    }
    return false;
}

void TFrmEnumWin::Command(int id)
{
    if (id == OpenWindowsIds::Button2) Find();
    // Refresh goes through ShowViewer, not ScanWindows alone, so it also clears the mark.
    if (id == OpenWindowsIds::Button1) ShowViewer();
}

LRESULT TFrmEnumWin::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        Layout();
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT result = 0;
        // Notifications can arrive before the tree is made; those go on to the base class.
        if (header && tree_ && tree_->HandleNotify(*header, result)) return result;
        break;
    }
    case WM_COMMAND:
        // Only clicks are taken; other notifications, such as changes in the search box, go to the
        // base class.
        if (HIWORD(wParam) == BN_CLICKED) {
            RunGuarded("open windows command", [&] { Command(LOWORD(wParam)); });
            return 0;
        }
        break;
    default:
        break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
