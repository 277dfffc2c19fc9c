// The in-memory settings store: two hives of values by name, read and written under the same rules as the registry's.
#include "manager/settings/memory_settings_store.h"

#include <algorithm>
#include <utility>

#include "interpreter/script_text.h"

bool TMemorySettingsStore::TNameLess::operator()(const std::string& a, const std::string& b) const
{
    // Names that differ only in letter case are neither less than the other, so the map takes
    // "DataDir" and "DATADIR" as one entry. This must stay a strict ordering, or lookups in the
    // map break.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return UpCaseChar(x) < UpCaseChar(y); });
}

// Null both for a missing name and for one that holds an integer, so callers treat the wrong type
// as absent. The pointer leads into the map: use it before that name is stored again.
const std::string* TMemorySettingsStore::TextOf(TSettingsHive hive, const std::string& name) const
{
    const THiveValues& values = Values(hive);
    const auto found = values.find(name);
    return found == values.end() ? nullptr : std::get_if<std::string>(&found->second);
}

std::string TMemorySettingsStore::ReadSetting(const std::string& name)
{
    const std::string* text = TextOf(ReadHiveOf(name), name);
    // The cut is made on reading only: a text of 300 characters stays whole in the map and comes
    // back as its first 255.
    return text ? std::string(CutSettingText(*text)) : std::string();
}

void TMemorySettingsStore::WriteSetting(const std::string& name, const std::string& text)
{
    Store(WriteHiveOf(name), name, text);
}

int32_t TMemorySettingsStore::ReadInteger(const std::string& name, int32_t absent)
{
    const THiveValues& values = Values(TSettingsHive::User);
    const auto found = values.find(name);
    if (found == values.end()) return absent;
    // Nothing is converted between the types: a "5" stored as text gives `absent`, not 5.
    const int32_t* number = std::get_if<int32_t>(&found->second);
    return number ? *number : absent;
}

void TMemorySettingsStore::WriteInteger(const std::string& name, int32_t value)
{
    Store(TSettingsHive::User, name, value);
}

std::string TMemorySettingsStore::ReadText(const std::string& name, const std::string& absent)
{
    const std::string* text = TextOf(TSettingsHive::User, name);
    return text ? *text : absent;
}

void TMemorySettingsStore::WriteText(const std::string& name, const std::string& text)
{
    Store(TSettingsHive::User, name, text);
}

// Gives a copy with its type and full length, from the hive the caller names, so a test can see
// where a write really went.
std::optional<TMemorySettingsStore::TValue> TMemorySettingsStore::Stored(TSettingsHive hive,
                                                                         const std::string& name) const
{
    const THiveValues& values = Values(hive);
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

void TMemorySettingsStore::Store(TSettingsHive hive, const std::string& name, TValue value)
{
    // Replaces the old value even when its type differs. If the name is already there in another
    // letter case, the entry keeps its first spelling.
    Values(hive).insert_or_assign(name, std::move(value));
}
