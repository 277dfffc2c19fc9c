// Program control: the main window by class and process, the copy-data request with its reply read from the program's memory, boxes read and clicked from outside.
#include "tests/kit/program_control.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <thread>

#include "ui/access_keys.h"
#include "ui/handles.h"
#include "ui/message_dialog.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kPollInterval(20);
// Reading a control's text of a box waits at most this long for the program's thread.
constexpr milliseconds kTextTimeout(1000);
constexpr const char* kMessageDialogClass = "KolvexMessageDialog";
// The class of the system's own dialog boxes (message boxes, common dialogs).
constexpr const char* kSystemDialogClass = "#32770";

UINT TimeoutArgument(milliseconds timeout)
{
    return static_cast<UINT>(std::clamp<long long>(timeout.count(), 0, UINT_MAX));
}

std::string SystemError(const std::string& what, DWORD error)
{
    return what + " (system error " + std::to_string(error) + ")";
}

std::string ClassNameOf(HWND window)
{
    char buffer[256];
    const int length = ::GetClassNameA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

DWORD ProcessOf(HWND window)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return processId;
}

// The title of a top-level window: the system keeps it, so reading it sends the program nothing.
std::string CaptionOf(HWND window)
{
    char buffer[1024];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

// A control's text, asked of its thread (the system carries WM_GETTEXT between processes).
std::string ControlText(HWND control)
{
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, TimeoutArgument(kTextTimeout),
                               &length))
        return {};
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, TimeoutArgument(kTextTimeout), &copied))
        return {};
    text.resize(std::min<size_t>(copied, length));
    return text;
}

std::string WithoutAccelerators(const std::string& caption)
{
    std::string plain;
    for (char c : caption)
        if (c != '&') plain += c;
    return plain;
}

// The system calls enumeration callbacks with its own calling convention, which a lambda lacks on 32 bits.
BOOL CALLBACK CollectWindow(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

std::vector<HWND> TopWindowsOf(DWORD processId)
{
    std::vector<HWND> windows;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    std::erase_if(windows, [processId](HWND window) { return ProcessOf(window) != processId; });
    return windows;
}

std::vector<HWND> DescendantsOf(HWND parent)
{
    std::vector<HWND> children;
    ::EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&children));
    return children;
}

bool IsPushButton(HWND control)
{
    if (::lstrcmpiA(ClassNameOf(control).c_str(), "Button") != 0) return false;
    const LONG_PTR type = ::GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsBoxWindow(HWND window)
{
    if (!::IsWindowVisible(window) || !::IsWindowEnabled(window)) return false;
    const std::string className = ClassNameOf(window);
    if (className == kMessageDialogClass || className == kSystemDialogClass) return true;
    return (::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) != 0;
}

// The message of a box: the message dialog keeps it in a hidden control; other dialogs show it in
// their visible labels, one line each.
std::string BoxText(HWND box, const std::vector<HWND>& children)
{
    if (ClassNameOf(box) == kMessageDialogClass) return ControlText(::GetDlgItem(box, kMessageDialogTextId));
    std::string text;
    for (HWND child : children) {
        if (!::IsWindowVisible(child) || ::lstrcmpiA(ClassNameOf(child).c_str(), "Static") != 0) continue;
        const std::string label = ControlText(child);
        if (!label.empty()) text += (text.empty() ? "" : "\n") + label;
    }
    return text;
}

TBoxSeen ReadBox(HWND box)
{
    const std::vector<HWND> children = DescendantsOf(box);
    TBoxSeen seen{box, CaptionOf(box), BoxText(box, children), {}, ClassNameOf(box)};
    for (HWND child : children)
        if (::IsWindowVisible(child) && IsPushButton(child)) seen.Buttons.push_back(ShownCaption(ControlText(child)));
    return seen;
}

// The NUL-terminated text at `address` in `process`, read in pieces that end at page bounds, so that
// no read reaches into memory past the text's page; none when it cannot be read or has no NUL soon enough.
std::optional<std::string> ReadRemoteText(HANDLE process, uintptr_t address)
{
    std::string text;
    while (text.size() < kMaxReplyBytes) {
        const uintptr_t at = address + text.size();
        const size_t wanted = std::min(kReplyReadChunk - at % kReplyReadChunk, kMaxReplyBytes - text.size());
        char piece[kReplyReadChunk];
        SIZE_T read = 0;
        if (!::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(at), piece, wanted, &read) || read == 0)
            return std::nullopt;
        const auto end = std::find(piece, piece + read, '\0');
        text.append(piece, end);
        if (end != piece + read) return text;
    }
    return std::nullopt;
}

// What is left of the time until `deadline`, at most `most` and at least a millisecond.
milliseconds Remaining(Clock::time_point deadline, milliseconds most)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return std::clamp(left, milliseconds(1), most);
}

} // namespace

HWND FindProgramWindow(DWORD processId, const char* className)
{
    HWND window = nullptr;
    while ((window = ::FindWindowExA(nullptr, window, className, nullptr)) != nullptr)
        if (processId == 0 || ProcessOf(window) == processId) return window;
    return nullptr;
}

