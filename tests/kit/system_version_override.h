// The Windows version that Wine hands the program under test, chosen for one scope through the prefix's defaults for kolvex.exe and taken away when the scope ends.
#pragma once

#include <string>

#include <windows.h>

class TSystemVersionOverride {
public:
    // `version` as Wine names its versions: "win10", "win81", "win7", ...
    explicit TSystemVersionOverride(const std::string& version)
    {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        ::RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                         static_cast<DWORD>(version.size() + 1));
        ::RegCloseKey(key);
    }
    ~TSystemVersionOverride() { ::RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
    TSystemVersionOverride(const TSystemVersionOverride&) = delete;
    TSystemVersionOverride& operator=(const TSystemVersionOverride&) = delete;

private:
    static constexpr char kKey[] = "Software\\Wine\\AppDefaults\\kolvex.exe";
};
