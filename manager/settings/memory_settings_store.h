// TMemorySettingsStore: settings kept in memory, with the registry's hive rule, text cut and letter case, for tests of code that uses settings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "manager/settings/settings_hive.h"
#include "manager/settings/settings_store.h"

class TMemorySettingsStore : public TSettingsStore {
public:
    using TValue = std::variant<std::string, int32_t>;

    std::string ReadSetting(const std::string& name) override;
    void WriteSetting(const std::string& name, const std::string& text) override;
    int32_t ReadInteger(const std::string& name, int32_t absent) override;
    void WriteInteger(const std::string& name, int32_t value) override;
    std::string ReadText(const std::string& name, const std::string& absent) override;
    void WriteText(const std::string& name, const std::string& text) override;

    // What a hive holds under a name, as a test sets it up or looks at it.
    std::optional<TValue> Stored(TSettingsHive hive, const std::string& name) const;
    void Store(TSettingsHive hive, const std::string& name, TValue value);

private:
    // Value names as the registry compares them: letter case does not count.
    struct TNameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using THiveValues = std::map<std::string, TValue, TNameLess>;

    THiveValues& Values(TSettingsHive hive) { return hive == TSettingsHive::Machine ? machine_ : user_; }
    const THiveValues& Values(TSettingsHive hive) const { return hive == TSettingsHive::Machine ? machine_ : user_; }
    const std::string* TextOf(TSettingsHive hive, const std::string& name) const;

    THiveValues user_;
    THiveValues machine_;
};
