// The running system's version from the kernel, with the Windows API's query where the kernel has no answer.
#include "desktop/system_version.h"

#include <windows.h>

namespace {

using TRtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);

bool KernelVersion(TSystemVersion& version)
{
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    if (!ntdll) return false;
    const auto query = reinterpret_cast<TRtlGetVersion>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    if (!query) return false;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (query(&info) != 0) return false;
    version = {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
    return true;
}

} // namespace

TSystemVersion RunningSystemVersion()
{
    TSystemVersion version;
    if (KernelVersion(version)) return version;
    // The 95 family has no such kernel call; its answer to the API's query is the true one.
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!::GetVersionExA(&info)) return version;
    return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber};
}
