// testwin's colour window: blocks of known colours and a pattern to search for, one block repainted in a new colour when a trigger file appears.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/kit/testwin_colors.h"
#include "tests/kit/testwin_features.h"
#include "ui/handles.h"

namespace {

using namespace testwin_colors;

// Shows a topmost popup whose pixels are known in advance and changes one block of it on request.
// Note gathers the options into a heap-held state, and Start hands its address to CreateWindowExA,
// from which the window procedure reaches it through GWLP_USERDATA. From then on two window timers
// drive the change: PollTrigger turns the trigger file into a pending colour and starts the delay,
// and ChangeBlock repaints and logs once that has run out.
constexpr const char* kColorsClass = "KolvexTestWinColors";
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kChangeTimer = 2;
constexpr UINT kPollMs = 10;

struct TColorsState {
    std::string TriggerFile;
    UINT DelayMs = kDefaultDelayMs;
    uint32_t Blocks[kBlockCount] = {};
    uint32_t Pending = 0;
    TRecordSink* Sink = nullptr;
};

// A colour value and a COLORREF both keep red in the low byte, then green, then blue, so the cast
// needs no channel swap.
COLORREF Reference(uint32_t value) { return static_cast<COLORREF>(value); }

TColorsState* StateOf(HWND window)
{
    return reinterpret_cast<TColorsState*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

void FillArea(HDC dc, int left, int top, int width, int height, uint32_t colour)
{
    const TBrushHandle brush(::CreateSolidBrush(Reference(colour)));
    const RECT area{left, top, left + width, top + height};
    ::FillRect(dc, &area, brush.Get());
}

void PaintPattern(HDC dc)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // At x = 0, y = 0 the value is 0x5A2803 (red 3, green 40, blue 90) and the pixel
            // pushed is 0x03285A.
            const uint32_t value = PatternColour(x, y);
            // A DIB pixel holds blue in its low byte.
            pixels.push_back((value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF));
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kPatternSize;
    // A negative height makes the rows run top-down, matching the order of the loop above; a
    // positive one would turn the pattern upside down.
    info.bmiHeader.biHeight = -kPatternSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, kPatternLeft, kPatternTop, kPatternSize, kPatternSize, 0, 0, 0, kPatternSize,
                        pixels.data(), &info, DIB_RGB_COLORS);
}

void Paint(HWND window, const TColorsState& state)
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(window, &paint);
    // The background covers the whole 200 by 88 client area and must come first, as the blocks and
    // the pattern are drawn over it.
    FillArea(dc, 0, 0, kWindowWidth, kWindowHeight, kBackground);
    for (int i = 0; i < kBlockCount; ++i) FillArea(dc, i * kBlockSize, 0, kBlockSize, kBlockSize, state.Blocks[i]);
    PaintPattern(dc);
    ::EndPaint(window, &paint);
}

// A trigger file that has appeared: its colour is noted, the file removed and the change timed.
void PollTrigger(HWND window, TColorsState& state)
{
    std::ifstream file(state.TriggerFile, std::ios::binary);
    if (!file) return;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Windows won't delete a file held open without delete sharing, so the stream is closed before
    // DeleteFileA.
    file.close();
    // A file still being written holds no number yet.
    if (text.find_first_of("0123456789") == std::string::npos) return;
    ::DeleteFileA(state.TriggerFile.c_str());
    // The text "255" gives 255, pure red. A further file that arrives during the delay overwrites
    // this value and restarts the same timer, so just the last colour is painted.
    state.Pending = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    ::SetTimer(window, kChangeTimer, state.DelayMs, nullptr);
}

// A window timer repeats until killed, so it is stopped first to make this run once per trigger.
// UpdateWindow paints at once instead of waiting for the message loop, and GdiFlush pushes out
// batched drawing, so the BLOCK line is written after the repaint.
void ChangeBlock(HWND window, TColorsState& state)
{
    ::KillTimer(window, kChangeTimer);
    state.Blocks[kChangingBlock] = state.Pending;
    ::InvalidateRect(window, nullptr, FALSE);
    ::UpdateWindow(window);
    ::GdiFlush();
    state.Sink->WriteLine("BLOCK " + std::to_string(state.Pending));
}

LRESULT CALLBACK ColorsWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the pointer given to CreateWindowExA. The message still goes on to
    // DefWindowProcA below, whose nonzero answer lets creation continue.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    TColorsState* state = StateOf(window);
    if (!state) return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(window, *state); return 0;
    // Claims the erase as done, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
        if (wParam == kPollTimer) PollTrigger(window, *state);
        if (wParam == kChangeTimer) ChangeBlock(window, *state);
        return 0;
    case WM_CLOSE: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

class TColorsWindow final : public TPeerFeature {
public:
    bool Takes(const std::string& option, bool& needsValue) const override
    {
        needsValue = true;
        return option == "--colors" || option == "--colors-trigger" || option == "--colors-delay";
    }

    bool Note(const std::string& option, const std::string& value) override
    {
        if (option == "--colors") title_ = value;
        else if (option == "--colors-trigger") state_->TriggerFile = value;
        else state_->DelayMs = static_cast<UINT>(std::strtoul(value.c_str(), nullptr, 10));
        return true;
    }

    bool Start(TPeerWindows& peer) override
    {
        // Without a title there is no window, and the trigger and delay options have no effect;
        // that counts as success.
        if (title_.empty()) return true;
        RegisterPeerWindowClass(kColorsClass, ColorsWindowProc);
        state_->Sink = &peer.Sink;
        for (int i = 0; i < kBlockCount; ++i) state_->Blocks[i] = kBlockColours[i];
        window_.Reset(::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kColorsClass, title_.c_str(), WS_POPUP, kLeft,
                                        kTop, kWindowWidth, kWindowHeight, nullptr, nullptr,
                                        ::GetModuleHandleA(nullptr), state_.get()));
        if (!window_) {
            std::fprintf(stderr, "testwin: cannot create the colour window %s\n", title_.c_str());
            return false;
        }
        ::ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
        ::UpdateWindow(window_.Get());
        if (!state_->TriggerFile.empty()) ::SetTimer(window_.Get(), kPollTimer, kPollMs, nullptr);
        return true;
    }

    const char* Usage() const override
    {
        return "  --colors TITLE        a frameless window on top of all at 600,500: colour blocks and a pattern\n"
               "                        (tests/kit/testwin_colors.h has the layout)\n"
               "  --colors-trigger FILE when FILE appears it is read (a colour value), removed, and after the delay\n"
               "                        the last block takes that colour (logs BLOCK value)\n"
               "  --colors-delay MS     that delay (default 500)\n";
    }

private:
    std::string title_;
    // Declared before the window, so that the window goes before the state it reads.
    std::unique_ptr<TColorsState> state_ = std::make_unique<TColorsState>();
    TWindowHandle window_;
};

} // namespace

std::unique_ptr<TPeerFeature> MakeColorsWindow() { return std::make_unique<TColorsWindow>(); }
