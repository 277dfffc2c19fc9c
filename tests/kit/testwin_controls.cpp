// testwin's controls: a window of buttons, check boxes, edits, a static, two toolbars and a menu bar that logs the commands it receives, and a window of a thread that stops answering messages.
//
// --controls TITLE: the controls window (its layout below). Every WM_COMMAND it receives is logged as
//   COMMAND id=N code=N
// and a click of one of its buttons (BN_CLICKED from a control) once more as
//   CLICKED text=CAPTION
// and, once the window is shown, the screen centre of each toolbar button (toolbars counted from 0):
//   TOOLBAR T BUTTON B AT X,Y
// --hung-controls TITLE: a hidden window owned by a second thread of the peer that runs no messages
// once its controls exist (an edit with no text, the check box "Hung Box", the button "Hung Button",
// a toolbar of one button); the peer's other windows go on answering.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include <windows.h>
#include <commctrl.h>

#include "tests/kit/testwin_features.h"
#include "ui/common_controls.h"
#include "ui/handles.h"

namespace {

constexpr const char* kControlsClass = "KolvexTestWinControls";
// A class whose name begins with "Edit" without being the edit control's: it keeps its text as any window does.
constexpr const char* kEditPlusClass = "EditPlus";

// The menu bar: "&File" of plain items, "&View" with the submenu "&Zoom".
enum TMenuId : UINT {
    kMenuNew = 101,
    kMenuOpen = 102,
    kMenuClose = 103,
    kMenuStatus = 201,
    kMenuZoomIn = 211,
    kMenuZoomOut = 212,
};

struct TControlSpec {
    const char* ClassName;
    const char* Text;
    DWORD Style;
    int Id;
};

// In creation order, which is the order the system enumerates them in.
constexpr TControlSpec kControls[] = {
    {"Button", "&Save", BS_PUSHBUTTON, 301},
    {"Button", "OK", BS_PUSHBUTTON, 302},
    {"Button", " Padded ", BS_PUSHBUTTON, 303},
    {"Button", "Two State", BS_AUTOCHECKBOX, 401},
    {"Button", "Three State", BS_AUTO3STATE, 402},
    {"Button", "Off Box", BS_AUTOCHECKBOX, 403},
    {"Edit", "first edit", WS_BORDER | ES_AUTOHSCROLL, 501},
    {"Edit", "second edit", WS_BORDER | ES_AUTOHSCROLL, 502},
    {"Edit", "third edit", WS_BORDER | ES_AUTOHSCROLL, 503},
    {kEditPlusClass, "plus text", WS_BORDER, 504},
    {"Static", "", SS_LEFT, 505},
};
constexpr int kTwoStateId = 401;
constexpr int kThreeStateId = 402;

constexpr const char* kTopToolbarButtons[] = {"One", "Two", "Three"};
constexpr const char* kBottomToolbarButtons[] = {"Left", "Right"};
constexpr int kTopToolbarId = 601;
constexpr int kBottomToolbarId = 602;

HINSTANCE Instance() { return ::GetModuleHandleA(nullptr); }

HWND CreateControl(HWND parent, const char* className, const char* text, DWORD style, int id, int top)
{
    return ::CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, top, 200, 22, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
}

// A toolbar of text buttons, numbered from `firstCommand`.
template <size_t Count>
HWND CreateToolbar(HWND parent, int id, DWORD placement, const char* const (&texts)[Count], int firstCommand)
{
    HWND toolbar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | placement, 0, 0,
                                     0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(),
                                     nullptr);
    if (!toolbar) return nullptr;
    ::SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[Count]{};
    for (size_t i = 0; i < Count; ++i) {
        buttons[i].iBitmap = I_IMAGENONE;
        buttons[i].idCommand = firstCommand + static_cast<int>(i);
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_BUTTON;
        buttons[i].iString = reinterpret_cast<INT_PTR>(texts[i]);
    }
    ::SendMessageA(toolbar, TB_ADDBUTTONSA, Count, reinterpret_cast<LPARAM>(buttons));
    ::SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    return toolbar;
}

// The menu bar; null when the system refuses a part of it.
HMENU CreateMenuBar()
{
    TMenuHandle bar(::CreateMenu());
    TMenuHandle file(::CreatePopupMenu());
    TMenuHandle view(::CreatePopupMenu());
    TMenuHandle zoom(::CreatePopupMenu());
    if (!bar || !file || !view || !zoom) return nullptr;
    ::AppendMenuA(file.Get(), MF_STRING, kMenuNew, "&New");
    ::AppendMenuA(file.Get(), MF_STRING, kMenuOpen, "&Open");
    ::AppendMenuA(file.Get(), MF_STRING, kMenuClose, "&Close");
    ::AppendMenuA(zoom.Get(), MF_STRING, kMenuZoomIn, "Zoom &In");
    ::AppendMenuA(zoom.Get(), MF_STRING, kMenuZoomOut, "Zoom &Out");
    ::AppendMenuA(view.Get(), MF_STRING, kMenuStatus, "&Status");
    // Each submenu belongs to its menu once appended.
    ::AppendMenuA(view.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(zoom.Release()), "&Zoom");
    ::AppendMenuA(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(file.Release()), "&File");
    ::AppendMenuA(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(view.Release()), "&View");
    return bar.Release();
}

