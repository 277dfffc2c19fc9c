// The unlock around a scheduled run: the desktop state from its name, the values written, the service started, the password taken away again, the run, the lock put back.
#include "manager/services/logon_unlock.h"

#include "interpreter/script_text.h"
#include "manager/runs/then_always.h"

namespace {

constexpr std::string_view kNormalDesktop = "Default";
constexpr std::string_view kScreenSaverDesktop = "Screen-saver";
constexpr const char* kUserValue = "Username";
constexpr const char* kPasswordValue = "Password";

} // namespace

TDesktopState DesktopStateOf(std::string_view inputDesktopName)
{
    if (SameText(inputDesktopName, kNormalDesktop)) return TDesktopState::Normal;
    if (SameText(inputDesktopName, kScreenSaverDesktop)) return TDesktopState::ScreenSaver;
    return TDesktopState::Locked;
}

bool AsksForUnlock(std::string_view logonMode)
{
    return logonMode == "1" || logonMode == "3" || logonMode == "7" || logonMode == "9";
}

void TLogonUnlock::AroundRun(const TSchedFields& record, const std::function<void()>& run)
{
    if (!AsksForUnlock(record.LogonMode)) {
        run();
        return;
    }
    const TDesktopState before = DesktopStateOf(system_.InputDesktopName());
    if (before == TDesktopState::Normal) {
        run();
        return;
    }
    Unlock(record);
    ThenAlways(run, [&] { PutBack(before); });
}

void TLogonUnlock::Unlock(const TSchedFields& record)
{
    system_.WriteLogonValue(kUserValue, record.LogonUser);
    system_.WriteLogonValue(kPasswordValue, record.LogonPassword);
    // The service has the password once it runs; it never stays in the hive longer than that.
    ThenAlways([&] { system_.StartLogonService(); }, [&] { system_.DeleteLogonValue(kPasswordValue); });
}

void TLogonUnlock::PutBack(TDesktopState before)
{
    if (before == TDesktopState::Locked) system_.LockWorkStation();
    if (before == TDesktopState::ScreenSaver) system_.StartScreenSaver();
}
