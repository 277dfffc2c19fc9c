// The real session end: the process token's shutdown privilege and ExitWindowsEx.
#include "desktop/session_end.h"

#include <windows.h>

#include "desktop/system_version.h"
#include "ui/handles.h"

namespace {

bool IsWindowsNT()
{
    return RunningSystemVersion().Platform == VER_PLATFORM_WIN32_NT;
}

class TSystemSessionEnd final : public TSessionEnd {
public:
    bool EnableShutdownPrivilege() override
    {
        // Windows of the 95 family has no privileges: it is asked directly.
        if (!IsWindowsNT()) return true;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
        const TKernelHandle ownedToken(token);
        TOKEN_PRIVILEGES privileges{};
        if (!::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return false;
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        // AdjustTokenPrivileges succeeds without enabling anything when the token lacks the privilege.
        if (!::AdjustTokenPrivileges(ownedToken.Get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
        return ::GetLastError() == ERROR_SUCCESS;
    }

    bool EndLogon(uint32_t flags) override { return ::ExitWindowsEx(flags, 0) != FALSE; }
};

} // namespace

std::unique_ptr<TSessionEnd> CreateSystemSessionEnd() { return std::make_unique<TSystemSessionEnd>(); }
