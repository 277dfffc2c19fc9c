// The registry settings store: each read or write opens the settings key of its hive, does its one value and closes the key.
#include "manager/settings/registry_settings_store.h"

#include <windows.h>

#include "desktop/registry_values.h"
#include "manager/settings/settings_hive.h"

namespace {

HKEY HiveKey(TSettingsHive hive) { return hive == TSettingsHive::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// No value covers a key that cannot be opened as well as a text that cannot be read; ReadSetting
// turns both into empty text, ReadText into the caller's `absent`.
std::optional<std::string> ReadString(TSettingsHive hive, const std::string& name)
{
    const TRegistryKey key = OpenKeyForReading(HiveKey(hive), kSettingsKeyPath);
    if (!key) return std::nullopt;
    return ReadStringValue(key.Get(), name);
}

// A failure (no rights on the machine's hive) goes unreported.
void WriteString(TSettingsHive hive, const std::string& name, const std::string& text)
{
    const TRegistryKey key = CreateKeyForWriting(HiveKey(hive), kSettingsKeyPath);
    if (key) WriteStringValue(key.Get(), name, text);
}

} // namespace

std::string TRegistrySettingsStore::ReadSetting(const std::string& name)
{
    const std::optional<std::string> text = ReadString(ReadHiveOf(name), name);
    // Cut with the same function as the in-memory store, so a long value reads alike from both.
    return text ? std::string(CutSettingText(*text)) : std::string();
}

void TRegistrySettingsStore::WriteSetting(const std::string& name, const std::string& text)
{
    // The hive for writing is asked for separately from the one for reading, since the two differ
    // for SchedRun.
    WriteString(WriteHiveOf(name), name, text);
}

int32_t TRegistrySettingsStore::ReadInteger(const std::string& name, int32_t absent)
{
    const TRegistryKey key = OpenKeyForReading(HKEY_CURRENT_USER, kSettingsKeyPath);
    if (!key) return absent;
    const std::optional<uint32_t> value = ReadDwordValue(key.Get(), name);
    // The registry holds the number unsigned, and the cast restores the sign: -1 is written as
    // 4294967295 and comes back as -1.
    return value ? static_cast<int32_t>(*value) : absent;
}

void TRegistrySettingsStore::WriteInteger(const std::string& name, int32_t value)
{
    const TRegistryKey key = CreateKeyForWriting(HKEY_CURRENT_USER, kSettingsKeyPath);
    // When the key could not be opened the value is dropped and the caller is not told, as with
    // texts.
    if (key) WriteDwordValue(key.Get(), name, static_cast<uint32_t>(value));
}

std::string TRegistrySettingsStore::ReadText(const std::string& name, const std::string& absent)
{
    // The text is not cut here, unlike in ReadSetting, and `absent` stands in only when no text
    // was read.
    return ReadString(TSettingsHive::User, name).value_or(absent);
}

void TRegistrySettingsStore::WriteText(const std::string& name, const std::string& text)
{
    WriteString(TSettingsHive::User, name, text);
}
