// The administrator test: the token's groups compared with the built-in Administrators alias, then the user account control policy.
#include "manager/settings/admin_account.h"

#include <array>
#include <optional>

#include <windows.h>

#include "desktop/registry_values.h"
#include "desktop/system_version.h"
#include "ui/handles.h"

namespace {

// The groups are read into a buffer of this size; a token with more does not count as an administrator's.
constexpr DWORD kGroupBufferSize = 1024;
constexpr const char* kSystemPolicyKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

// Tries the thread's token first, so while a thread impersonates, the answer is about the
// impersonated account. The process's token is the fallback, as on a thread that has no token of
// its own.
TKernelHandle OpenAccessToken()
{
    HANDLE token = nullptr;
    // TRUE has the access check made against the process's identity, so an impersonated account
    // with few rights does not block the opening.
    if (::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return TKernelHandle(token);
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return TKernelHandle(token);
    return {};
}

TAllocatedSid AdministratorsSid()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    // Two subauthorities, the built-in domain and the administrators alias, make the SID
    // S-1-5-32-544; the zeros fill the six unused places.
    if (!::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                    0, 0, &sid))
        return {};
    return TAllocatedSid(sid);
}

bool TokenHoldsAdministrators()
{
    const TKernelHandle token = OpenAccessToken();
    if (!token) return false;
    // The bytes are read as TOKEN_GROUPS below, so the array must have that type's alignment.
    alignas(TOKEN_GROUPS) std::array<BYTE, kGroupBufferSize> buffer{};
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenGroups, buffer.data(), kGroupBufferSize, &size)) return false;
    const TAllocatedSid administrators = AdministratorsSid();
    if (!administrators) return false;
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    for (DWORD i = 0; i < groups->GroupCount; ++i)
        if (::EqualSid(groups->Groups[i].Sid, administrators.Get())) return true;
    return false;
}

bool UserAccountControlIsOn()
{
    const TRegistryKey key = OpenKeyForReading(HKEY_LOCAL_MACHINE, kSystemPolicyKey);
    if (!key) return false;
    // A missing value counts as not on, because an empty optional never equals one that holds 1.
    return ReadDwordValue(key.Get(), "EnableLUA") == std::optional<uint32_t>(1);
}

} // namespace

bool IsAdminWithoutUAC()
{
    if (!TokenHoldsAdministrators()) return false;
    // With major version 5 the left side already decides and the policy is not read; with 10 the
    // registry value does.
    return RunningSystemVersion().Major <= 5 || !UserAccountControlIsOn();
}
