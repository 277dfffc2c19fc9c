// testwin: a peer program for tests: the windows, the key-recording edit control and the held clipboard that scripts act on.
//
// Options (any order): --window TITLE, --hidden TITLE, --minimized TITLE (top-level windows);
// --child TITLE, --hidden-child TITLE (a static control of the last top-level window named before);
// --grandchild TITLE (a static control inside the last child);
// --class NAME (the class of the next window, top-level or child; default "KolvexTestWindow");
// --edit (a focused multi-line edit control in the first top-level window, which comes to the front);
// --out FILE; --quit-after MS (default 60000); and the options of the optional parts (testwin_*.cpp).
// The edit writes one line per key or character message it receives:
//   KEYDOWN|KEYUP|SYSKEYDOWN|SYSKEYUP vk=0xVV scan=0xSS flags=0xFF   (flags: bits 24-31 of lParam)
//   CHAR|SYSCHAR code=0xCC
// "READY" goes to standard output once every window exists.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "tests/kit/testwin_feature.h"
#include "tests/kit/testwin_features.h"
#include "ui/handles.h"

namespace {

constexpr const char* kDefaultClass = "KolvexTestWindow";
constexpr const char* kControlClass = "KolvexTestWinControl";
// Only a net for a peer that an interrupted test left behind (its TTestPeer ends it otherwise): long enough
// for a whole suite that shares one peer on a loaded machine.
constexpr UINT kDefaultQuitAfterMs = 600000;
constexpr UINT_PTR kQuitTimer = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 3;

enum class TWindowKind { Visible, Hidden, Minimized, Child, HiddenChild, Grandchild };

struct TWindowSpec {
    TWindowKind Kind = TWindowKind::Visible;
    std::string Title;
    std::string ClassName;  // empty: the default (top-level) or a static control (child)
};

struct TPeerOptions {
    std::vector<TWindowSpec> Windows;
    bool Edit = false;
    std::vector<std::unique_ptr<TPeerFeature>> Features;
    std::string OutFile;
    UINT QuitAfterMs = kDefaultQuitAfterMs;
};

bool IsChildKind(TWindowKind kind)
{
    return kind == TWindowKind::Child || kind == TWindowKind::HiddenChild || kind == TWindowKind::Grandchild;
}

std::optional<TWindowKind> WindowOptionKind(const std::string& option)
{
    if (option == "--window") return TWindowKind::Visible;
    if (option == "--hidden") return TWindowKind::Hidden;
    if (option == "--minimized") return TWindowKind::Minimized;
    if (option == "--child") return TWindowKind::Child;
    if (option == "--hidden-child") return TWindowKind::HiddenChild;
    if (option == "--grandchild") return TWindowKind::Grandchild;
    return std::nullopt;
}

// A window after the one it goes into: a child after a top-level window, a grandchild after a child.
bool AddWindow(TPeerOptions& options, TWindowKind kind, const std::string& title, std::string& nextClass)
{
    if (IsChildKind(kind) && options.Windows.empty()) return false;
    if (kind == TWindowKind::Grandchild && !IsChildKind(options.Windows.back().Kind)) return false;
    options.Windows.push_back({kind, title, std::exchange(nextClass, std::string())});
    return true;
}

UINT Milliseconds(const std::string& text) { return static_cast<UINT>(std::strtoul(text.c_str(), nullptr, 10)); }

// Offers the option to the optional parts; false when none takes it or its value is bad.
bool NoteFeatureOption(TPeerOptions& options, int argc, char** argv, int& i)
{
    const std::string option = argv[i];
    for (const std::unique_ptr<TPeerFeature>& feature : options.Features) {
        bool needsValue = false;
        if (!feature->Takes(option, needsValue)) continue;
        if (needsValue && i + 1 >= argc) return false;
        return feature->Note(option, needsValue ? argv[++i] : std::string());
    }
    return false;
}

std::optional<TPeerOptions> ParseOptions(int argc, char** argv)
{
    TPeerOptions options;
    options.Features = MakePeerFeatures();
    std::string nextClass;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--edit") {
            options.Edit = true;
            continue;
        }
        const std::optional<TWindowKind> kind = WindowOptionKind(option);
        if (!kind && option != "--class" && option != "--out" && option != "--quit-after") {
            if (!NoteFeatureOption(options, argc, argv, i)) return std::nullopt;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (kind) {
            if (!AddWindow(options, *kind, value, nextClass)) return std::nullopt;
        } else if (option == "--class") {
            nextClass = value;
        } else if (option == "--out") {
            options.OutFile = value;
        } else {
            options.QuitAfterMs = Milliseconds(value);
        }
    }
    // The first window is always a top-level one.
    if (options.Edit && options.Windows.empty()) return std::nullopt;
    return options;
}

