// Stand-ins for the scheduler service and the automatic-logon service: our own service program, run by the service control manager, doing what the program expects of each and logging what it was given.
#include <string>
#include <vector>

#include <windows.h>

#include "tests/kit/service_standin.h"
#include "ui/handles.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Pelwor\\Kolvex";
constexpr const char* kAutoLogonKey = "Software\\Pelwor\\AutoLogon";
constexpr const char* kProgramWindowClass = "TTavrixMainForm";
constexpr UINT kReloadMacrosMessage = WM_APP + 250;
constexpr DWORD kFinishControl = 130;
constexpr DWORD kGiveBackWait = 60000;

// What the service's threads share: the role and log from the command line, the status reported.
struct TStandIn {
    std::string Role;
    std::string LogPath;
    SERVICE_STATUS_HANDLE Status = nullptr;
    TKernelHandle Finish{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    TKernelHandle Stop{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

TStandIn& StandIn()
{
    static TStandIn standIn;
    return standIn;
}

void Log(const std::string& line)
{
    const TKernelHandle log(::CreateFileA(StandIn().LogPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    ::WriteFile(log.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Report(DWORD state)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    ::SetServiceStatus(StandIn().Status, &status);
}

std::string ReadValue(const char* keyPath, const char* name)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return "(none)";
    const TRegistryKey key(opened);
    char text[512] = {};
    DWORD size = sizeof(text) - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return "(none)";
    return text;
}

void SetSchedRun(const char* text)
{
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return;
    const TRegistryKey key(opened);
    ::RegSetValueExA(key.Get(), "SchedRun", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::string(text).size() + 1));
}

DWORD WINAPI Control(DWORD code, DWORD, void*, void*)
{
    if (code == SERVICE_CONTROL_STOP) {
        ::SetEvent(StandIn().Stop.Get());
        return NO_ERROR;
    }
    if (code == kFinishControl && StandIn().Role == kStandInSchedulerRole) {
        // Still running the schedule: the program must wait for the reload message. Set before the
        // control returns, so the program reads it right after.
        SetSchedRun("1");
        Log("control 130");
        ::SetEvent(StandIn().Finish.Get());
        return NO_ERROR;
    }
    return code == SERVICE_CONTROL_INTERROGATE ? NO_ERROR : ERROR_CALL_NOT_IMPLEMENTED;
}

// The scheduler: runs until asked to finish (or stopped); then, once the test asks for it, hands
// the schedule back to the program's window.
void RunScheduler()
{
    const HANDLE waits[] = {StandIn().Finish.Get(), StandIn().Stop.Get()};
    if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) return;
    const TKernelHandle giveBack(::CreateEventA(nullptr, TRUE, FALSE, kStandInGiveBackEvent));
    if (giveBack) ::WaitForSingleObject(giveBack.Get(), kGiveBackWait);
    SetSchedRun("");
    if (HWND program = ::FindWindowA(kProgramWindowClass, nullptr)) ::PostMessageA(program, kReloadMacrosMessage, 0, 0);
    Log("reload");
}

void WINAPI ServiceMain(DWORD count, char** arguments)
{
    TStandIn& standIn = StandIn();
    standIn.Status = ::RegisterServiceCtrlHandlerExA(arguments[0], Control, nullptr);
    std::string started = "start";
    for (DWORD i = 1; i < count; ++i) started += std::string(" ") + arguments[i];
    Log(started);
    if (standIn.Role == kStandInLogonRole) {
        // A slow service reads its values late, while it still reports that it is starting.
        if (const TKernelHandle goOn(::OpenEventA(SYNCHRONIZE, FALSE, kStandInLogonGoOnEvent)); goOn) {
            Report(SERVICE_START_PENDING);
            ::WaitForSingleObject(goOn.Get(), kGiveBackWait);
        }
        // The values are read before the service reports running: the program may delete the
        // password as soon as it sees the service run.
        Log("values Username=" + ReadValue(kAutoLogonKey, "Username") + " Password=" + ReadValue(kAutoLogonKey, "Password"));
        Report(SERVICE_RUNNING);
        Report(SERVICE_STOPPED);
        return;
    }
    Report(SERVICE_RUNNING);
    RunScheduler();
    Report(SERVICE_STOPPED);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    StandIn().Role = argv[1];
    StandIn().LogPath = argv[2];
    char name[] = "KolvexStandIn";
    const SERVICE_TABLE_ENTRYA table[] = {{name, ServiceMain}, {nullptr, nullptr}};
    return ::StartServiceCtrlDispatcherA(table) ? 0 : 1;
}
