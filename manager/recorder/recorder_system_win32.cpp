// The system's side of a recording: keyboard state and layout, the shell's minimise-all, the application started first, and the windows the hook notes.
#include "manager/recorder/recorder_system_win32.h"

#include <array>
#include <cctype>
#include <thread>

#include <shldisp.h>

#include "desktop/com_ptr.h"
#include "desktop/process_codes.h"
#include "desktop/process_start.h"
#include "desktop/send_keys.h"
#include "desktop/window_search.h"

namespace {

using TKeyState = std::array<BYTE, 256>;

constexpr std::chrono::milliseconds kForegroundPoll{20};

// The layout of the thread that records, with the keyboard state that has Shift down.
class TLayoutKeyboard final : public TRecordingKeyboard {
public:
    explicit TLayoutKeyboard(const TKeyState& shifted) : shifted_(shifted), layout_(::GetKeyboardLayout(0)) {}

    char KeyCharacter(uint8_t virtualKey) const override
    {
        // The character of the key without modifiers; dead keys have the top bit set.
        const UINT mapped = ::MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_CHAR, layout_);
        if (mapped == 0 || (mapped & 0x80000000u) != 0 || mapped > 0xFF) return 0;
        return static_cast<char>(std::tolower(static_cast<unsigned char>(mapped)));
    }

    std::optional<char> ShiftedCharacter(char character) const override
    {
        const SHORT key = ::VkKeyScanExA(character, layout_);
        if (key == -1) return std::nullopt;
        const auto virtualKey = static_cast<UINT>(key & 0xFF);
        WORD translated = 0;
        const UINT scan = ::MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, layout_);
        if (::ToAsciiEx(virtualKey, scan, shifted_.data(), &translated, 0, layout_) != 1) return std::nullopt;
        return static_cast<char>(translated & 0xFF);
    }

private:
    TKeyState shifted_;
    HKL layout_;
};

bool KeyDown(int virtualKey) { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The program a command text starts: the text in quotes at its front, the whole text when it names a
// file, otherwise the text before the first blank.
std::string ProgramOf(const std::string& commandText)
{
    if (!commandText.empty() && commandText.front() == '"') {
        const size_t close = commandText.find('"', 1);
        return commandText.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    if (::GetFileAttributesA(commandText.c_str()) != INVALID_FILE_ATTRIBUTES) return commandText;
    return commandText.substr(0, commandText.find(' '));
}

} // namespace

std::unique_ptr<TRecordingKeyboard> ResetKeyboardState(const std::function<void()>& letMessagesRun)
{
    TKeyState saved{};
    ::GetKeyboardState(saved.data());
    if ((::GetKeyState(VK_CAPITAL) & 1) != 0) {
        PressVirtualKey(VK_CAPITAL, false);
        PressVirtualKey(VK_CAPITAL, true);
        letMessagesRun();
    }
    const bool controlHeld = KeyDown(VK_CONTROL);
    if (controlHeld) {
        PressVirtualKey(VK_CONTROL, true);
        letMessagesRun();
    }
    // The conversion reads each typed character's Shift level from this state. It is made here rather
    // than by pressing Shift, so that no key reaches the window in front.
    TKeyState shifted{};
    ::GetKeyboardState(shifted.data());
    shifted[VK_SHIFT] |= 0x80;
    shifted[VK_LSHIFT] |= 0x80;
    shifted[VK_CONTROL] = shifted[VK_LCONTROL] = shifted[VK_RCONTROL] = 0;
    shifted[VK_MENU] = shifted[VK_LMENU] = shifted[VK_RMENU] = 0;
    shifted[VK_CAPITAL] = 0;
    if (controlHeld) {
        PressVirtualKey(VK_CONTROL, false);
        letMessagesRun();
    }
    ::SetKeyboardState(saved.data());
    return std::make_unique<TLayoutKeyboard>(shifted);
}

void MinimizeAllWindows()
{
    const TComScope com;
    TComPtr<IShellDispatch> shell;
    if (FAILED(::CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch, shell.PutVoid())))
        return;
    shell->MinimizeAll();
}

std::optional<TStartedApp> StartAppAndWait(const std::string& commandText, HWND foreground,
                                           const std::function<void()>& letMessagesRun,
                                           std::chrono::milliseconds limit)
{
    if (StartProgram(commandText, SW_SHOWNORMAL) != kStartSucceeded) return std::nullopt;
    TStartedApp started;
    const std::string program = ProgramOf(commandText);
    if (const size_t separator = program.find_last_of("\\/"); separator != std::string::npos)
        started.Folder = program.substr(0, separator);
    const auto end = std::chrono::steady_clock::now() + limit;
    HWND front = ::GetForegroundWindow();
    while (front == foreground || front == nullptr) {
        if (std::chrono::steady_clock::now() >= end) return started;
        letMessagesRun();
        std::this_thread::sleep_for(kForegroundPoll);
        front = ::GetForegroundWindow();
    }
    started.Window = DescribeWindow(front);
    ForceForeground(reinterpret_cast<intptr_t>(front));
    return started;
}

TForegroundView DescribeWindow(HWND window)
{
    TForegroundView view;
    view.Minimised = ::IsIconic(window) != FALSE;
    std::array<char, 512> title{};
    const int length = ::GetWindowTextA(window, title.data(), static_cast<int>(title.size()));
    view.Title.assign(title.data(), static_cast<size_t>(length > 0 ? length : 0));
    RECT edges{};
    if (::GetWindowRect(window, &edges)) view.Edges = {edges.left, edges.top, edges.right, edges.bottom};
    return view;
}

int32_t CapsLockState() { return static_cast<int32_t>(static_cast<unsigned short>(::GetKeyState(VK_CAPITAL))); }