std::string WindowText(HWND window)
{
    char buffer[256];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

void LogCommand(TRecordSink& sink, WPARAM wParam, LPARAM lParam)
{
    char line[64];
    std::snprintf(line, sizeof(line), "COMMAND id=%u code=%u", static_cast<unsigned>(LOWORD(wParam)),
                  static_cast<unsigned>(HIWORD(wParam)));
    sink.WriteLine(line);
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED)
        sink.WriteLine("CLICKED text=" + WindowText(reinterpret_cast<HWND>(lParam)));
}

void LogButtonCentres(TRecordSink& sink, HWND toolbar, int index)
{
    const auto count = static_cast<int>(::SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int button = 0; button < count; ++button) {
        RECT bounds{};
        ::SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(button), reinterpret_cast<LPARAM>(&bounds));
        ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
        char line[80];
        std::snprintf(line, sizeof(line), "TOOLBAR %d BUTTON %d AT %ld,%ld", index, button,
                      static_cast<long>(bounds.left + (bounds.right - bounds.left) / 2),
                      static_cast<long>(bounds.top + (bounds.bottom - bounds.top) / 2));
        sink.WriteLine(line);
    }
}

LRESULT CALLBACK ControlsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        if (auto* sink = reinterpret_cast<TRecordSink*>(::GetWindowLongPtrA(window, GWLP_USERDATA)))
            LogCommand(*sink, wParam, lParam);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The controls of the hung window, built on its own thread.
bool BuildHungControls(const std::string& title, TWindowHandle& window)
{
    window.Reset(::CreateWindowExA(0, THungWindowThread::kHungWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, 700, 500,
                                   300, 200, nullptr, nullptr, Instance(), nullptr));
    const bool built = window && CreateControl(window.Get(), "Edit", "", WS_BORDER, 701, 50) &&
                       CreateControl(window.Get(), "Button", "Hung Box", BS_AUTOCHECKBOX, 702, 80) &&
                       CreateControl(window.Get(), "Button", "Hung Button", BS_PUSHBUTTON, 703, 110) &&
                       CreateToolbar(window.Get(), 704, CCS_TOP, kBottomToolbarButtons, 710);
    if (built) ::SendMessageA(::GetDlgItem(window.Get(), 702), BM_SETCHECK, BST_CHECKED, 0);
    return built;
}

class TControlsPart final : public TPeerFeature {
public:
    TControlsPart() = default;
    // The record sink goes before the parts: the window logs nothing while it is destroyed.
    ~TControlsPart() override
    {
        if (window_) ::SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, 0);
    }
    TControlsPart(const TControlsPart&) = delete;
    TControlsPart& operator=(const TControlsPart&) = delete;

    bool Takes(const std::string& option, bool& needsValue) const override
    {
        needsValue = true;
        return option == "--controls" || option == "--hung-controls";
    }
    bool Note(const std::string& option, const std::string& value) override
    {
        (option == "--controls" ? controlsTitle_ : hungTitle_) = value;
        return !value.empty();
    }
    bool Start(TPeerWindows& peer) override
    {
        if (!controlsTitle_.empty() && !CreateControlsWindow(peer.Sink)) return Fail("cannot create the controls window");
        if (hungTitle_.empty()) return true;
        hung_ = std::make_unique<THungWindowThread>(
            [title = hungTitle_](TWindowHandle& window) { return BuildHungControls(title, window); });
        return hung_->Start() || Fail("cannot create the hung window");
    }
    const char* Usage() const override
    {
        return "  --controls TITLE       a window of buttons, check boxes, edits, toolbars and a menu bar\n"
               "  --hung-controls TITLE  a window of controls whose thread stops answering messages\n";
    }

private:
    static bool Fail(const char* what)
    {
        std::fprintf(stderr, "testwin: %s\n", what);
        return false;
    }

    bool CreateControlsWindow(TRecordSink& sink)
    {
        InitCommonControlsOnce();
        RegisterPeerWindowClass(kControlsClass, ControlsWindowProc);
        RegisterPeerWindowClass(kEditPlusClass, ::DefWindowProcA);
        TMenuHandle menu(CreateMenuBar());
        if (!menu) return false;
        window_.Reset(::CreateWindowExA(0, kControlsClass, controlsTitle_.c_str(), WS_OVERLAPPEDWINDOW, 420, 60, 480,
                                        520, nullptr, menu.Get(), Instance(), nullptr));
        if (!window_) return false;
        menu.Release();  // the window's own now
        int top = 50;
        for (const TControlSpec& spec : kControls) {
            if (!CreateControl(window_.Get(), spec.ClassName, spec.Text, spec.Style, spec.Id, top)) return false;
            top += 30;
        }
        ::SendMessageA(::GetDlgItem(window_.Get(), kTwoStateId), BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessageA(::GetDlgItem(window_.Get(), kThreeStateId), BM_SETCHECK, BST_INDETERMINATE, 0);
        HWND upper = CreateToolbar(window_.Get(), kTopToolbarId, CCS_TOP, kTopToolbarButtons, 610);
        HWND lower = CreateToolbar(window_.Get(), kBottomToolbarId, CCS_BOTTOM, kBottomToolbarButtons, 620);
        if (!upper || !lower) return false;
        ::SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&sink));
        ::ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
        LogButtonCentres(sink, upper, 0);
        LogButtonCentres(sink, lower, 1);
        return true;
    }

    std::string controlsTitle_;
    std::string hungTitle_;
    TWindowHandle window_;
    std::unique_ptr<THungWindowThread> hung_;
};

} // namespace

std::unique_ptr<TPeerFeature> MakeControlsPart() { return std::make_unique<TControlsPart>(); }
