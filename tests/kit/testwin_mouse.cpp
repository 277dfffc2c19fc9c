// testwin's mouse windows: button messages logged with client and screen coordinates, a caret at a known point, and a cursor that changes after a delay.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <windowsx.h>

#include "tests/kit/testwin_features.h"
#include "ui/handles.h"

namespace {

// Opens windows that report mouse button messages to a record sink and that can show a caret or
// swap their cursor after a delay. The option reader collects one spec per window, and later
// options amend the newest spec. Start turns each spec into a window with a state on the heap; the
// state's address travels through the creation parameters into the window's user data, where the
// window procedures find it. From then on messages drive the work: focus changes make and destroy
// the caret, and the first cursor query over the client area starts the timer.
constexpr const char* kMouseClass = "KolvexTestWinMouse";
constexpr const char* kCaretChildClass = "KolvexTestWinCaretChild";
constexpr const char* kCaretChildText = "caret child";
// Timer ids are separate for each window, so the mouse windows can share this one.
constexpr UINT_PTR kCursorTimer = 1;
// Where the mouse windows go (each next one further down and right), and their size.
constexpr int kFirstLeft = 420;
constexpr int kFirstTop = 260;
constexpr int kCascade = 30;
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// The child that holds the caret, in the client area of its window.
constexpr RECT kCaretChildBounds{60, 50, 260, 150};
constexpr int kCaretWidth = 2;
constexpr int kCaretHeight = 16;

struct TMouseWindowSpec {
    std::string Title;
    // In client coordinates of the window, or of the child when CaretInChild is set. The child's
    // procedure reads it unchecked, so a child needs a spec that has a point.
    std::optional<POINT> Caret;
    bool CaretInChild = false;
    std::optional<UINT> CursorChangeMs;
};

// One window's options and what happened to it; windows reach it through their user data.
struct TMouseWindowState {
    TMouseWindowSpec Spec;
    // Not owned; it has to outlive the windows that log to it.
    TRecordSink* Sink = nullptr;
    // Destroyed by the system together with its parent, so no handle owns it. The parent is shown
    // after this is filled in, because SetFocus with null would take the keyboard focus away.
    HWND Child = nullptr;
    bool PointerSeen = false;
    bool CursorChanged = false;
};

// Also serves as the test for which messages are logged: null means the message is not one of
// these nine.
const char* ButtonMessageName(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: return "LBUTTONDOWN";
    case WM_LBUTTONUP: return "LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "RBUTTONDOWN";
    case WM_RBUTTONUP: return "RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "RBUTTONDBLCLK";
    case WM_MBUTTONDOWN: return "MBUTTONDOWN";
    case WM_MBUTTONUP: return "MBUTTONUP";
    case WM_MBUTTONDBLCLK: return "MBUTTONDBLCLK";
    default: return nullptr;
    }
}

// "LBUTTONDOWN x=.. y=.. sx=.. sy=.. keys=0x...."
std::string ButtonLine(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign: a low word of 0xFFFB reads as -5, not 65531.
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Copied first, because ClientToScreen overwrites its argument in place.
    const POINT client = screen;
    ::ClientToScreen(window, &screen);
    char line[128];
    // A left press at client 10,20, in a window whose client area starts at 428,291, gives
    // "LBUTTONDOWN x=10 y=20 sx=438 sy=311 keys=0x0001". The longest possible line is well under
    // 128 characters.
    std::snprintf(line, sizeof(line), "%s x=%ld y=%ld sx=%ld sy=%ld keys=0x%04lX", ButtonMessageName(message),
                  static_cast<long>(client.x), static_cast<long>(client.y), static_cast<long>(screen.x),
                  static_cast<long>(screen.y), static_cast<unsigned long>(wParam & 0xFFFF));
    return line;
}

