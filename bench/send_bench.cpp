// Benchmark of Send: a run that types 1,000 plain characters with no delay into the edit of another process, with the real host form, beside the same keys sent in one call.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <windows.h>

#include "bench/bench_folder.h"
#include "commands/keyboard_commands.h"
#include "desktop/host_form.h"
#include "desktop/text_typing.h"
#include "desktop/thread_keyboard_layout.h"
#include "desktop/window_search.h"
#include "interpreter/run_entries.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

// Measures how long a script's Send takes to get 1,000 characters into another process. The same
// executable plays both parts: Measure starts it again with the target option, and that copy shows
// a window with an edit and pumps messages until it is closed. TTarget finds that window and reads
// the edit's length by messages, so the clock stops on arrived text, not on sent keys. The run
// through RunMacro comes first, then the edit is cleared and the same keys go in through one
// SendInput call.
constexpr const char* kTargetTitle = "Kolvex Send Bench Target";
constexpr const char* kTargetClass = "KolvexSendBenchTarget";
constexpr const char* kTargetOption = "--target";
constexpr size_t kCharacters = 1000;
// Arrival is seen only at a poll, so a measured time can be late by about one interval.
constexpr DWORD kPollMs = 50;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- The target: a window with a multi-line edit that takes the focus ----

LRESULT CALLBACK TargetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
        // Activating the frame gives it the focus, and keys would stop there, so the focus is
        // passed on to its child. No child exists yet while the frame is being created, hence the
        // test.
        if (HWND edit = ::GetWindow(window, GW_CHILD)) ::SetFocus(edit);
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

int RunTarget()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TargetProcedure;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kTargetClass;
    if (!::RegisterClassA(&windowClass)) return 1;
    const TWindowHandle window(::CreateWindowExA(0, kTargetClass, kTargetTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                                 50, 600, 400, nullptr, nullptr, windowClass.hInstance, nullptr));
    if (!window) return 1;
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 580, 360,
                                  window.Get(), nullptr, windowClass.hInstance, nullptr);
    if (!edit) return 1;
    ::SetFocus(edit);
    MSG message;
    // GetMessage gives 0 for WM_QUIT and -1 on an error; the comparison ends the loop on both.
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return 0;
}

// ---- The measuring side ----

// The target process started from this program, ended with it.
class TTarget {
public:
    TTarget()
    {
        char program[MAX_PATH];
        ::GetModuleFileNameA(nullptr, program, sizeof(program));
        std::string commandLine = "\"" + std::string(program) + "\" " + kTargetOption;
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &started))
            return;
        process_.Reset(started.hProcess);
        const TKernelHandle thread(started.hThread);
        // Waits up to 200 x 50 ms, about 10 s. The sleep also follows the try that finds the
        // window, which leaves the target 50 ms more to create its edit before the single lookup
        // below.
        for (int tries = 0; tries < 200 && !window_; ++tries, ::Sleep(50)) window_ = ::FindWindowA(kTargetClass, nullptr);
        if (window_) edit_ = ::GetWindow(window_, GW_CHILD);
    }
    ~TTarget()
    {
        // The close request is posted, so this side does not block on the target's handling of it;
        // a process still alive after 5 s is killed.
        if (window_) ::PostMessageA(window_, WM_CLOSE, 0, 0);
        if (process_ && ::WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) ::TerminateProcess(process_.Get(), 1);
    }
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;

    bool Ready() const { return edit_ != nullptr; }
    HWND Window() const { return window_; }
    size_t TextLength() const
    {
        // Stays 0 when the message times out, so an unresponsive target reads as an empty edit and
        // the polling goes on.
        DWORD_PTR length = 0;
        ::SendMessageTimeoutA(edit_, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
        return static_cast<size_t>(length);
    }
    void ClearText() const
    {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""), SMTO_ABORTIFHUNG, 2000, &ignored);
    }
    // Milliseconds from `start` until the edit holds `length` characters (at most 30 s).
    double MillisecondsUntilLength(size_t length, Clock::time_point start) const
    {
        while (TextLength() < length && MillisecondsSince(start) < 30000) ::Sleep(kPollMs);
        // Comes back after the 30 s limit as well, so the time alone does not prove that the text
        // arrived.
        return MillisecondsSince(start);
    }

private:
    TKernelHandle process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

// Lower-case letters, digits and blanks: characters typed by their keys without Shift.
std::string PlainText()
{
    // 38 characters, repeated: 1,000 is 26 x 38 + 12, so the text ends with the letter l and not
    // with a blank.
    const char* const alphabet = "abcdefghijklmnopqrstuvwxyz 0123456789 ";
    std::string text;
    while (text.size() < kCharacters) text += alphabet[text.size() % std::strlen(alphabet)];
    return text;
}

// The key events Send plans for the text, as input records.
std::vector<INPUT> KeyInputs(const std::string& text)
{
    const TThreadKeyboardLayout layout;
    std::vector<INPUT> inputs;
    for (const TTypingStep& step : PlanTextTyping(text, layout, {})) {
        for (const TKeyEvent& event : step.Events) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = event.VirtualKey;
            input.ki.wScan = event.ScanCode;
            input.ki.dwFlags = event.KeyUp ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
    }
    return inputs;
}

int Measure()
{
    const TTarget target;
    if (!target.Ready()) {
        std::fprintf(stderr, "the target window did not come up\n");
        return 1;
    }
    TApplication application("Kolvex");
    TfrmDrellan host(application);
    keyboard_commands::Bind(host.Dispatcher());
    // Injected keys go to whatever window has the focus, so the target must be in front before the
    // run starts.
    ForceForeground(reinterpret_cast<intptr_t>(target.Window()));
    ::Sleep(200);

    const BenchFolder folder("kolvex_send_bench");
    TRunArguments arguments;
    arguments.Name = "send";
    arguments.ScriptFile = folder.File("send.scp");
    arguments.LogLevel = "0";
    // The temporary stream is destroyed at the end of this statement, so the script is written and
    // closed before RunMacro gets its path.
    std::ofstream(arguments.ScriptFile, std::ios::binary) << "Send>" << PlainText() << "\r\n";

    const auto start = Clock::now();
    RunMacro(host, arguments, kDebugOff);
    const double typed = MillisecondsSince(start);
    // Counts from the same start as the run, so it includes the run's own time and is not below
    // it.
    const double arrived = target.MillisecondsUntilLength(kCharacters, start);
    const size_t length = target.TextLength();
    std::printf("Send of %zu plain characters, no delay: run %.0f ms, all in the other program's edit after %.0f ms "
                "(goal: under 500 ms)\n",
                kCharacters, typed, arrived);
    if (length != kCharacters) {
        std::fprintf(stderr, "the edit holds %zu characters\n", length);
        return 1;
    }

    // What the other program itself takes for these keys: all of them in one SendInput call.
    target.ClearText();
    // Planned before the clock starts, so the second figure holds only the injection and the
    // target's handling. The edit had to be cleared first, as the old 1,000 characters would end
    // the wait at once.
    std::vector<INPUT> inputs = KeyInputs(PlainText());
    const auto batchStart = Clock::now();
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    const double batchArrived = target.MillisecondsUntilLength(kCharacters, batchStart);
    std::printf("beside: the same %zu key events in one SendInput call, no run: all in the edit after %.0f ms\n",
                inputs.size(), batchArrived);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kTargetOption) == 0) return RunTarget();
    return Measure();
}
