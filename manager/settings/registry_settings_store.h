// TRegistrySettingsStore: the settings in the registry, under Software\Pelwor\Kolvex of the user's hive (and the machine's for the scheduler).
#pragma once

#include <cstdint>
#include <string>

#include "manager/settings/settings_store.h"

// Every call opens the key and closes it again; reads open it read-only. GUI thread only.
class TRegistrySettingsStore : public TSettingsStore {
public:
    std::string ReadSetting(const std::string& name) override;
    void WriteSetting(const std::string& name, const std::string& text) override;
    int32_t ReadInteger(const std::string& name, int32_t absent) override;
    void WriteInteger(const std::string& name, int32_t value) override;
    std::string ReadText(const std::string& name, const std::string& absent) override;
    void WriteText(const std::string& name, const std::string& text) override;
};