// The edit control's recording: the control's own window procedure is kept and called for every message.
struct TEditRecorder {
    TRecordSink* Sink = nullptr;
    WNDPROC Original = nullptr;
};

const char* KeyMessageName(UINT message)
{
    switch (message) {
    case WM_KEYDOWN: return "KEYDOWN";
    case WM_KEYUP: return "KEYUP";
    case WM_SYSKEYDOWN: return "SYSKEYDOWN";
    case WM_SYSKEYUP: return "SYSKEYUP";
    case WM_CHAR: return "CHAR";
    case WM_SYSCHAR: return "SYSCHAR";
    default: return nullptr;
    }
}

std::string KeyMessageLine(UINT message, WPARAM wParam, LPARAM lParam)
{
    char line[96];
    const auto bits = static_cast<unsigned long>(lParam);
    if (message == WM_CHAR || message == WM_SYSCHAR)
        std::snprintf(line, sizeof(line), "%s code=0x%02lX", KeyMessageName(message), static_cast<unsigned long>(wParam));
    else
        std::snprintf(line, sizeof(line), "%s vk=0x%02lX scan=0x%02lX flags=0x%02lX", KeyMessageName(message),
                      static_cast<unsigned long>(wParam), (bits >> 16) & 0xFFul, (bits >> 24) & 0xFFul);
    return line;
}

LRESULT CALLBACK RecordingEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* recorder = reinterpret_cast<TEditRecorder*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!recorder) return ::DefWindowProcA(window, message, wParam, lParam);
    if (KeyMessageName(message)) recorder->Sink->WriteLine(KeyMessageLine(message, wParam, lParam));
    return ::CallWindowProcA(recorder->Original, window, message, wParam, lParam);
}

// Every window of ours that is no control: closing one ends the program; the control window's timers end it too.
LRESULT CALLBACK PeerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: ::PostQuitMessage(0); return 0;
    case WM_TIMER:
        if (wParam == kQuitTimer) ::PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // The edit control fills the client area of its window.
        if (HWND edit = ::FindWindowExA(window, nullptr, "EDIT", nullptr))
            ::MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

void RegisterPeerWindowClass(const char* name, WNDPROC procedure)
{
    WNDCLASSA windowClass{};
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), name, &windowClass)) return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = name;
    ::RegisterClassA(&windowClass);
}

namespace {

class TPeer {
public:
    explicit TPeer(const TPeerOptions& options) : options_(options), sink_(options.OutFile) {}
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    bool Start()
    {
        if (!sink_.Usable(options_.OutFile)) return Fail("cannot open the out file");
        RegisterPeerWindowClass(kControlClass, PeerWindowProc);
        control_.Reset(::CreateWindowExA(0, kControlClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr));
        if (!control_) return Fail("cannot create the control window");
        ::SetTimer(control_.Get(), kQuitTimer, options_.QuitAfterMs, nullptr);
        for (const TWindowSpec& spec : options_.Windows)
            if (!CreatePeerWindow(spec)) return Fail("cannot create the window " + spec.Title);
        if (options_.Edit && !CreateEdit()) return Fail("cannot create the edit control");
        TPeerWindows peer{sink_, topLevelHandles_};
        for (const std::unique_ptr<TPeerFeature>& feature : options_.Features)
            if (!feature->Start(peer)) return false;
        TakeTheDisplaysEvents();
        std::fputs("READY\n", stdout);
        std::fflush(stdout);
        return true;
    }

private:
    // Handles what the display has said of the new windows before the test sends its first input. A
    // window mapped under the pointer gets the pointer's crossing and focus events, and with them the
    // display's keymap, which Wine takes as the truth of which Shift, Control, Alt and Windows keys are
    // down: taken after the test has put such keys down by SendInput, it would let them all up again
    // without a key message. The cursor's position is asked of the display only when it has not moved
    // for 100 ms; that question is a round trip, after which every event the windows caused is here to
    // be handled by the message pump.
    static void TakeTheDisplaysEvents()
    {
        ::Sleep(150);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        MSG message{};
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }

