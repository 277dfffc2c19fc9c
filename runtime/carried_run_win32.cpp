// Running a carried script: the host form and its application under the composed command line, the command families bound, the stop key, the run.
#include "runtime/carried_run.h"

#include <optional>

#include <windows.h>

#include "commands/command_families.h"
#include "desktop/host_form.h"
#include "interpreter/temporary_file.h"
#include "interpreter/run_entries.h"
#include "ui/application.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

constexpr int kStopKeyId = 1;
constexpr const char* kNoStopKeySwitch = "/NOSTOPKEY";
constexpr int kExitNoScript = 3;

// The system's temporary folder with its trailing backslash; empty when it cannot be read.
std::string TemporaryFolder()
{
    char folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathA(sizeof(folder), folder);
    return length == 0 || length > MAX_PATH ? std::string() : std::string(folder, length);
}

// Posted to the thread by the keyboard hook when it sees Shift+Esc.
constexpr UINT kStopKeySeen = WM_APP + 0x5E;

bool Down(int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; }

// Watches the keyboard for Shift+Esc where the hot key could not be had (the tray program, or
// another compiled program, holds it). Runs on the thread that set it, while it lets messages run.
LRESULT CALLBACK StopKeyHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN)) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (key.vkCode == VK_ESCAPE && Down(VK_SHIFT) && !Down(VK_CONTROL) && !Down(VK_MENU))
            ::PostThreadMessageA(::GetCurrentThreadId(), kStopKeySeen, 0, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Shift+Esc stops the run while this lives: a hot key of the thread, or, when another program holds
// the key, a keyboard hook; either is seen by the application's message hook.
class TStopKey {
public:
    TStopKey(TApplication& application, TfrmDrellan& host) : application_(application)
    {
        registered_ = ::RegisterHotKey(nullptr, kStopKeyId, MOD_SHIFT | MOD_NOREPEAT, VK_ESCAPE) != 0;
        if (!registered_)
            keyboardHook_.Reset(::SetWindowsHookExA(WH_KEYBOARD_LL, StopKeyHook, ::GetModuleHandleA(nullptr), 0));
        hook_ = application.AddMessageHook([&host](MSG& message) {
            const bool hotKey = message.message == WM_HOTKEY && message.wParam == kStopKeyId;
            if (message.hwnd || (!hotKey && message.message != kStopKeySeen)) return false;
            host.StopMacro();
            return true;
        });
    }
    ~TStopKey()
    {
        application_.RemoveMessageHook(hook_);
        if (registered_) ::UnregisterHotKey(nullptr, kStopKeyId);
    }
    TStopKey(const TStopKey&) = delete;
    TStopKey& operator=(const TStopKey&) = delete;

private:
    TApplication& application_;
    bool registered_ = false;
    THookHandle keyboardHook_;
    int hook_ = 0;
};

} // namespace

int RunCarriedScript(const TCarriedScript& carried, const std::string& name)
{
    // Beside the program, so that %SCRIPT_DIR% is the program's folder; where that folder cannot be
    // written, in the temporary folder. The file holds the enciphered form only.
    std::optional<TTemporaryFile> script;
    for (const std::string& folder : {FolderOfFile(ModuleFileName()), TemporaryFolder()}) {
        script.emplace(folder, carried.Script);
        if (!script->Path().empty()) break;
    }
    if (script->Path().empty()) return kExitNoScript;
    TApplication application(name, RunCommandLine(::GetCommandLineA(), carried.Options));
    TfrmDrellan host(application);
    BindCommandFamilies(host.Dispatcher());
    host.State().MacroPassword = carried.Key;
    std::optional<TStopKey> stopKey;
    if (application.CommandLine().find(kNoStopKeySwitch) == std::string::npos) stopKey.emplace(application, host);

    TRunArguments arguments;
    arguments.Name = name;
    arguments.ScriptFile = script->Path();
    arguments.OverwriteLog = "0";
    arguments.LogLevel = "0";
    arguments.EncryptionMode = "1";
    arguments.Parameters = "0";
    RunMacro(host, arguments, kDebugOff);
    return 0;
}