TRequestReply SendRunRequest(HWND window, const std::string& request, milliseconds timeout)
{
    TRequestReply reply;
    if (!window || !::IsWindow(window)) {
        reply.Error = "no program window";
        return reply;
    }
    // Opened before the request goes, so that the reply can be read even when the run ends the program.
    const TKernelHandle process(::OpenProcess(PROCESS_VM_READ, FALSE, ProcessOf(window)));
    if (!process) {
        reply.Error = SystemError("cannot open the program's process", ::GetLastError());
        return reply;
    }
    COPYDATASTRUCT data{0, static_cast<DWORD>(request.size() + 1), const_cast<char*>(request.c_str())};
    DWORD_PTR address = 0;
    ::SetLastError(ERROR_SUCCESS);
    if (!::SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               TimeoutArgument(timeout), &address)) {
        const DWORD error = ::GetLastError();
        reply.Error = error == ERROR_TIMEOUT || error == ERROR_SUCCESS
                          ? "no reply within " + std::to_string(timeout.count()) + " ms"
                          : SystemError("the request was not delivered", error);
        return reply;
    }
    reply.Sent = true;
    if (address == 0) {
        reply.Error = "the program gave no reply text";
        return reply;
    }
    std::optional<std::string> text = ReadRemoteText(process.Get(), address);
    if (!text) {
        reply.Error = "the reply cannot be read from the program's memory";
        return reply;
    }
    reply.Text = std::move(*text);
    return reply;
}

bool WindowAnswers(HWND window, milliseconds timeout)
{
    char empty[] = "";
    COPYDATASTRUCT data{0, sizeof(empty), empty};
    DWORD_PTR reply = 0;
    const LRESULT sent = ::SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                               TimeoutArgument(timeout), &reply);
    return sent != 0 && reply != 0;
}

bool WaitForProgramReady(DWORD processId, milliseconds timeout, HANDLE process)
{
    constexpr milliseconds kLongestAnswerWait(1000);
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        HWND window = FindProgramWindow(processId);
        if (window && WindowAnswers(window, Remaining(deadline, kLongestAnswerWait))) return true;
        if (Clock::now() >= deadline) return false;
        if (process && ::WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool PostReload(HWND window) { return ::PostMessageA(window, kReloadMacrosMessage, 0, 0) != FALSE; }

bool PostActivate()
{
    const UINT message = ::RegisterWindowMessageA(kActivateMessageName);
    return message != 0 && ::PostMessageA(HWND_BROADCAST, message, 0, 0) != FALSE;
}

void EndProgram(HANDLE process, DWORD processId, milliseconds grace)
{
    if (::WaitForSingleObject(process, 0) != WAIT_TIMEOUT) return;
    if (HWND window = FindProgramWindow(processId)) ::PostMessageA(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process, TimeoutArgument(grace)) != WAIT_TIMEOUT) return;
    ::TerminateProcess(process, 1);
    ::WaitForSingleObject(process, INFINITE);
}

std::vector<TBoxSeen> VisibleBoxes(DWORD processId)
{
    std::vector<TBoxSeen> boxes;
    for (HWND window : TopWindowsOf(processId))
        if (IsBoxWindow(window)) boxes.push_back(ReadBox(window));
    return boxes;
}

bool AnswerBox(const TBoxSeen& box, const std::string& button)
{
    const std::string wanted = WithoutAccelerators(button);
    for (HWND child : DescendantsOf(box.Window)) {
        if (!IsPushButton(child) || WithoutAccelerators(ControlText(child)) != wanted) continue;
        if (!::IsWindowVisible(child) || !::IsWindowEnabled(child)) return false;
        return ::PostMessageA(child, BM_CLICK, 0, 0) != FALSE;
    }
    return false;
}

TBoxWatcher::TBoxWatcher(DWORD processId, std::vector<std::string> answers)
    : processId_(processId), answers_(answers.begin(), answers.end())
{
}

bool TBoxWatcher::Seen(HWND window) const { return std::find(seen_.begin(), seen_.end(), window) != seen_.end(); }

bool TBoxWatcher::LeftAlone(const TBoxSeen& box) const
{
    return std::find(leftAlone_.begin(), leftAlone_.end(), box.ClassName) != leftAlone_.end();
}

std::vector<TBoxWatcher::TReport> TBoxWatcher::Look()
{
    // A box counts as new again once it has been hidden or destroyed.
    std::erase_if(seen_, [](HWND window) { return !::IsWindow(window) || !::IsWindowVisible(window); });
    std::vector<TReport> reports;
    for (const TBoxSeen& box : VisibleBoxes(processId_)) {
        // A window destroyed while it was read (a dialog closing) left its reads empty: its class too,
        // which would no longer tell a dialog the test drives itself.
        if (!::IsWindow(box.Window)) continue;
        if (Seen(box.Window)) continue;
        seen_.push_back(box.Window);
        if (LeftAlone(box)) continue;
        const TBoxAnswer answer = ChooseAnswer(box.Buttons, answers_);
        reports.push_back({BoxLine(box.Caption, box.Text, box.Buttons), answer.NotOffered});
        if (!answer.Button.empty()) AnswerBox(box, answer.Button);
    }
    return reports;
}
