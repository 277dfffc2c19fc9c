// Typed settings over the table: defaults filled in (and stored where the table says so), flags read by kind, numbers within bounds.
#include "manager/settings/settings_access.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "manager/settings/settings_table.h"

namespace {

std::string StoredOrDefault(TSettingsStore& store, const std::string& name, const TSettingInfo* entry)
{
    std::string text = store.ReadSetting(name);
    // A name without a table entry has no default, so its stored text is returned even when empty.
    if (!text.empty() || !entry) return text;
    // Here a read can write: with nothing stored for StartMin, "1" is stored and then returned. An
    // empty default is not stored, as it would read back like a missing setting.
    if (entry->WritesDefault() && !entry->Default.empty()) store.WriteSetting(name, std::string(entry->Default));
    return std::string(entry->Default);
}

std::optional<bool> TrueFalseValue(std::string_view text)
{
    if (SameText(text, "True")) return true;
    if (SameText(text, "False")) return false;
    // "0" is false and other whole numbers, such as "2" or "-1", are true.
    if (const std::optional<int64_t> number = TryStrToInt64(text)) return *number != 0;
    return std::nullopt;
}

std::optional<int32_t> NumberWithin(std::string_view text, int32_t least, int32_t most)
{
    const std::optional<int64_t> number = TryStrToInt64(text);
    if (!number) return std::nullopt;
    // Clamped while still 64 bits wide, then narrowed: 5000000000 becomes `most` instead of
    // wrapping round. For SortCol, whose bounds are 0 to 7, "12" gives 7.
    return static_cast<int32_t>(std::clamp<int64_t>(*number, least, most));
}

} // namespace

std::string SettingOr(TSettingsStore& store, const std::string& name)
{
    return StoredOrDefault(store, name, FindSetting(name));
}

bool SettingFlag(TSettingsStore& store, const std::string& name)
{
    const TSettingInfo* entry = FindSetting(name);
    const std::string text = StoredOrDefault(store, name, entry);
    // An unknown name takes FlagOn1 and so never reaches the TrueFalse case, which uses `entry`
    // without a null check.
    const TSettingKind kind = entry ? entry->Kind : TSettingKind::FlagOn1;
    switch (kind) {
    // The two digit kinds differ on unexpected text: "no" is on for AllowClose (FlagOff0) but off
    // for GridLines (FlagOn1).
    case TSettingKind::FlagOff0: return text != "0";
    // The stored text is tried first, then the table's default, then false: "maybe" stored for
    // RunFromTop gives true through its default "True".
    case TSettingKind::TrueFalse: return TrueFalseValue(text).value_or(TrueFalseValue(entry->Default).value_or(false));
    default: return text == "1";
    }
}

void WriteSettingFlag(TSettingsStore& store, const std::string& name, bool on)
{
    const TSettingInfo* entry = FindSetting(name);
    if (entry && entry->Kind == TSettingKind::TrueFalse) {
        store.WriteSetting(name, on ? "True" : "False");
        return;
    }
    // Unknown names are written this way too, which matches SettingFlag reading them as FlagOn1.
    store.WriteSetting(name, on ? "1" : "0");
}

std::optional<int32_t> SettingNumber(TSettingsStore& store, const std::string& name)
{
    const TSettingInfo* entry = FindSetting(name);
    const std::string text = StoredOrDefault(store, name, entry);
    if (!entry) return NumberWithin(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (const std::optional<int32_t> number = NumberWithin(text, entry->Least, entry->Most)) return number;
    // Reached when the text is no number: "abc" in ViewStyle gives its default 1, while Top, whose
    // default is empty, gives no value.
    return NumberWithin(entry->Default, entry->Least, entry->Most);
}

std::optional<int32_t> SettingNumberOrZero(TSettingsStore& store, const std::string& name)
{
    const TSettingInfo* entry = FindSetting(name);
    const std::string text = StoredOrDefault(store, name, entry);
    // Must come before the conversion, which would turn empty text into 0 and hide from the caller
    // that nothing is set.
    if (text.empty()) return std::nullopt;
    // The 0 is still clamped: "abc" in Split becomes 0 and then 1, its least, where SettingNumber
    // would give the default 150.
    const int64_t number = TryStrToInt64(text).value_or(0);
    const int32_t least = entry ? entry->Least : std::numeric_limits<int32_t>::min();
    const int32_t most = entry ? entry->Most : std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp<int64_t>(number, least, most));
}

void WriteSettingNumber(TSettingsStore& store, const std::string& name, int32_t value)
{
    // Bounds are not applied on writing, only when the number is read: 0 written to Split is
    // stored as "0" and reads as 1.
    store.WriteSetting(name, IntToStr(value));
}
