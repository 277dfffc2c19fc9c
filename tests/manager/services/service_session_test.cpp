// The real program with the stand-in services under the system's service control manager: the schedule handed over at the exit and taken back at the next start, and a run that asks for the workstation unlocked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop/registry_values.h"
#include "manager/library/macro_line.h"
#include "manager/scheduling/trigger_check.h"
#include "manager/scheduling/trigger_text.h"
#include "manager/services/service_control.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/service_standin.h"
#include "tests/kit/wait_for.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kSettingsKey = "Software\\Pelwor\\Kolvex";
constexpr const char* kAutoLogonKey = "Software\\Pelwor\\AutoLogon";
constexpr UINT kRunMacroMessage = WM_APP + 200;
constexpr auto kStartTimeout = 30s;
constexpr const char* kMessageBoxClass = "KolvexMessageDialog";

std::string StandInPath() { return ProgramFolderPath() + "\\service_standin.exe"; }

std::string MachineValue(const char* keyPath, const char* name)
{
    const TRegistryKey key = OpenKeyForReading(HKEY_LOCAL_MACHINE, keyPath);
    return key ? ReadStringValue(key.Get(), name).value_or("(none)") : "(none)";
}

void SetMachineValue(const char* keyPath, const char* name, const std::string& text)
{
    const TRegistryKey key = CreateKeyForWriting(HKEY_LOCAL_MACHINE, keyPath);
    ASSERT_TRUE(key && WriteStringValue(key.Get(), name, text)) << name;
}

void ForgetMachineSettings()
{
    if (const TRegistryKey key = OpenKeyForWriting(HKEY_LOCAL_MACHINE, kSettingsKey))
        for (const char* name : {"SchedSvc", "SchedExePath", "SchedRun"}) ::RegDeleteValueA(key.Get(), name);
    DeleteKeyTree(HKEY_LOCAL_MACHINE, kAutoLogonKey);
}

// A stand-in installed under a service's name for the test, stopped and removed at its end.
class TInstalledStandIn {
public:
    TInstalledStandIn(const std::string& name, const char* role, const std::string& logPath)
    {
        manager_.Reset(::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE));
        Remove(TServiceHandle(::OpenServiceA(manager_.Get(), name.c_str(), SERVICE_ALL_ACCESS)));
        const std::string command = "\"" + StandInPath() + "\" " + role + " \"" + logPath + "\"";
        // Interactive, so that it runs on the user's desktop and can find the program's window.
        service_.Reset(::CreateServiceA(manager_.Get(), name.c_str(), name.c_str(), SERVICE_ALL_ACCESS,
                                        SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS, SERVICE_DEMAND_START,
                                        SERVICE_ERROR_NORMAL, command.c_str(), nullptr, nullptr, nullptr, nullptr,
                                        nullptr));
    }
    ~TInstalledStandIn() { Remove(std::move(service_)); }
    TInstalledStandIn(const TInstalledStandIn&) = delete;
    TInstalledStandIn& operator=(const TInstalledStandIn&) = delete;

    bool Installed() const { return static_cast<bool>(service_); }
    void Uninstall() { Remove(std::move(service_)); }
    DWORD State() const
    {
        SERVICE_STATUS status{};
        return ::QueryServiceStatus(service_.Get(), &status) ? status.dwCurrentState : 0;
    }
    DWORD StartType() const
    {
        std::vector<BYTE> buffer(8192);
        DWORD needed = 0;
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
        return ::QueryServiceConfigA(service_.Get(), config, static_cast<DWORD>(buffer.size()), &needed)
                   ? config->dwStartType
                   : 0;
    }

private:
    static void Remove(TServiceHandle service)
    {
        if (!service) return;
        SERVICE_STATUS status{};
        if (::ControlService(service.Get(), SERVICE_CONTROL_STOP, &status))
            WaitFor([&] { return ::QueryServiceStatus(service.Get(), &status) && status.dwCurrentState == SERVICE_STOPPED; },
                    10s);
        ::DeleteService(service.Get());
    }

    TServiceHandle manager_;
    TServiceHandle service_;
};

