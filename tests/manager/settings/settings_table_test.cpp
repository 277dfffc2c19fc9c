// The settings table and its typed reads: rows that hold together, defaults (stored where the program writes them), flags by kind, numbers within bounds.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "interpreter/interpreter_state.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "manager/settings/memory_settings_store.h"
#include "manager/settings/settings_access.h"
#include "manager/settings/settings_table.h"

namespace {

// Checks the settings table row by row, then the reads and writes that take their kind, default
// and bounds from it. Most tests walk a list of cases: each case gets an empty in-memory store,
// puts at most one text in the user's hive, makes one read and compares the answer. Seeding and
// checking go through Store and Stored, around the access functions under test, so a mistake there
// cannot hide itself. UserText expects text: it gives nullopt for an absent value, and std::get
// throws on an integer.
std::optional<std::string> UserText(const TMemorySettingsStore& store, const std::string& name)
{
    const auto value = store.Stored(TSettingsHive::User, name);
    if (!value) return std::nullopt;
    return std::get<std::string>(*value);
}

TEST(SettingsTable, EveryRowHoldsTogether)
{
    std::set<std::string> names;
    for (const TSettingInfo& entry : AllSettings()) {
        const std::string name(entry.Name);
        SCOPED_TRACE(name);
        // Lookup ignores letter case, so two names that differ only in case would hide one
        // another; the set holds them in upper case to catch that.
        EXPECT_TRUE(names.insert(UpperCase(name)).second) << "named twice";
        // A family row answers only to its name plus a tag, so the row Column is looked up as
        // ColumnTag. Comparing addresses shows that the lookup ends at this very row and not at
        // another one that also matches.
        EXPECT_EQ(FindSetting(entry.IsFamily() ? name + "Tag" : name), &entry);
        EXPECT_LE(entry.Least, entry.Most);
        if (entry.WritesDefault()) {
            EXPECT_FALSE(entry.Default.empty()) << "nothing to write";
        }
        switch (entry.Kind) {
        case TSettingKind::FlagOn1:
        case TSettingKind::FlagOff0: EXPECT_TRUE(entry.Default == "1" || entry.Default == "0"); break;
        case TSettingKind::TrueFalse: EXPECT_TRUE(entry.Default == "True" || entry.Default == "False"); break;
        case TSettingKind::Number:
            // An empty default is allowed and means that the setting has none. When there is one
            // it must parse and lie within the bounds, or an unset value would read as a number
            // that a stored one could never give.
            if (!entry.Default.empty()) {
                const std::optional<int64_t> number = TryStrToInt64(entry.Default);
                // The checks below dereference the number, so a default that does not parse has to
                // end the test here.
                ASSERT_TRUE(number.has_value());
                EXPECT_GE(*number, entry.Least);
                EXPECT_LE(*number, entry.Most);
            }
            break;
        default: break;
        }
    }
}

TEST(SettingsTable, NamesAreFoundWithoutLetterCaseAndColumnTagsBelongToTheirFamily)
{
    ASSERT_NE(FindSetting("imgcapkey"), nullptr);
    EXPECT_EQ(FindSetting("imgcapkey")->Name, "IMGCAPKEY");
    ASSERT_NE(FindSetting("ColumnSize"), nullptr);
    EXPECT_EQ(FindSetting("ColumnSize")->Name, "Column");
    // The family's bare name has no tag and is no setting, though a row carries that name.
    EXPECT_EQ(FindSetting("Column"), nullptr);
    // Col7 has a row and Col8 has none: the numbered columns are separate rows, not a family that
    // takes any ending.
    EXPECT_EQ(FindSetting("Col8"), nullptr);
    EXPECT_EQ(FindSetting("NoSuchSetting"), nullptr);
}

TEST(SettingsTable, TheKeysAreSettingsWithTheBuiltInPrefixAndStayOutOfLogs)
{
    TMemorySettingsStore store;
    EXPECT_EQ(SettingOr(store, "ScriptKeyPrefix"), kScriptKeyPrefix);
    EXPECT_EQ(SettingOr(store, "PasswordFileKey"), kScriptKeyPrefix);
    store.WriteSetting("ScriptKeyPrefix", "QRS");
    EXPECT_EQ(SettingOr(store, "ScriptKeyPrefix"), "QRS");

    // A name without a row counts as secret too, so a setting that was never added to the table is
    // kept back rather than shown.
    for (const char* name : {"ServerPass", "ScriptKeyPrefix", "PasswordFileKey", "NoSuchSetting"})
        EXPECT_TRUE(IsSecretSetting(name)) << name;
    for (const char* name : {"ServerPort", "DataDir", "PauseKeyID"}) EXPECT_FALSE(IsSecretSetting(name)) << name;
}

// In both optional fields nullopt means no value at all, which is not the same as a stored empty
// text.
struct TextCase {
    const char* name;
    std::optional<std::string> stored;
    std::string read;
    // What the user's hive holds afterwards.
    std::optional<std::string> after;
};

TEST(SettingOr, GivesTheStoredTextOrTheDefaultAndStoresTheDefaultsTheProgramWrites)
{
    // A read can leave a value behind. StartMin with nothing stored reads as 1 and the hive then
    // holds 1, while Toolbar2 also reads as 1 but leaves the hive empty. An empty LogViewer reads
    // as notepad, yet the empty text stays stored as it was.
    const TextCase cases[] = {
        {"PauseKeyID", std::nullopt, "Shift+Esc", std::nullopt},
        {"ActPauseID", std::nullopt, "Pause", std::nullopt},
        {"IMGCAPKEY", "Ctrl+F9", "Ctrl+F9", "Ctrl+F9"},
        {"LogViewer", std::nullopt, "notepad", std::nullopt},
        {"LogViewer", "", "notepad", ""},
        {"ExternalEditor", std::nullopt, "", std::nullopt},
        {"CloseButtonMinimizes", std::nullopt, "1", "1"},
        {"GridLines", std::nullopt, "1", "1"},
        {"StartMin", std::nullopt, "1", "1"},
        {"StartMin", "0", "0", "0"},
        {"Toolbar2", std::nullopt, "1", std::nullopt},
        {"NoSuchSetting", "kept", "kept", "kept"},
        {"NoSuchSetting", std::nullopt, "", std::nullopt},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + c.stored.value_or("(none)"));
        // The store must be new for each case, because a default written by one read would be
        // found as a stored value by the next case of the same name.
        TMemorySettingsStore store;
        if (c.stored) store.Store(TSettingsHive::User, c.name, *c.stored);
        EXPECT_EQ(SettingOr(store, c.name), c.read);
        EXPECT_EQ(UserText(store, c.name), c.after);
    }
}

