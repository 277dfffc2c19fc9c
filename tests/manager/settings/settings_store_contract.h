// The rules every settings store keeps, as typed tests over a backend: the text cut, letter case of names, the hives, absent and mistyped values, integers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "manager/settings/settings_hive.h"
#include "manager/settings/settings_store.h"

// A backend gives the store under test and raw access to what each hive holds:
//   TSettingsStore& Store();
//   void Clear();                                             // both hives hold no settings
//   void SeedText(TSettingsHive, const std::string& name, const std::string& text);
//   void SeedInteger(TSettingsHive, const std::string& name, int32_t value);
//   std::optional<std::string> TextIn(TSettingsHive, const std::string& name);
template <typename Backend>
class SettingsStoreContract : public ::testing::Test {
protected:
    void SetUp() override { backend.Clear(); }
    void TearDown() override { backend.Clear(); }
    TSettingsStore& Store() { return backend.Store(); }

    Backend backend;
};

TYPED_TEST_SUITE_P(SettingsStoreContract);

TYPED_TEST_P(SettingsStoreContract, ALongValueReadsAsItsFirst255CharactersButWholeAsAWindowsText)
{
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
    this->backend.SeedText(TSettingsHive::User, "ExternalEditor", text);

    EXPECT_EQ(this->Store().ReadSetting("ExternalEditor"), text.substr(0, 255));
    EXPECT_EQ(this->Store().ReadText("ExternalEditor", "absent"), text);
}

TYPED_TEST_P(SettingsStoreContract, ValueNamesCompareWithoutLetterCase)
{
    TSettingsStore& store = this->Store();
    store.WriteSetting("PauseKeyID", "Shift+Esc");
    EXPECT_EQ(store.ReadSetting("PauseKeyId"), "Shift+Esc");
    store.WriteSetting("pausekeyid", "Ctrl+Q");
    EXPECT_EQ(store.ReadSetting("PAUSEKEYID"), "Ctrl+Q");

    store.WriteInteger("EditorWidth", 640);
    EXPECT_EQ(store.ReadInteger("editorwidth", 0), 640);
    store.WriteText("Font.Name", "Courier New");
    EXPECT_EQ(store.ReadText("FONT.NAME", ""), "Courier New");
}

TYPED_TEST_P(SettingsStoreContract, EachSettingIsWrittenToAndReadFromItsHive)
{
    using enum TSettingsHive;
    struct HiveCase {
        const char* name;
        TSettingsHive written;
        TSettingsHive read;
    };
    const HiveCase cases[] = {
        {"SchedSvc", Machine, Machine},
        {"SchedExePath", Machine, Machine},
        // Written to the user's hive, read from the machine's.
        {"SchedRun", User, Machine},
        {"DataDir", User, User},
        // Only the exact names belong to the machine.
        {"schedsvc", User, User},
    };
    for (const HiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        this->backend.Clear();
        const TSettingsHive other = c.written == User ? Machine : User;
        this->Store().WriteSetting(c.name, "written");
        EXPECT_EQ(this->backend.TextIn(c.written, c.name), std::optional<std::string>("written"));
        EXPECT_EQ(this->backend.TextIn(other, c.name), std::nullopt);

        this->backend.SeedText(User, c.name, "user's");
        this->backend.SeedText(Machine, c.name, "machine's");
        EXPECT_EQ(this->Store().ReadSetting(c.name), c.read == User ? "user's" : "machine's");
    }
}

TYPED_TEST_P(SettingsStoreContract, AbsentAndMistypedValuesReadAsEmptyOrTheGivenDefault)
{
    TSettingsStore& store = this->Store();
    // No key at all.
    EXPECT_EQ(store.ReadSetting("LogViewer"), "");
    EXPECT_EQ(store.ReadSetting("SchedSvc"), "");
    EXPECT_EQ(store.ReadInteger("EditorHeight", -3), -3);
    EXPECT_EQ(store.ReadText("lFontName", "Arial"), "Arial");

    this->backend.SeedInteger(TSettingsHive::User, "LogViewer", 7);
    this->backend.SeedText(TSettingsHive::User, "EditorHeight", "480");
    EXPECT_EQ(store.ReadSetting("LogViewer"), "");
    EXPECT_EQ(store.ReadText("LogViewer", "Arial"), "Arial");
    EXPECT_EQ(store.ReadInteger("EditorHeight", -3), -3);
    EXPECT_EQ(store.ReadInteger("Missing", 12), 12);
}

TYPED_TEST_P(SettingsStoreContract, IntegersKeepEveryValueTheyHold)
{
    for (const int32_t value : {0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(value);
        this->Store().WriteInteger("lFontColor", value);
        EXPECT_EQ(this->Store().ReadInteger("lFontColor", 99), value);
    }
    // Integers are the windows' own values: ReadSetting sees no text there.
    EXPECT_EQ(this->Store().ReadSetting("lFontColor"), "");
}

REGISTER_TYPED_TEST_SUITE_P(SettingsStoreContract, ALongValueReadsAsItsFirst255CharactersButWholeAsAWindowsText,
                            ValueNamesCompareWithoutLetterCase, EachSettingIsWrittenToAndReadFromItsHive,
                            AbsentAndMistypedValuesReadAsEmptyOrTheGivenDefault, IntegersKeepEveryValueTheyHold);