// Null until WM_NCCREATE has been handled. An overlapped window gets WM_GETMINMAXINFO before that,
// so callers must check.
TMouseWindowState* StateOf(HWND window)
{
    return reinterpret_cast<TMouseWindowState*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Keeps the state given at creation in the window's user data.
void KeepCreationState(HWND window, LPARAM lParam)
{
    // lParam points to a CREATESTRUCT only in the creation messages, so call this for WM_NCCREATE
    // and not for others.
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
}

// A message queue has a single caret, so it is made on gaining the focus and destroyed on losing
// it. A new caret starts hidden, hence the ShowCaret.
void ShowCaretAt(HWND window, POINT point)
{
    ::CreateCaret(window, nullptr, kCaretWidth, kCaretHeight);
    ::SetCaretPos(point.x, point.y);
    ::ShowCaret(window);
}

// A system cursor loaded with a null instance is shared and must not be destroyed.
HCURSOR SharedCursor(LPCSTR name) { return ::LoadCursorA(nullptr, name); }

bool PointerOver(HWND window)
{
    POINT pointer{};
    if (!::GetCursorPos(&pointer)) return false;
    HWND under = ::WindowFromPoint(pointer);
    // WindowFromPoint can return the caret child, which counts as part of the window. Another
    // window lying on top makes the answer false.
    return under == window || ::IsChild(window, under);
}

// The arrow until the delay after the pointer first came over the window has passed, the cross after.
bool AnswerSetCursor(HWND window, TMouseWindowState& state, LPARAM lParam)
{
    // Returning false leaves the borders and windows without the option to the default handling.
    // The caret child's default procedure offers its WM_SETCURSOR to the parent first, so the
    // pointer over the child counts too.
    if (!state.Spec.CursorChangeMs || LOWORD(lParam) != HTCLIENT) return false;
    // WM_SETCURSOR comes with each mouse move; setting the timer again every time would keep
    // pushing the change back.
    if (!state.PointerSeen) {
        state.PointerSeen = true;
        ::SetTimer(window, kCursorTimer, *state.Spec.CursorChangeMs, nullptr);
    }
    ::SetCursor(SharedCursor(state.CursorChanged ? reinterpret_cast<LPCSTR>(IDC_CROSS) : reinterpret_cast<LPCSTR>(IDC_ARROW)));
    // Tells the caller to skip DefWindowProc, which would put the class cursor back.
    return true;
}

// Runs once, as the timer would otherwise repeat. The flag makes later WM_SETCURSOR answers give
// the cross.
void ChangeCursor(HWND window, TMouseWindowState& state)
{
    ::KillTimer(window, kCursorTimer);
    state.CursorChanged = true;
    state.Sink->WriteLine("CURSOR CHANGED");
    // A pointer at rest causes no WM_SETCURSOR, so the cross is set directly here, but not while
    // the pointer is over some other window.
    if (PointerOver(window)) ::SetCursor(SharedCursor(reinterpret_cast<LPCSTR>(IDC_CROSS)));
}

// Shares its parent's state and handles nothing but the caret. Clicks on the child go to the
// default procedure and are not logged.
LRESULT CALLBACK CaretChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) KeepCreationState(window, lParam);
    TMouseWindowState* state = StateOf(window);
    if (!state) return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS: ShowCaretAt(window, *state->Spec.Caret); return 0;
    case WM_KILLFOCUS: ::DestroyCaret(); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK MouseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message still goes on to DefWindowProc below, whose TRUE lets the creation continue.
    if (message == WM_NCCREATE) KeepCreationState(window, lParam);
    TMouseWindowState* state = StateOf(window);
    if (!state) return ::DefWindowProcA(window, message, wParam, lParam);
    if (ButtonMessageName(message)) {
        state->Sink->WriteLine(ButtonLine(window, message, wParam, lParam));
        // The default handling is skipped, so a right button release produces no WM_CONTEXTMENU.
        return 0;
    }
    switch (message) {
    case WM_SETFOCUS:
        // Passing the focus on sends this window WM_KILLFOCUS at once; the caret then belongs to
        // the child, which destroys it itself.
        if (state->Spec.CaretInChild) ::SetFocus(state->Child);
        else if (state->Spec.Caret) ShowCaretAt(window, *state->Spec.Caret);
        return 0;
    case WM_KILLFOCUS:
        if (!state->Spec.CaretInChild && state->Spec.Caret) ::DestroyCaret();
        return 0;
    case WM_SETCURSOR:
        if (AnswerSetCursor(window, *state, lParam)) return TRUE;
        break;
    case WM_TIMER:
        if (wParam == kCursorTimer) ChangeCursor(window, *state);
        return 0;
    // Closing any mouse window ends the thread's message loop; the window itself stays until its
    // handle in windows_ is released.
    case WM_CLOSE: ::PostQuitMessage(0); return 0;
    default: break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void RegisterMouseClass()
{
    WNDCLASSA windowClass{};
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), kMouseClass, &windowClass)) return;
    // Without this style the second press of a double click would arrive as another plain button
    // down.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MouseWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = SharedCursor(reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A class brush given as a system colour is its index plus one, so that index 0 differs from
    // no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = kMouseClass;
    ::RegisterClassA(&windowClass);
}

