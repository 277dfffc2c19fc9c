// testwin: a peer program for tests: the windows, the key-recording edit control and the held clipboard that scripts act on.
//
// Options (any order): --window TITLE, --hidden TITLE, --minimized TITLE (top-level windows);
// --child TITLE, --hidden-child TITLE (a static control of the last top-level window named before);
// --grandchild TITLE (a static control inside the last child);
// --class NAME (the class of the next window, top-level or child; default "KolvexTestWindow");
// --edit (a focused multi-line edit control in the first top-level window, which comes to the front);
// --hold-clipboard MS; --out FILE; --quit-after MS (default 60000).
// The edit writes one line per key or character message it receives:
//   KEYDOWN|KEYUP|SYSKEYDOWN|SYSKEYUP vk=0xVV scan=0xSS flags=0xFF   (flags: bits 24-31 of lParam)
//   CHAR|SYSCHAR code=0xCC
// "READY" goes to standard output once every window exists.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "ui/handles.h"

namespace {

constexpr const char* kDefaultClass = "KolvexTestWindow";
constexpr const char* kControlClass = "KolvexTestWinControl";
constexpr UINT kDefaultQuitAfterMs = 60000;
constexpr UINT_PTR kQuitTimer = 1;
constexpr UINT_PTR kClipboardTimer = 2;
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
    std::optional<UINT> HoldClipboardMs;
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

std::optional<TPeerOptions> ParseOptions(int argc, char** argv)
{
    TPeerOptions options;
    std::string nextClass;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--edit") {
            options.Edit = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (const std::optional<TWindowKind> kind = WindowOptionKind(option)) {
            if (!AddWindow(options, *kind, value, nextClass)) return std::nullopt;
        } else if (option == "--class") {
            nextClass = value;
        } else if (option == "--hold-clipboard") {
            options.HoldClipboardMs = Milliseconds(value);
        } else if (option == "--out") {
            options.OutFile = value;
        } else if (option == "--quit-after") {
            options.QuitAfterMs = Milliseconds(value);
        } else {
            return std::nullopt;
        }
    }
    // The first window is always a top-level one.
    if (options.Edit && options.Windows.empty()) return std::nullopt;
    return options;
}

// Where the lines go: the --out file (appended, flushed after every line) or standard output.
class TRecordSink {
public:
    explicit TRecordSink(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "ab")) {}
    ~TRecordSink()
    {
        if (file_) std::fclose(file_);
    }
    TRecordSink(const TRecordSink&) = delete;
    TRecordSink& operator=(const TRecordSink&) = delete;

    bool Usable(const std::string& path) const { return path.empty() || file_ != nullptr; }
    void WriteLine(const std::string& line)
    {
        FILE* stream = file_ ? file_ : stdout;
        std::fputs((line + "\n").c_str(), stream);
        std::fflush(stream);
    }

private:
    FILE* file_;
};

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
        if (wParam == kClipboardTimer) {
            ::KillTimer(window, kClipboardTimer);
            ::CloseClipboard();
        }
        return 0;
    case WM_SIZE:
        // The edit control fills the client area of its window.
        if (HWND edit = ::FindWindowExA(window, nullptr, "EDIT", nullptr))
            ::MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterPeerClass(const std::string& name, std::set<std::string>& registered)
{
    if (!registered.insert(name).second) return;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PeerWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = name.c_str();
    ::RegisterClassA(&windowClass);
}

class TPeer {
public:
    explicit TPeer(const TPeerOptions& options) : options_(options), sink_(options.OutFile) {}
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    bool Start()
    {
        if (!sink_.Usable(options_.OutFile)) return Fail("cannot open the out file");
        RegisterPeerClass(kControlClass, registered_);
        control_.Reset(::CreateWindowExA(0, kControlClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr));
        if (!control_) return Fail("cannot create the control window");
        ::SetTimer(control_.Get(), kQuitTimer, options_.QuitAfterMs, nullptr);
        for (const TWindowSpec& spec : options_.Windows)
            if (!CreatePeerWindow(spec)) return Fail("cannot create the window " + spec.Title);
        if (options_.Edit && !CreateEdit()) return Fail("cannot create the edit control");
        if (options_.HoldClipboardMs && !HoldClipboard(*options_.HoldClipboardMs)) return Fail("cannot open the clipboard");
        std::fputs("READY\n", stdout);
        std::fflush(stdout);
        return true;
    }

private:
    bool Fail(const std::string& what)
    {
        std::fprintf(stderr, "testwin: %s\n", what.c_str());
        return false;
    }

    bool CreatePeerWindow(const TWindowSpec& spec)
    {
        const std::string className = spec.ClassName.empty() && !IsChildKind(spec.Kind) ? kDefaultClass : spec.ClassName;
        if (!className.empty()) RegisterPeerClass(className, registered_);
        if (IsChildKind(spec.Kind)) return CreateChild(spec, className);
        const int offset = 40 + 30 * static_cast<int>(topLevel_.size() % 10);
        HWND window = ::CreateWindowExA(0, className.c_str(), spec.Title.c_str(), WS_OVERLAPPEDWINDOW, offset, offset,
                                        360, 240, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        if (!window) return false;
        topLevel_.emplace_back(window);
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

    bool HoldClipboard(UINT milliseconds)
    {
        // Another program may hold it for a moment.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (::OpenClipboard(control_.Get())) {
                ::SetTimer(control_.Get(), kClipboardTimer, milliseconds, nullptr);
                return true;
            }
            ::Sleep(20);
        }
        return false;
    }

    // Declared before the windows, so the edit's recorder outlives the control that calls it.
    const TPeerOptions& options_;
    TRecordSink sink_;
    TEditRecorder editRecorder_;
    std::set<std::string> registered_;
    TWindowHandle control_;
    std::vector<TWindowHandle> topLevel_;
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
                   "               [--child|--hidden-child|--grandchild TITLE]... [--edit] [--hold-clipboard MS]\n"
                   "               [--out FILE] [--quit-after MS]\n"
                   "(a child and --edit need a top-level window before them, a grandchild a child)\n",
                   stderr);
        return kExitUsage;
    }
    TPeer peer(*options);
    if (!peer.Start()) return kExitFailure;
    return RunMessageLoop();
}
