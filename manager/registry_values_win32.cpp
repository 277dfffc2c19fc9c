// Registry access through the "A" functions: keys owned by TRegistryKey, string values of any length, REG_DWORD values.
#include "manager/registry_values.h"

namespace {

// Reads and writes single registry values through key handles that the two opening functions hand
// out in an owning TRegistryKey. Reading and writing use separate handles with different access
// rights. The system's error code is not passed on: a failure shows as an empty key, no value or
// false.
bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

} // namespace

TRegistryKey OpenKeyForReading(HKEY hive, const std::string& path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    return TRegistryKey(key);
}

TRegistryKey CreateKeyForWriting(HKEY hive, const std::string& path)
{
    HKEY key = nullptr;
    // An existing key is opened, a missing one created with its missing parents. The handle may
    // only set values, so the reading functions fail on it.
    if (::RegCreateKeyExA(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return {};
    return TRegistryKey(key);
}

std::optional<std::string> ReadStringValue(HKEY key, const std::string& name)
{
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call reports just the type and the size in bytes.
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (!IsStringType(type)) return std::nullopt;
    // The value may grow between the two calls: read again with the size the system then asks for.
    for (;;) {
        std::string buffer(size + 1, '\0');
        DWORD read = size;
        const LSTATUS status =
            ::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read);
        if (status == ERROR_MORE_DATA) {
            // After ERROR_MORE_DATA the call has left the size now needed in `read`.
            size = read;
            continue;
        }
        // The type is checked again because the value may have been replaced since the first call.
        if (status != ERROR_SUCCESS || !IsStringType(type)) return std::nullopt;
        buffer.resize(read);
        // Stored data may or may not end with a NUL: the four bytes of "abc" and its NUL give
        // "abc", and without any NUL the whole text stays.
        return buffer.substr(0, buffer.find('\0'));
    }
}

std::optional<uint32_t> ReadDwordValue(HKEY key, const std::string& name)
{
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Four bytes of REG_BINARY would fit the size, so the type must match too.
    if (type != REG_DWORD || size != sizeof(value)) return std::nullopt;
    return value;
}

bool WriteStringValue(HKEY key, const std::string& name, const std::string& text)
{
    // The stored data ends with its NUL.
    const auto size = static_cast<DWORD>(text.size() + 1);
    return ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size) ==
           ERROR_SUCCESS;
}

bool WriteDwordValue(HKEY key, const std::string& name, uint32_t value)
{
    const DWORD data = value;
    return ::RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
           ERROR_SUCCESS;
}
