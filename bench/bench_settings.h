// TBenchSettings: the program's settings for a benchmark's runs of kolvex.exe, written to the user's hive for the benchmark's time and deleted after it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "desktop/registry_values.h"
#include "manager/settings/settings_hive.h"

class TBenchSettings {
public:
    explicit TBenchSettings(const std::string& dataFolder)
    {
        const TRegistryKey key = CreateKeyForWriting(HKEY_CURRENT_USER, kSettingsKeyPath);
        for (const auto& [name, value] : Values(dataFolder)) WriteStringValue(key.Get(), name, value);
    }
    ~TBenchSettings()
    {
        for (const auto& [name, value] : Values({})) ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kSettingsKeyPath, name.c_str());
    }
    TBenchSettings(const TBenchSettings&) = delete;
    TBenchSettings& operator=(const TBenchSettings&) = delete;

private:
    // The data folder, started hidden to the tray, without the welcome notice and the notice before Run Now.
    static std::vector<std::pair<std::string, std::string>> Values(const std::string& dataFolder)
    {
        return {{"DataDir", dataFolder}, {"StartMin", "1"}, {"TrayReminder", "1"}, {"RunReminder", "1"}};
    }
};
