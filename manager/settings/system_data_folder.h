// The data folder rule settled over the real system: the account, the shell's documents folder, the file system and the shell's file operation.
#pragma once

#include <string>

#include "manager/settings/data_folder.h"
#include "manager/settings/settings_store.h"

// `programFolder` (no trailing backslash) holds the Samples folder that seeds a new data folder.
TDataFolder SettleSystemDataFolder(TSettingsStore& settings, const std::string& programFolder);
