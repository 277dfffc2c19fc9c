// The screen text commands on Windows: the capture library's four functions called around one buffer, the text at a point, in a rectangle and in a window, and the wait for a text on the screen.
#include "commands/screen_text_commands.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <windows.h>

#include "commands/command_pattern.h"
#include "commands/window_lookup.h"
#include "desktop/ansi_text.h"
#include "desktop/desktop_services.h"
#include "desktop/window_search.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace screen_text_commands {

namespace {

// The library's functions: the standard calling convention and 32-bit numbers; the buffer and the
// number's address are pointers of the build's size. A Boolean answer is its low byte.
using TEnableCapture = void(WINAPI*)(int32_t on);
using TPointWindow = int32_t(WINAPI*)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, WCHAR* buffer, int32_t bytes,
                                      int32_t* number);
using TPointWord = uint32_t(WINAPI*)(int32_t window);
using TRectWord = uint32_t(WINAPI*)(int32_t zero, int32_t x1, int32_t y1, int32_t x2, int32_t y2, WCHAR* buffer,
                                    int32_t bytes);

// The variable the wait writes the screen's text into.
constexpr const char* kScreenTextVariable = "res";

struct TCaptureFunctions {
    TEnableCapture EnableCapture = nullptr;
    TPointWindow RealWindow = nullptr;
    TPointWord Word = nullptr;
    TRectWord RectWord = nullptr;
};

template <typename Function>
Function ExportOf(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(library, name)));
}

// The library's four functions, looked up by name afresh; none when any of them is missing.
std::optional<TCaptureFunctions> CaptureFunctionsOf(HMODULE library)
{
    TCaptureFunctions functions;
    functions.EnableCapture = ExportOf<TEnableCapture>(library, "GetWordEnableCap");
    functions.RealWindow = ExportOf<TPointWindow>(library, "GetRealWindow");
    functions.Word = ExportOf<TPointWord>(library, "GetWord");
    functions.RectWord = ExportOf<TRectWord>(library, "GetRectWord");
    if (!functions.EnableCapture || !functions.RealWindow || !functions.Word || !functions.RectWord) return std::nullopt;
    return functions;
}

// The library start-up loaded; null, after the box (unless IGNOREERRORS), when there is none.
HMODULE CaptureLibrary(TRunContext& ctx)
{
    HMODULE library = DesktopOf(ctx).TextCaptureLibrary();
    if (!library) ReportCommandError(ctx, kNoLibraryMessage, TMsgDlgType::mtInformation, TMsgDlgButtons::Ok);
    return library;
}

// What one command captures with: none without a library (reported) or with a function missing.
std::optional<TCaptureFunctions> OpenCapture(TRunContext& ctx)
{
    HMODULE library = CaptureLibrary(ctx);
    if (!library) return std::nullopt;
    return CaptureFunctionsOf(library);
}

bool SaysTrue(uint32_t answer) { return (answer & 0xFF) != 0; }

// The buffer the library writes into, zeroed first: a library that writes nothing leaves no text.
class TTextBuffer {
public:
    TTextBuffer() : units_(kTextBufferBytes / sizeof(WCHAR), L'\0') {}

    WCHAR* Data() { return units_.data(); }
    static int32_t Bytes() { return static_cast<int32_t>(kTextBufferBytes); }
    // The text up to the first NUL inside the buffer, or the whole buffer when the library wrote no
    // NUL, in the ANSI code page.
    std::string Text() const
    {
        const auto end = std::find(units_.begin(), units_.end(), L'\0');
        return AnsiFromWide(units_.data(), static_cast<size_t>(end - units_.begin()));
    }

private:
    std::vector<WCHAR> units_;
};

// The library's capture switched on for as long as one capture lasts.
class TCaptureSwitch {
public:
    explicit TCaptureSwitch(TEnableCapture enable) : enable_(enable) { enable_(1); }
    ~TCaptureSwitch() { enable_(0); }
    TCaptureSwitch(const TCaptureSwitch&) = delete;
    TCaptureSwitch& operator=(const TCaptureSwitch&) = delete;

private:
    TEnableCapture enable_;
};

struct TPointText {
    std::string Text;
    int32_t Number = 0;
};