struct FlagCase {
    const char* name;
    std::optional<std::string> stored;
    bool on;
};

TEST(SettingFlag, ReadsEachKindOfFlagAsTheProgramDoes)
{
    // The same text can mean different things by kind: "yes" turns AllowClose on, since it is not
    // "0", but "2" leaves GridLines off, since it is not "1". For the True or False kind, text
    // that is neither a word nor a number gives an answer that depends on the setting: "perhaps"
    // leaves RunFromTop on, as when unset, and WatchLock off.
    const FlagCase cases[] = {
        // Off only for "0".
        {"AllowClose", std::nullopt, true},
        {"AllowClose", "0", false},
        {"AllowClose", "yes", true},
        {"DisAllowMultInst", "0", false},
        {"ShowQuickHelp", std::nullopt, true},
        // On only for "1".
        {"GridLines", std::nullopt, true},
        {"GridLines", "2", false},
        {"ByPassProps", std::nullopt, false},
        {"ByPassProps", "1", true},
        {"WarnSpaces", "1", true},
        // True or False in any case, or a number.
        {"BackupOnSave", std::nullopt, false},
        {"BackupOnSave", "-1", true},
        {"BackupOnSave", "0", false},
        {"EscapeCancels", "True", true},
        {"PinDesigner", "true", true},
        {"RunFromTop", std::nullopt, true},
        {"RunFromTop", "False", false},
        {"RunFromTop", "perhaps", true},
        {"WatchOnStep", "perhaps", true},
        {"WatchLock", "perhaps", false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + c.stored.value_or("(none)"));
        TMemorySettingsStore store;
        if (c.stored) store.Store(TSettingsHive::User, c.name, *c.stored);
        EXPECT_EQ(SettingFlag(store, c.name), c.on);
    }
}