class ServiceSession : public testing::Test {
protected:
    void SetUp() override
    {
        ForgetMachineSettings();
        ASSERT_TRUE(scheduler.Installed() && logon.Installed()) << "the stand-ins could not be installed";
        giveBack_.Reset(::CreateEventA(nullptr, TRUE, FALSE, kStandInGiveBackEvent));
        ::ResetEvent(giveBack_.Get());
    }
    void TearDown() override
    {
        if (program.Running()) program.Close();
        ForgetMachineSettings();
    }

    std::string Log(const char* name) const { return ScratchFolder::ReadFileBytes(logs.File(name)); }
    bool LogHas(const char* name, const std::string& line) const
    {
        return Log(name).find(line + "\r\n") != std::string::npos;
    }
    bool DataFileExists(const std::string& name) const
    {
        return std::filesystem::exists(program.DataFolder() + "\\" + name);
    }
    void GiveScheduleBack() { ::SetEvent(giveBack_.Get()); }

    ScratchFolder logs;
    TProgramHarness program;
    TInstalledStandIn scheduler{"KolvexSvc", kStandInSchedulerRole, logs.File("scheduler.log")};
    TInstalledStandIn logon{"AutoLogon", kStandInLogonRole, logs.File("logon.log")};

private:
    TKernelHandle giveBack_;
};

// A macro that runs once scheduling is on: its trigger, the data folder's "go.txt" being there,
// fires at the first tick that walks the table.
std::string MacroDueOnceScheduling(const std::string& name, const std::string& dataFolder)
{
    TSchedFields record = ParseMacroLine(DefaultMacroLine(name));
    record.Trigger = std::string("10") + kTriggerMark + dataFolder + "\\go.txt";
    record.TriggerState = std::string(kTriggerStateFalse);
    return BuildMacroLine(record);
}

// The clock the scheduler's tick shows in the status bar.
std::string ShownClock(HWND mainWindow)
{
    const std::vector<std::string> panels =
        ReadRemoteStatusBar(::FindWindowExA(mainWindow, nullptr, "msctls_statusbar32", nullptr));
    return panels.size() > 1 ? panels[1] : std::string();
}

TEST_F(ServiceSession, TheScheduleGoesToTheServiceAtTheExitAndComesBackWithItsEditsAtTheNextStart)
{
    SetMachineValue(kSettingsKey, "SchedSvc", program.DataFolder());
    SetMachineValue(kSettingsKey, "SchedExePath", ProgramFolderPath());

    // The exit hands the schedule over: the service is started with "nostartup", set to start with
    // the system, and runs.
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    EXPECT_EQ(program.Close(), 0);
    EXPECT_TRUE(LogHas("scheduler.log", "start nostartup")) << Log("scheduler.log");
    EXPECT_EQ(scheduler.State(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(scheduler.StartType(), static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{});

    // The next start asks the service to finish; while it still runs the schedule, a due macro
    // waits, however many ticks go by.
    program.WriteFile("go.txt", "x");
    program.AddMacro(MacroDueOnceScheduling("Held", program.DataFolder()), "WriteLn>%SCRIPT_DIR%\\held.txt,a,ran");
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    EXPECT_TRUE(LogHas("scheduler.log", "control 130")) << "the finish request comes before the start is done";
    const HWND window = FindProgramWindow(program.ProcessId());
    const std::string firstTick = ShownClock(window);
    ASSERT_TRUE(WaitFor([&] { return ShownClock(window) != firstTick && !ShownClock(window).empty(); }, 10s));
    const std::string secondTick = ShownClock(window);
    ASSERT_TRUE(WaitFor([&] { return ShownClock(window) != secondTick; }, 10s));
    EXPECT_FALSE(DataFileExists("held.txt")) << "scheduled while the service still ran the schedule";
    // A service that is only slow is waited for past the program's own wait for it: no warning, and
    // nothing scheduled beside it.
    WaitFor([&] { return !program.Boxes().empty() || DataFileExists("held.txt"); }, kServiceWaitLimit + 5s);
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{});
    EXPECT_FALSE(DataFileExists("held.txt")) << "scheduled beside a slow service";

    // What the service wrote meanwhile is read again with the reload message; then both run.
    program.AddMacro(MacroDueOnceScheduling("Added", program.DataFolder()), "WriteLn>%SCRIPT_DIR%\\added.txt,a,ran");
    GiveScheduleBack();
    ASSERT_TRUE(WaitFor([&] { return LogHas("scheduler.log", "reload"); }, 10s));
    EXPECT_TRUE(WaitFor([&] { return DataFileExists("held.txt") && DataFileExists("added.txt"); }, 10s));
    EXPECT_EQ(program.Close(), 0);
    EXPECT_NE(program.ReadDataFile("macros.dat").find("Added:"), std::string::npos) << "the service's edit was lost";
    EXPECT_EQ(MachineValue(kSettingsKey, "SchedRun"), "");
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{});
}