TPointText CaptureAtPoint(const TCaptureFunctions& library, int32_t x, int32_t y)
{
    TTextBuffer buffer;
    const TCaptureSwitch capturing(library.EnableCapture);
    TPointText found;
    const int32_t window = library.RealWindow(x, y, x, y, buffer.Data(), buffer.Bytes(), &found.Number);
    if (SaysTrue(library.Word(window))) found.Text = buffer.Text();
    return found;
}

std::string CaptureInRect(const TCaptureFunctions& library, const RECT& bounds)
{
    TTextBuffer buffer;
    const TCaptureSwitch capturing(library.EnableCapture);
    const uint32_t answer =
        library.RectWord(0, bounds.left, bounds.top, bounds.right, bounds.bottom, buffer.Data(), buffer.Bytes());
    return SaysTrue(answer) ? buffer.Text() : std::string();
}

int32_t Coordinate(TRunContext& ctx, const std::string& piece) { return StrToIntOrZero(ctx.Resolve(piece)); }

RECT PrimaryScreen() { return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

bool ScreenShows(const std::string& screen, const std::string& text)
{
    return !text.empty() && screen.find(text) != std::string::npos;
}

// Gives the front back to the window that had it when this was made.
class TForegroundReturn {
public:
    TForegroundReturn() : previous_(::GetForegroundWindow()) {}
    ~TForegroundReturn() { ForceForeground(reinterpret_cast<intptr_t>(previous_)); }
    TForegroundReturn(const TForegroundReturn&) = delete;
    TForegroundReturn& operator=(const TForegroundReturn&) = delete;

private:
    HWND previous_;
};

} // namespace

void GetTextAtPoint(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::optional<TCaptureFunctions> library = OpenCapture(ctx);
    if (!library) return;
    const std::vector<std::string> pieces = SplitArguments(argument, 4);
    const TPointText found = CaptureAtPoint(*library, Coordinate(ctx, pieces[0]), Coordinate(ctx, pieces[1]));
    SetResult(ctx, pieces[3], IntToStr(found.Number));
    SetResult(ctx, pieces[2], found.Text);
}

void GetTextInRect(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::optional<TCaptureFunctions> library = OpenCapture(ctx);
    if (!library) return;
    const std::vector<std::string> pieces = SplitArguments(argument, 5);
    const RECT bounds{Coordinate(ctx, pieces[0]), Coordinate(ctx, pieces[1]), Coordinate(ctx, pieces[2]),
                      Coordinate(ctx, pieces[3])};
    SetResult(ctx, pieces[4], CaptureInRect(*library, bounds));
}

void GetWindowTextEx(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::optional<HWND> window = control_commands::LookUpWindow(ctx, ctx.Resolve(cut.Piece));
    if (!window) return;
    const TForegroundReturn front;
    ForceForeground(reinterpret_cast<intptr_t>(*window));
    RECT bounds{};
    if (!::GetWindowRect(*window, &bounds)) return;
    const std::optional<TCaptureFunctions> library = OpenCapture(ctx);
    if (!library) return;
    SetResult(ctx, cut.Rest, CaptureInRect(*library, bounds));
}

void WaitScreenText(TRunContext& ctx, const std::string& argument, int32_t)
{
    const std::string text = ctx.Resolve(argument);
    // Without a library the wait never sees a text: that is reported once, and the wait runs to its
    // time-out (or a stop) as any wait for a text that does not come, so that WST_RESULT tells.
    HMODULE library = CaptureLibrary(ctx);
    const double seconds = TimeoutSeconds(ctx, ReadSetting(ctx, "WST_TIMEOUT"));
    WaitWithTimeout(ctx, "WST_RESULT", seconds, [&ctx, &text, library] {
        if (!library) return false;
        const std::optional<TCaptureFunctions> functions = CaptureFunctionsOf(library);
        if (!functions) return false;
        const std::string screen = CaptureInRect(*functions, PrimaryScreen());
        SetResult(ctx, kScreenTextVariable, screen);
        return ScreenShows(screen, text);
    });
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("GTA", GetTextAtPoint);
    dispatcher.Bind("GTI", GetTextInRect);
    dispatcher.Bind("GWE", GetWindowTextEx);
    dispatcher.Bind("WST", WaitScreenText);
}

} // namespace screen_text_commands
