// TSettingsStore: where the program keeps its settings (the registry, or memory in tests), read and written by name.
#pragma once

#include <cstdint>
#include <string>

// Settings are text values read and written through ReadSetting and WriteSetting; a few windows keep
// integer and text values of their own directly under the same key. Value names compare without
// letter case. Every call stands alone: nothing is cached between calls.
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;

    // The setting's text, at most kMaxSettingLength characters; empty when it is missing or not text.
    virtual std::string ReadSetting(const std::string& name) = 0;
    // Stores the setting's text; a failure (no rights on the machine's part) is ignored.
    virtual void WriteSetting(const std::string& name, const std::string& text) = 0;

    // A window's integer value, or `absent` when it is missing or no integer.
    virtual int32_t ReadInteger(const std::string& name, int32_t absent) = 0;
    virtual void WriteInteger(const std::string& name, int32_t value) = 0;
    // A window's text value (whole), or `absent` when it is missing or not text.
    virtual std::string ReadText(const std::string& name, const std::string& absent) = 0;
    virtual void WriteText(const std::string& name, const std::string& text) = 0;
};