TEST_F(ServiceSession, WithoutTheSchedulerServiceTheStartSaysNothingAndTheExitSaysItIsNotInstalled)
{
    scheduler.Uninstall();
    program.LeftToTest = {kMessageBoxClass};
    SetMachineValue(kSettingsKey, "SchedSvc", program.DataFolder());
    // Left behind by a service that ended without giving the schedule back: nothing waits for it.
    SetMachineValue(kSettingsKey, "SchedRun", "1");
    program.WriteFile("go.txt", "x");
    program.AddMacro(MacroDueOnceScheduling("Due", program.DataFolder()), "WriteLn>%SCRIPT_DIR%\\due.txt,a,ran");
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    EXPECT_TRUE(WaitFor([&] { return DataFileExists("due.txt"); }, 15s)) << "scheduling waited for a service not there";
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{});
    ASSERT_TRUE(::PostMessageA(FindProgramWindow(program.ProcessId()), WM_CLOSE, 0, 0));
    std::vector<TBoxSeen> boxes;
    ASSERT_TRUE(WaitFor([&] { return !(boxes = VisibleBoxes(program.ProcessId())).empty(); }, 20s));
    EXPECT_EQ(boxes[0].Caption, "Error");
    EXPECT_EQ(boxes[0].Text, "Cannot Start Scheduling Service.  Not Installed.  Try Reinstalling.");
    SaveWindowPng(boxes[0].Window, ScreensFolder() + "scheduler-service-not-installed.png");
    EXPECT_TRUE(AnswerBox(boxes[0], "OK"));
    EXPECT_EQ(program.WaitForExit(30s), 0);
}

// Switches the test's thread to a desktop of its own, which the program started from it takes as
// its input desktop: not the normal desktop, as when the workstation is locked.
class TLockedDesktop {
public:
    TLockedDesktop()
        : before_(::GetThreadDesktop(::GetCurrentThreadId())),
          desktop_(::CreateDesktopA("Winlogon", nullptr, nullptr, 0, GENERIC_ALL, nullptr))
    {
        switched_ = desktop_ && ::SetThreadDesktop(desktop_.Get());
    }
    ~TLockedDesktop()
    {
        if (switched_) ::SetThreadDesktop(before_);
    }
    TLockedDesktop(const TLockedDesktop&) = delete;
    TLockedDesktop& operator=(const TLockedDesktop&) = delete;
    bool Switched() const { return switched_; }

private:
    HDESK before_;
    TDesktopHandle desktop_;
    bool switched_ = false;
};

// Whether the key's access list is protected and lets in exactly the system and the administrators.
bool OnlySystemAndAdministrators(const char* keyPath)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, READ_CONTROL, &opened) != ERROR_SUCCESS) return false;
    const TRegistryKey key(opened);
    std::vector<BYTE> buffer(4096);
    DWORD size = static_cast<DWORD>(buffer.size());
    if (::RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, buffer.data(), &size) != ERROR_SUCCESS) return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL list = nullptr;
    if (!::GetSecurityDescriptorControl(buffer.data(), &control, &revision) ||
        !::GetSecurityDescriptorDacl(buffer.data(), &present, &list, &defaulted) || !present || !list)
        return false;
    if ((control & SE_DACL_PROTECTED) == 0 || list->AceCount != 2) return false;
    BYTE system[SECURITY_MAX_SID_SIZE];
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD systemSize = sizeof(system);
    DWORD administratorsSize = sizeof(administrators);
    ::CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize);
    ::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &administratorsSize);
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(list, i, &entry)) return false;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        PSID sid = &allowed->SidStart;
        if (!::EqualSid(sid, system) && !::EqualSid(sid, administrators)) return false;
    }
    return true;
}

