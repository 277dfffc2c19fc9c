// The hive rule of the settings: which names the machine's hive holds.
#include "manager/settings/settings_hive.h"

TSettingsHive ReadHiveOf(std::string_view name)
{
    const bool machine = name == "SchedSvc" || name == "SchedExePath" || name == "SchedRun";
    return machine ? TSettingsHive::Machine : TSettingsHive::User;
}

TSettingsHive WriteHiveOf(std::string_view name)
{
    const bool machine = name == "SchedSvc" || name == "SchedExePath";
    return machine ? TSettingsHive::Machine : TSettingsHive::User;
}
