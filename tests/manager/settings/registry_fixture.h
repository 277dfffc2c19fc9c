// Registry set-ups of the Windows settings tests: the settings keys removed, and one value set for a scope and put back after it.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <windows.h>

#include "ui/handles.h"

// Removes Software\Pelwor from both hives, so no setting is stored.
inline void RemoveSettingsKeys()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Pelwor");
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Pelwor");
}

inline TRegistryKey OpenTestKey(HKEY hive, const std::string& path)
{
    HKEY key = nullptr;
    ::RegCreateKeyExA(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return TRegistryKey(key);
}

inline void SetTestValue(HKEY hive, const std::string& path, const std::string& name, DWORD type,
                         const std::string& bytes)
{
    const TRegistryKey key = OpenTestKey(hive, path);
    ::RegSetValueExA(key.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                     static_cast<DWORD>(bytes.size()));
}

inline std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), sizeof(value)); }
inline std::string StringBytes(const std::string& text) { return std::string(text.c_str(), text.size() + 1); }

// One value as a test sets it; what was there before comes back at the end of the scope.
class TScopedRegistryValue {
public:
    TScopedRegistryValue(HKEY hive, std::string path, std::string name)
        : hive_(hive), path_(std::move(path)), name_(std::move(name))
    {
        const TRegistryKey key = OpenTestKey(hive_, path_);
        DWORD size = 0;
        if (::RegQueryValueExA(key.Get(), name_.c_str(), nullptr, &type_, nullptr, &size) != ERROR_SUCCESS) return;
        std::string bytes(size, '\0');
        ::RegQueryValueExA(key.Get(), name_.c_str(), nullptr, &type_, reinterpret_cast<BYTE*>(bytes.data()), &size);
        before_ = bytes;
    }
    ~TScopedRegistryValue()
    {
        if (before_) {
            SetTestValue(hive_, path_, name_, type_, *before_);
            return;
        }
        Remove();
    }
    TScopedRegistryValue(const TScopedRegistryValue&) = delete;
    TScopedRegistryValue& operator=(const TScopedRegistryValue&) = delete;

    void Set(DWORD type, const std::string& bytes) { SetTestValue(hive_, path_, name_, type, bytes); }
    void Remove()
    {
        const TRegistryKey key = OpenTestKey(hive_, path_);
        ::RegDeleteValueA(key.Get(), name_.c_str());
    }

private:
    HKEY hive_;
    std::string path_;
    std::string name_;
    DWORD type_ = REG_NONE;
    std::optional<std::string> before_;
};

// The machine's user account control switch.
inline TScopedRegistryValue AccountControlValue()
{
    return {HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System", "EnableLUA"};
}