// The local time once its seconds are below 30: a macro due at its minute then stays due for a while.
SYSTEMTIME EarlyInAMinute()
{
    SYSTEMTIME now{};
    for (::GetLocalTime(&now); now.wSecond >= 30; ::GetLocalTime(&now)) ::Sleep(1000);
    return now;
}

std::string TwoDigits(WORD value) { return (value < 10 ? "0" : "") + std::to_string(value); }

TEST_F(ServiceSession, AScheduledRunWaitingForASlowLogonServiceRunsOnce)
{
    // The logon service, slow to report running, starts only when this is set.
    const TKernelHandle goOn(::CreateEventA(nullptr, TRUE, FALSE, kStandInLogonGoOnEvent));
    ASSERT_TRUE(goOn);
    // Due at this minute: every tick of it finds the record due for as long as it is not marked.
    const SYSTEMTIME now = EarlyInAMinute();
    TSchedFields record = ParseMacroLine(DefaultMacroLine("Nightly"));
    record.Days = "1234567";
    record.Hour = TwoDigits(now.wHour);
    record.Minute = TwoDigits(now.wMinute);
    record.LogonMode = "1";
    record.LogonUser = "ann";
    record.LogonPassword = "Qm9yZWFs";
    program.AddMacro(BuildMacroLine(record), "WriteLn>%SCRIPT_DIR%\\ran.txt,a,ran");
    const TLockedDesktop locked;
    ASSERT_TRUE(locked.Switched());
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    ASSERT_TRUE(WaitFor([&] { return LogHas("logon.log", "start"); }, 20s)) << Log("logon.log");
    // The program waits for the service with its messages running; ticks meanwhile (if any) must not
    // start the run again, which would take the password away before the service has read it.
    const HWND window = FindProgramWindow(program.ProcessId());
    std::vector<std::string> clocks{ShownClock(window)};
    WaitFor(
        [&] {
            if (ShownClock(window) != clocks.back()) clocks.push_back(ShownClock(window));
            return clocks.size() > 3;
        },
        4s);
    ::SetEvent(goOn.Get());
    ASSERT_TRUE(WaitFor([&] { return DataFileExists("ran.txt"); }, 20s)) << Log("logon.log");
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(Log("logon.log"), "start\r\nvalues Username=ann Password=Qm9yZWFs\r\n");
    EXPECT_EQ(program.ReadDataFile("ran.txt"), "ran\r\n");
    EXPECT_EQ(MachineValue(kAutoLogonKey, "Password"), "(none)");
}

TEST_F(ServiceSession, ARunAskingForTheUnlockHandsTheServiceItsValuesAndLeavesNoPasswordBehind)
{
    TSchedFields record = ParseMacroLine(DefaultMacroLine("Nightly"));
    record.LogonMode = "1";
    record.LogonUser = "ann";
    record.LogonPassword = "Qm9yZWFs";
    program.AddMacro(BuildMacroLine(record), "WriteLn>%SCRIPT_DIR%\\ran.txt,a,ran");
    // A key left from before, readable by everyone and holding a password: it is closed up too.
    SetMachineValue(kAutoLogonKey, "Password", "stale");
    ASSERT_FALSE(OnlySystemAndAdministrators(kAutoLogonKey));
    const TLockedDesktop locked;
    ASSERT_TRUE(locked.Switched());
    program.Start();
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    ASSERT_TRUE(::PostMessageA(FindProgramWindow(program.ProcessId()), kRunMacroMessage, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return DataFileExists("ran.txt"); }, 20s)) << Log("logon.log");
    // The service found the user and the password as the record stores it (enciphered), and was
    // started with nothing else; by the time the script ran the password was gone again.
    EXPECT_EQ(Log("logon.log"), "start\r\nvalues Username=ann Password=Qm9yZWFs\r\n");
    EXPECT_EQ(MachineValue(kAutoLogonKey, "Password"), "(none)");
    EXPECT_EQ(MachineValue(kAutoLogonKey, "Username"), "ann");
    EXPECT_TRUE(OnlySystemAndAdministrators(kAutoLogonKey));
    EXPECT_EQ(program.Close(), 0);
}

} // namespace
