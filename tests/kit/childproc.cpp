// childproc: a program for the process commands to start: it reports how it was started, sleeps, shows a window and ends with a given code.
//
// Options (any order): --report FILE (written first, complete or not at all: "PID n", "SHOW n" (the
// show mode it was started with, "none" without one), "CMD line", and "ENV NAME=value" or
// "ENV NAME missing" for each --env NAME); --sleep MS (before the window); --window TITLE (a
// top-level window shown in the mode it was started with, messages run until it is closed, at most
// two minutes); --exit CODE (default 0); --pad TEXT (ignored: it makes the line longer).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

namespace {

constexpr const char* kWindowClass = "KolvexChildProcWindow";
constexpr UINT kLongestWindowMs = 120000;
constexpr UINT_PTR kQuitTimer = 1;
constexpr int kExitUsage = 125;

struct TChildOptions {
    std::string ReportFile;
    std::vector<std::string> Variables;
    DWORD SleepMs = 0;
    std::string WindowTitle;
    bool ShowWindow = false;
    int ExitCode = 0;
};

bool ParseOptions(int argc, char** argv, TChildOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (option == "--report") {
            options.ReportFile = value;
        } else if (option == "--env") {
            options.Variables.push_back(value);
        } else if (option == "--sleep") {
            options.SleepMs = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (option == "--window") {
            options.WindowTitle = value;
            options.ShowWindow = true;
        } else if (option == "--exit") {
            options.ExitCode = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        } else if (option != "--pad") {
            return false;
        }
    }
    return true;
}

std::string ShowModeText()
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoA(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return "none";
    return std::to_string(startup.wShowWindow);
}

std::string VariableLine(const std::string& name)
{
    const DWORD size = ::GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (size == 0) return "ENV " + name + " missing";
    std::string value(size, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    return "ENV " + name + "=" + value;
}

// Written beside the report and then moved onto it, so that a reader never sees half a report.
bool WriteReport(const TChildOptions& options)
{
    std::string text = "PID " + std::to_string(::GetCurrentProcessId()) + "\n";
    text += "SHOW " + ShowModeText() + "\n";
    text += "CMD " + std::string(::GetCommandLineA()) + "\n";
    for (const std::string& name : options.Variables) text += VariableLine(name) + "\n";
    const std::string partial = options.ReportFile + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !written) return false;
    return ::MoveFileExA(partial.c_str(), options.ReportFile.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kQuitTimer) ::DestroyWindow(window);
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

// Shows the window in the mode the program was started with and runs messages until it is closed.
bool RunWindow(const std::string& title)
{
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ChildWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!::RegisterClassA(&windowClass)) return false;
    HWND window = ::CreateWindowExA(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 320, 200, nullptr,
                                    nullptr, instance, nullptr);
    if (!window) return false;
    ::ShowWindow(window, SW_SHOWDEFAULT);
    ::SetTimer(window, kQuitTimer, kLongestWindowMs, nullptr);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TChildOptions options;
    if (!ParseOptions(argc, argv, options)) return kExitUsage;
    if (!options.ReportFile.empty() && !WriteReport(options)) return kExitUsage;
    if (options.SleepMs > 0) ::Sleep(options.SleepMs);
    if (options.ShowWindow && !RunWindow(options.WindowTitle)) return kExitUsage;
    return options.ExitCode;
}
