// The input desktop read by name, the lock looked up in the user library, the screen saver's system command, and the automatic-logon key with its restricted access.
#include "manager/services/workstation_win32.h"

#include <array>

#include <windows.h>

#include "desktop/registry_values.h"
#include "desktop/system_error_text.h"
#include "ui/handles.h"

namespace {

constexpr const char* kAutoLogonParentPath = "Software\\Pelwor";
constexpr size_t kDesktopNameLength = 256;

// A security descriptor whose protected access list lets only the system and the administrators
// in, with every right, inherited by keys below; nothing of the parent's list comes in.
class TSystemAndAdministratorsOnly {
public:
    TSystemAndAdministratorsOnly()
    {
        valid_ = AddSid(WinLocalSystemSid, systemSid_) && AddSid(WinBuiltinAdministratorsSid, administratorsSid_) &&
                 BuildList() && ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
                 ::SetSecurityDescriptorDacl(&descriptor_, TRUE, List(), FALSE) &&
                 ::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    TSystemAndAdministratorsOnly(const TSystemAndAdministratorsOnly&) = delete;
    TSystemAndAdministratorsOnly& operator=(const TSystemAndAdministratorsOnly&) = delete;

    bool Valid() const { return valid_; }
    PSECURITY_DESCRIPTOR Descriptor() { return &descriptor_; }

private:
    using TSidBuffer = std::array<BYTE, SECURITY_MAX_SID_SIZE>;

    static bool AddSid(WELL_KNOWN_SID_TYPE type, TSidBuffer& sid)
    {
        DWORD size = static_cast<DWORD>(sid.size());
        return ::CreateWellKnownSid(type, nullptr, sid.data(), &size) != FALSE;
    }
    PACL List() { return reinterpret_cast<PACL>(list_.data()); }
    bool BuildList()
    {
        constexpr DWORD kInherited = CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE;
        return ::InitializeAcl(List(), static_cast<DWORD>(list_.size()), ACL_REVISION) &&
               ::AddAccessAllowedAceEx(List(), ACL_REVISION, kInherited, KEY_ALL_ACCESS, systemSid_.data()) &&
               ::AddAccessAllowedAceEx(List(), ACL_REVISION, kInherited, KEY_ALL_ACCESS, administratorsSid_.data());
    }

    TSidBuffer systemSid_{};
    TSidBuffer administratorsSid_{};
    alignas(ACL) std::array<BYTE, sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE)> list_{};
    SECURITY_DESCRIPTOR descriptor_{};
    bool valid_ = false;
};

// The automatic-logon key opened for setting values, with the restricted list on it; empty when
// the hive refuses (no rights) or the list cannot be made.
TRegistryKey OpenRestrictedLogonKey()
{
    TSystemAndAdministratorsOnly access;
    if (!access.Valid()) return {};
    // The parents keep the hive's own access; only the automatic-logon key is restricted.
    if (!CreateKeyForWriting(HKEY_LOCAL_MACHINE, kAutoLogonParentPath)) return {};
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), access.Descriptor(), FALSE};
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAutoLogonKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE | WRITE_DAC, &attributes, &key, &disposition) != ERROR_SUCCESS)
        return {};
    TRegistryKey opened(key);
    // A key made before (by an older version, or by hand) may let everyone read it.
    if (disposition == REG_OPENED_EXISTING_KEY &&
        ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, access.Descriptor()) != ERROR_SUCCESS)
        return {};
    return opened;
}

} // namespace

std::string GetInputDesktopName()
{
    const TDesktopHandle desktop(::OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS));
    if (!desktop) return "Error: " + SystemErrorText(::GetLastError());
    std::array<char, kDesktopNameLength> name{};
    DWORD needed = 0;
    if (!::GetUserObjectInformationA(desktop.Get(), UOI_NAME, name.data(), static_cast<DWORD>(name.size()), &needed))
        return "Error: " + SystemErrorText(::GetLastError());
    return std::string(name.data());
}

bool DoLockWorkStation()
{
    using TLock = BOOL(WINAPI*)();
    const HMODULE user = ::GetModuleHandleA("user32.dll");
    if (!user) return false;
    const auto lock = reinterpret_cast<TLock>(reinterpret_cast<void*>(::GetProcAddress(user, "LockWorkStation")));
    return lock && lock() != FALSE;
}

// Posted, not sent: the end of a run never waits on the desktop's owner.
void StartScreenSaver() { ::PostMessageA(::GetDesktopWindow(), WM_SYSCOMMAND, SC_SCREENSAVE, 0); }

void WriteAutoLogonValue(const std::string& name, const std::string& text)
{
    const TRegistryKey key = OpenRestrictedLogonKey();
    if (key) WriteStringValue(key.Get(), name, text);
}

void DeleteAutoLogonValue(const std::string& name)
{
    const TRegistryKey key = OpenKeyForWriting(HKEY_LOCAL_MACHINE, kAutoLogonKeyPath);
    if (key) ::RegDeleteValueA(key.Get(), name.c_str());
}

void TSystemUnlock::StartLogonService()
{
    StartServiceByName(manager_, host_, kLogonServiceName, {}, true, false);
}
