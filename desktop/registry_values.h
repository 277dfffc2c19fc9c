// Registry keys opened for one call and the values under them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <windows.h>

#include "ui/handles.h"

// The key opened for reading; empty when it is missing or cannot be opened.
TRegistryKey OpenKeyForReading(HKEY hive, const std::string& path);
// The key, made with any missing parents, opened for setting values; empty when that fails (no rights).
TRegistryKey CreateKeyForWriting(HKEY hive, const std::string& path);

// The existing key opened for setting and deleting values; empty when it is missing or cannot be opened.
TRegistryKey OpenKeyForWriting(HKEY hive, const std::string& path);
// Deletes the key with every key and value below it; false when that fails.
bool DeleteKeyTree(HKEY hive, const std::string& path);

// A value as stored: its type and its bytes.
struct TRegistryValue {
    DWORD Type = REG_NONE;
    std::string Data;
};

// The value's type and bytes, of any length; none when the value is missing or cannot be read.
std::optional<TRegistryValue> ReadValue(HKEY key, const std::string& name);
// A string value (REG_SZ, or REG_EXPAND_SZ left unexpanded), up to its first NUL; none when the
// value is missing or of another type.
std::optional<std::string> ReadStringValue(HKEY key, const std::string& name);
// A REG_DWORD value; none when it is missing or of another type.
std::optional<uint32_t> ReadDwordValue(HKEY key, const std::string& name);

bool WriteStringValue(HKEY key, const std::string& name, const std::string& text);
bool WriteDwordValue(HKEY key, const std::string& name, uint32_t value);