    bool Fail(const std::string& what)
    {
        std::fprintf(stderr, "testwin: %s\n", what.c_str());
        return false;
    }

    bool CreatePeerWindow(const TWindowSpec& spec)
    {
        const std::string className = spec.ClassName.empty() && !IsChildKind(spec.Kind) ? kDefaultClass : spec.ClassName;
        if (!className.empty()) RegisterPeerWindowClass(className.c_str(), PeerWindowProc);
        if (IsChildKind(spec.Kind)) return CreateChild(spec, className);
        const int offset = 40 + 30 * static_cast<int>(topLevel_.size() % 10);
        HWND window = ::CreateWindowExA(0, className.c_str(), spec.Title.c_str(), WS_OVERLAPPEDWINDOW, offset, offset,
                                        360, 240, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (!window) return false;
        topLevel_.emplace_back(window);
        topLevelHandles_.push_back(window);
        if (spec.Kind == TWindowKind::Visible) ::ShowWindow(window, SW_SHOWNOACTIVATE);
        if (spec.Kind == TWindowKind::Minimized) ::ShowWindow(window, SW_SHOWMINNOACTIVE);
        return true;
    }

    bool CreateChild(const TWindowSpec& spec, const std::string& className)
    {
        const bool grandchild = spec.Kind == TWindowKind::Grandchild;
        const DWORD visible = spec.Kind == TWindowKind::HiddenChild ? 0 : WS_VISIBLE;
        const int top = grandchild ? 0 : 10 + 24 * childCount_++;
        HWND parent = grandchild ? lastChild_ : topLevel_.back().Get();
        HWND child = ::CreateWindowExA(0, className.empty() ? "STATIC" : className.c_str(), spec.Title.c_str(),
                                       WS_CHILD | visible, grandchild ? 150 : 10, top, grandchild ? 140 : 300, 20,
                                       parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (!grandchild) lastChild_ = child;
        return child != nullptr;
    }

    bool CreateEdit()
    {
        HWND owner = topLevel_.front().Get();
        RECT client{};
        ::GetClientRect(owner, &client);
        HWND edit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                      0, 0, client.right, client.bottom, owner, nullptr, ::GetModuleHandleA(nullptr),
                                      nullptr);
        if (!edit) return false;
        editRecorder_.Sink = &sink_;
        editRecorder_.Original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(edit, GWLP_WNDPROC));
        ::SetWindowLongPtrA(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&editRecorder_));
        ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingEditProc));
        ::ShowWindow(owner, ::IsIconic(owner) ? SW_RESTORE : SW_SHOW);
        ::SetForegroundWindow(owner);
        ::SetFocus(edit);
        return true;
    }

    // Declared before the windows, so the edit's recorder outlives the control that calls it.
    const TPeerOptions& options_;
    TRecordSink sink_;
    TEditRecorder editRecorder_;
    TWindowHandle control_;
    std::vector<TWindowHandle> topLevel_;
    std::vector<HWND> topLevelHandles_;
    HWND lastChild_ = nullptr;
    int childCount_ = 0;
};

int RunMessageLoop()
{
    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<TPeerOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs("usage: testwin [--class NAME] [--window|--hidden|--minimized TITLE]...\n"
                   "               [--child|--hidden-child|--grandchild TITLE]... [--edit]\n"
                   "               [--out FILE] [--quit-after MS]\n"
                   "(a child and --edit need a top-level window before them, a grandchild a child)\n",
                   stderr);
        for (const std::unique_ptr<TPeerFeature>& feature : MakePeerFeatures()) std::fputs(feature->Usage(), stderr);
        return kExitUsage;
    }
    TPeer peer(*options);
    if (!peer.Start()) return kExitFailure;
    return RunMessageLoop();
}
