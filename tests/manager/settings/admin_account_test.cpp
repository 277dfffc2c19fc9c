// The administrator test against the real token and the machine's account control policy (CheckTokenMembership as the judge of the token).
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "manager/settings/admin_account.h"
#include "tests/manager/settings/registry_fixture.h"
#include "ui/handles.h"

namespace {

// A null token makes the system check the calling thread's effective token. Under account control
// an administrator's filtered token holds the group for denial only, so the answer is then false.
bool TokenIsAdministrators()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    if (!::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                    0, 0, &sid))
        return false;
    const TAllocatedSid administrators(sid);
    BOOL member = FALSE;
    // A failed check counts as not being an administrator.
    return ::CheckTokenMembership(nullptr, administrators.Get(), &member) && member;
}

DWORD MajorVersion()
{
    OSVERSIONINFOA info{};
    // The size must be set before the call, or GetVersionExA fails; the version would then stay 0
    // and account control would not count.
    info.dwOSVersionInfoSize = sizeof(info);
    ::GetVersionExA(&info);
    return info.dwMajorVersion;
}

// The type is part of the case because the same "1" counts as a REG_DWORD but not as text.
struct PolicyCase {
    const char* description;
    DWORD type;  // REG_NONE: no EnableLUA value
    std::string bytes;
    bool controlOn;
};

TEST(IsAdminWithoutUAC, AnAdministratorQualifiesUnlessAccountControlIsTheInteger1)
{
    const bool administrator = TokenIsAdministrators();
    // Account control exists from major version 6 on; on older systems EnableLUA must change
    // nothing.
    const bool controlCounts = MajorVersion() > 5;
    const PolicyCase cases[] = {
        {"no policy value", REG_NONE, "", false},
        {"EnableLUA 0", REG_DWORD, DwordBytes(0), false},
        {"EnableLUA 1", REG_DWORD, DwordBytes(1), true},
        {"EnableLUA 2", REG_DWORD, DwordBytes(2), false},
        {"EnableLUA as the text 1", REG_SZ, StringBytes("1"), false},
    };
    TScopedRegistryValue enableLua = AccountControlValue();
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.description);
        if (c.type == REG_NONE)
            enableLua.Remove();
        else
            enableLua.Set(c.type, c.bytes);
        // For an administrator on version 6, EnableLUA 1 gives true && !(true && true), which is
        // false, and every other case gives true. Without administrator rights all five cases
        // expect false.
        EXPECT_EQ(IsAdminWithoutUAC(), administrator && !(controlCounts && c.controlOn));
    }
}

} // namespace