// "X,Y" as a point.
std::optional<POINT> ReadPoint(const std::string& text)
{
    char* end = nullptr;
    const long x = std::strtol(text.c_str(), &end, 10);
    // No digits before the comma, or no comma right after them, is refused. "12,34" gives the
    // point 12,34, while "12", ",34" and "12,34x" give nothing.
    if (end == text.c_str() || *end != ',') return std::nullopt;
    const char* yText = end + 1;
    const long y = std::strtol(yText, &end, 10);
    if (end == yText || *end != '\0') return std::nullopt;
    return POINT{x, y};
}

class TMouseWindows final : public TPeerFeature {
public:
    bool Takes(const std::string& option, bool& needsValue) const override
    {
        needsValue = true;
        return option == "--mouse-window" || option == "--caret" || option == "--child-caret" ||
               option == "--cursor-change-after";
    }

    bool Note(const std::string& option, const std::string& value) override
    {
        if (option == "--mouse-window") {
            specs_.push_back({value, std::nullopt, false, std::nullopt});
            return true;
        }
        // The other options belong to the mouse window named last.
        if (specs_.empty()) return false;
        TMouseWindowSpec& spec = specs_.back();
        if (option == "--cursor-change-after") {
            spec.CursorChangeMs = static_cast<UINT>(std::strtoul(value.c_str(), nullptr, 10));
            return true;
        }
        // Both caret options write both fields, so the later one replaces the earlier for the same
        // window.
        spec.Caret = ReadPoint(value);
        spec.CaretInChild = option == "--child-caret";
        return spec.Caret.has_value();
    }

    bool Start(TPeerWindows& peer) override
    {
        if (specs_.empty()) return true;
        RegisterMouseClass();
        RegisterPeerWindowClass(kCaretChildClass, CaretChildProc);
        for (const TMouseWindowSpec& spec : specs_)
            if (!CreateMouseWindow(spec, peer.Sink)) {
                std::fprintf(stderr, "testwin: cannot create the mouse window %s\n", spec.Title.c_str());
                return false;
            }
        // Exists because specs_ is not empty and each creation above succeeded. The first window
        // is raised last, over the ones opened after it.
        HWND first = windows_.front().Get();
        ::ShowWindow(first, SW_SHOW);
        ::SetForegroundWindow(first);
        return true;
    }

    const char* Usage() const override
    {
        return "  --mouse-window TITLE  a window (double clicks on) that logs its button messages:\n"
               "                        LBUTTONDOWN x=.. y=.. sx=.. sy=.. keys=0x.... (client, screen, MK_ flags)\n"
               "                        and the same for the ups, double clicks, right and middle; the first comes to the front\n"
               "  --caret X,Y           the last mouse window shows a caret at this client point while it has the focus\n"
               "  --child-caret X,Y     the caret is at this point of a child (\"caret child\") that takes the focus\n"
               "  --cursor-change-after MS  the last mouse window's cursor is the arrow until MS after the pointer\n"
               "                        first came over it, then the cross (logs CURSOR CHANGED)\n";
    }

private:
    bool CreateMouseWindow(const TMouseWindowSpec& spec, TRecordSink& sink)
    {
        // The state is kept before its window exists, so the window never outlives it.
        states_.push_back(std::make_unique<TMouseWindowState>());
        // The state stays at this address when states_ grows, since the vector holds pointers. It
        // is filled before CreateWindowExA, which already runs the window procedure.
        TMouseWindowState* state = states_.back().get();
        state->Spec = spec;
        state->Sink = &sink;
        // The third window has two before it, so its offset is 60 and it opens at 480,320.
        const int offset = kCascade * static_cast<int>(windows_.size());
        HWND window = ::CreateWindowExA(0, kMouseClass, spec.Title.c_str(), WS_OVERLAPPEDWINDOW,
                                        kFirstLeft + offset, kFirstTop + offset, kWidth, kHeight, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), state);
        if (!window) return false;
        // Owned before the child is made, so a failed child does not leave the window without an
        // owner.
        windows_.emplace_back(window);
        if (spec.CaretInChild) {
            const RECT& box = kCaretChildBounds;
            state->Child = ::CreateWindowExA(0, kCaretChildClass, kCaretChildText, WS_CHILD | WS_VISIBLE, box.left,
                                             box.top, box.right - box.left, box.bottom - box.top, window, nullptr,
                                             ::GetModuleHandleA(nullptr), state);
            if (!state->Child) return false;
        }
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
        return true;
    }

    std::vector<TMouseWindowSpec> specs_;
    // Declared before the windows, so that every window goes before the state it reads.
    std::vector<std::unique_ptr<TMouseWindowState>> states_;
    std::vector<TWindowHandle> windows_;
};

} // namespace

std::unique_ptr<TPeerFeature> MakeMouseWindows() { return std::make_unique<TMouseWindows>(); }
