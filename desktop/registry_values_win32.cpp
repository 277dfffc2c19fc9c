// Registry access through the "A" functions: keys owned by TRegistryKey, values of any type and length.
#include "desktop/registry_values.h"

#include <cstring>

namespace {

// REG_MULTI_SZ is not counted, so ReadStringValue gives none for a list instead of its first
// entry.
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
    // An existing key is opened with its values kept. The handle carries KEY_SET_VALUE alone, so
    // ReadValue fails on it.
    if (::RegCreateKeyExA(hive, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return {};
    return TRegistryKey(key);
}

TRegistryKey OpenKeyForWriting(HKEY hive, const std::string& path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(hive, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return {};
    return TRegistryKey(key);
}

bool DeleteKeyTree(HKEY hive, const std::string& path)
{
    return ::RegDeleteTreeA(hive, path.c_str()) == ERROR_SUCCESS;
}

std::optional<TRegistryValue> ReadValue(HKEY key, const std::string& name)
{
    TRegistryValue value;
    DWORD size = 0;
    // Without a buffer the call only reports the type and the byte count.
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The value may grow between the two calls: read again with the size the system then asks for.
    for (;;) {
        value.Data.assign(size, '\0');
        // In: the room in the buffer; out: the bytes delivered or, with ERROR_MORE_DATA, the bytes
        // needed. A value grown from 10 to 24 bytes fails the first pass with 24 here, and the
        // next pass allocates 24.
        DWORD read = size;
        const LSTATUS status = ::RegQueryValueExA(key, name.c_str(), nullptr, &value.Type,
                                                  reinterpret_cast<BYTE*>(value.Data.data()), &read);
        if (status == ERROR_MORE_DATA) {
            size = read;
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        // The value may also have shrunk since its size was asked; this cuts off the unused zero
        // bytes.
        value.Data.resize(read);
        return value;
    }
}

std::optional<std::string> ReadStringValue(HKEY key, const std::string& name)
{
    const std::optional<TRegistryValue> value = ReadValue(key, name);
    if (!value || !IsStringType(value->Type)) return std::nullopt;
    // Data stored without a NUL is kept whole: find then gives npos, which substr takes as "to the
    // end".
    return value->Data.substr(0, value->Data.find('\0'));
}

std::optional<uint32_t> ReadDwordValue(HKEY key, const std::string& name)
{
    const std::optional<TRegistryValue> value = ReadValue(key, name);
    // The registry does not enforce four bytes for a REG_DWORD, so the size check keeps the copy
    // below within the data.
    if (!value || value->Type != REG_DWORD || value->Data.size() != sizeof(uint32_t)) return std::nullopt;
    uint32_t number = 0;
    std::memcpy(&number, value->Data.data(), sizeof(number));
    return number;
}

bool WriteStringValue(HKEY key, const std::string& name, const std::string& text)
{
    // The stored data ends with its NUL.
    const auto size = static_cast<DWORD>(text.size() + 1);
    // A NUL inside the text is stored too, but ReadStringValue stops at it.
    return ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size) ==
           ERROR_SUCCESS;
}

bool WriteDwordValue(HKEY key, const std::string& name, uint32_t value)
{
    const DWORD data = value;
    // The type is set with the data, so an existing value of another type becomes a REG_DWORD.
    return ::RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) ==
           ERROR_SUCCESS;
}
