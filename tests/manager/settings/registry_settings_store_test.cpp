// The registry settings store keeps the store's rules on the real registry: both hives, the settings key made on the first write.
#include <gtest/gtest.h>

#include <windows.h>

#include "manager/settings/registry_settings_store.h"
#include "tests/manager/settings/registry_fixture.h"
#include "tests/manager/settings/settings_store_contract.h"

namespace {

// Runs the shared store contract against the real registry. Seeding and raw reads go through Win32
// calls on the hive that HiveKey picks, while the contract's own reads and writes go through the
// store, so each route checks the other. The settings keys are real and shared by the whole
// account, so tests that use them cannot run at the same time.
HKEY HiveKey(TSettingsHive hive) { return hive == TSettingsHive::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

class RegistryBackend {
public:
    TSettingsStore& Store() { return store_; }
    void Clear() { RemoveSettingsKeys(); }
    void SeedText(TSettingsHive hive, const std::string& name, const std::string& text)
    {
        SetTestValue(HiveKey(hive), kSettingsKeyPath, name, REG_SZ, StringBytes(text));
    }
    void SeedInteger(TSettingsHive hive, const std::string& name, int32_t value)
    {
        SetTestValue(HiveKey(hive), kSettingsKeyPath, name, REG_DWORD, DwordBytes(static_cast<DWORD>(value)));
    }
    std::optional<std::string> TextIn(TSettingsHive hive, const std::string& name)
    {
        char buffer[512] = {};
        DWORD size = sizeof(buffer);
        // RRF_RT_REG_SZ makes a value of another type fail just as an absent one does, so both
        // give nullopt. Text that needs more than 512 bytes with its terminator fails too.
        if (::RegGetValueA(HiveKey(hive), kSettingsKeyPath, name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return std::string(buffer);
    }

private:
    TRegistrySettingsStore store_;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Registry, SettingsStoreContract, RegistryBackend);
