// The program's wiring takes the script key prefix from the settings, the built-in one when none is stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "manager/program/program_wiring.h"
#include "manager/settings/registry_settings_store.h"
#include "tests/manager/settings/registry_fixture.h"

namespace {

struct PrefixCase {
    std::optional<std::string> stored;
    std::string prefix;
};

TEST(ProgramSettings, TheHostFormCiphersWithTheScriptKeyPrefixSetting)
{
    const PrefixCase cases[] = {{std::nullopt, kScriptKeyPrefix}, {"", kScriptKeyPrefix}, {"QRS", "QRS"}};
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        RemoveSettingsKeys();
        if (c.stored) TRegistrySettingsStore().WriteSetting("ScriptKeyPrefix", *c.stored);
        TKolvexProgram program("kolvex.exe -NOSYSTRAY");
        EXPECT_EQ(program.HostForm().State().ScriptKeyPrefix, c.prefix);
    }
    RemoveSettingsKeys();
}

} // namespace