TEST(SettingsAccess, FlagsAreWrittenInTheTextOfTheirKindAndNumbersAsDecimals)
{
    TMemorySettingsStore store;
    // The caller passes only a bool; the text comes from the setting's kind. A switch written as
    // "1" where True or False is expected would change what is stored for the same choice.
    WriteSettingFlag(store, "PinDesigner", true);
    WriteSettingFlag(store, "SearchBar", false);
    WriteSettingFlag(store, "ShowAllChars", true);
    WriteSettingFlag(store, "Toolbar3", false);
    EXPECT_EQ(UserText(store, "PinDesigner"), "True");
    EXPECT_EQ(UserText(store, "SearchBar"), "False");
    EXPECT_EQ(UserText(store, "ShowAllChars"), "1");
    EXPECT_EQ(UserText(store, "Toolbar3"), "0");

    WriteSettingNumber(store, "Left", -35);
    EXPECT_EQ(UserText(store, "Left"), "-35");
}

// A number of nullopt means that the read itself must give no number, not that the case goes
// unchecked.
struct NumberCase {
    const char* name;
    std::optional<std::string> stored;
    std::optional<int32_t> number;
};

TEST(SettingNumber, ReadsTheStoredNumberWithinItsBoundsOrTheDefault)
{
    // Numbers outside the bounds are moved to the nearest one: Split "0" gives 1 and SortCol "9"
    // gives 7. Text that is no number gives the default, so Col1 "wide" reads as 47. An empty
    // ServerPort has no default to fall back on and gives nullopt.
    const NumberCase cases[] = {
        {"Col0", std::nullopt, 160},
        {"Col3", std::nullopt, 58},
        {"Col7", std::nullopt, 97},
        {"Col1", "60", 60},
        {"Col1", "wide", 47},
        {"Height", std::nullopt, 400},
        {"Width", std::nullopt, 580},
        {"Split", std::nullopt, 150},
        {"Split", "0", 1},
        {"Split", "220", 220},
        {"SortCol", std::nullopt, 0},
        {"SortCol", "9", 7},
        {"ViewStyle", std::nullopt, 1},
        {"ViewStyle", "2", 2},
        {"RecordStop", std::nullopt, 18},
        // No default: the caller works it out.
        {"Top", std::nullopt, std::nullopt},
        {"Left", "-20", -20},
        {"ColumnSize", std::nullopt, std::nullopt},
        {"ColumnSize", "3", 3},
        {"ServerPort", "8080", 8080},
        {"ServerPort", "", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + c.stored.value_or("(none)"));
        TMemorySettingsStore store;
        if (c.stored) store.Store(TSettingsHive::User, c.name, *c.stored);
        EXPECT_EQ(SettingNumber(store, c.name), c.number);
    }
}

TEST(SettingNumberOrZero, ReadsTextThatIsNoNumberAs0WithinTheBounds)
{
    // Unlike SettingNumber, a stored text that is no number counts as 0 and not as the default:
    // Height "abc" gives 0, not 400. The bounds come after that, so Split "wide" becomes 0 and
    // then 1. Absent or empty text is not treated as 0, so Top gives nullopt for both.
    const NumberCase cases[] = {
        {"Height", std::nullopt, 400},
        {"Height", "abc", 0},
        {"Height", "500", 500},
        {"Split", "0", 1},
        {"Split", "wide", 1},
        {"Split", "220", 220},
        {"Top", std::nullopt, std::nullopt},
        {"Top", "", std::nullopt},
        {"Top", "abc", 0},
        {"Left", "-20", -20},
        {"NoSuchSetting", "12", 12},
        {"NoSuchSetting", "x", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + c.stored.value_or("(none)"));
        TMemorySettingsStore store;
        if (c.stored) store.Store(TSettingsHive::User, c.name, *c.stored);
        EXPECT_EQ(SettingNumberOrZero(store, c.name), c.number);
    }
}

} // namespace
