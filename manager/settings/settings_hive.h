// Where the settings live: the key path, the hive of each setting when read and when written, and the longest text read.
#pragma once

#include <cstddef>
#include <string_view>

enum class TSettingsHive { User, Machine };

// The key of the settings, below the user's hive and (for the scheduler's settings) the machine's.
inline constexpr const char* kSettingsKeyPath = "Software\\Pelwor\\Kolvex";

// ReadSetting gives at most this many characters; a longer value is cut.
inline constexpr size_t kMaxSettingLength = 255;

// The scheduler's settings (SchedSvc, SchedExePath, SchedRun, named exactly so) are read from the
// machine's hive, everything else from the user's.
TSettingsHive ReadHiveOf(std::string_view name);
// SchedSvc and SchedExePath are written to the machine's hive; SchedRun is written to the user's,
// so ReadSetting (which reads SchedRun from the machine's) does not see what WriteSetting stored.
TSettingsHive WriteHiveOf(std::string_view name);

// The text as ReadSetting gives it: cut to kMaxSettingLength characters.
inline std::string_view CutSettingText(std::string_view text) { return text.substr(0, kMaxSettingLength); }
