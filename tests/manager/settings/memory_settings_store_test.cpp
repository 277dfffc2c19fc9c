// The in-memory settings store keeps the rules of the registry's, so code tested over it behaves the same on the real one.
#include <gtest/gtest.h>

#include "manager/settings/memory_settings_store.h"
#include "tests/manager/settings/settings_store_contract.h"

namespace {

class MemoryBackend {
public:
    TSettingsStore& Store() { return store_; }
    void Clear() { store_ = {}; }
    void SeedText(TSettingsHive hive, const std::string& name, const std::string& text) { store_.Store(hive, name, text); }
    void SeedInteger(TSettingsHive hive, const std::string& name, int32_t value) { store_.Store(hive, name, value); }
    std::optional<std::string> TextIn(TSettingsHive hive, const std::string& name)
    {
        const auto value = store_.Stored(hive, name);
        if (!value) return std::nullopt;
        const std::string* text = std::get_if<std::string>(&*value);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }

private:
    TMemorySettingsStore store_;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, SettingsStoreContract, MemoryBackend);
