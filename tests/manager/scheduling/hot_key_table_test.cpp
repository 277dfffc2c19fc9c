// Tests of the hot-key table (its build, its cap and the lookup of an arriving key) and of the clash test.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "manager/scheduling/hot_key_table.h"

namespace {

// Capital letters only.
class Letters : public TKeyboardLayout {
public:
    // The character's own code serves as the virtual key. All else has no key, which is what makes
    // "1#" a code that the table must leave out.
    std::optional<TCharacterKey> KeyOfCharacter(char character) const override
    {
        if (character < 'A' || character > 'Z') return std::nullopt;
        return TCharacterKey{static_cast<uint8_t>(character)};
    }
    uint16_t ScanCode(uint8_t) const override { return 0; }
};

// Ids as atoms hand them out: one per distinct text, from 0xC000 up.
class FakeAtoms {
public:
    // Asking again for a known text gives the same id, as two macros of one code need.
    uint16_t operator()(const std::string& code)
    {
        // The size is taken before the insertion, so the first text gets 0xC000 and the second
        // 0xC001. For a text already there try_emplace changes nothing.
        const auto [place, added] = ids_.try_emplace(code, static_cast<uint16_t>(0xC000 + ids_.size()));
        return place->second;
    }

private:
    std::map<std::string, uint16_t> ids_;
};

// The position in the list becomes the record's index, which the expected entries rely on.
TMacroTable TableOf(const std::vector<std::pair<std::string, std::string>>& namesAndCodes)
{
    TMacroTable table;
    for (const auto& [name, code] : namesAndCodes) {
        TSchedFields record;
        record.Name = name;
        record.HotKey = code;
        table.AppendRecord(record);
    }
    return table;
}

struct HotKeyTableTest : ::testing::Test {
    // Passed by reference, because a copy would hand out ids that this fixture knows nothing of,
    // and IdOf could then give a different id for the same code.
    void Build(const TMacroTable& macros) { hotKeys.Build(macros, layout, std::ref(atoms)); }
    // Gives a new id to a code not asked for before, so it does not show whether the code is in
    // the table.
    uint16_t IdOf(const std::string& code) { return atoms(code); }

    Letters layout;
    FakeAtoms atoms;
    THotKeyTable hotKeys;
};

TEST_F(HotKeyTableTest, HoldsTheMacrosWithAKeyInTableOrder)
{
    // "Bare" has no code and "NoKey" has a character without a key. Both are left out, but their
    // lines still count: "Gamma" keeps index 2 and "Same" index 4.
    Build(TableOf({{"Alpha", "1A"}, {"Bare", ""}, {"Gamma", "F12"}, {"NoKey", "1#"}, {"Same", "1A"}}));
    const std::vector<THotKeyEntry> expected = {
        {IdOf("1A"), "Alpha", 0, "1A", {HotKeyModifier::Control | HotKeyModifier::Alt, 'A'}},
        {IdOf("F12"), "Gamma", 2, "F12", {0, 0x7B}},
        {IdOf("1A"), "Same", 4, "1A", {HotKeyModifier::Control | HotKeyModifier::Alt, 'A'}},
    };
    EXPECT_EQ(hotKeys.Entries(), expected);
}

TEST_F(HotKeyTableTest, TwoMacrosOfOneCodeShareAnIdAndTheFirstRuns)
{
    const TMacroTable macros = TableOf({{"First", "1A"}, {"Second", "1A"}});
    Build(macros);
    const auto found = hotKeys.Find(IdOf("1A"), macros);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name, "First");
}

TEST_F(HotKeyTableTest, TakesAtMostTheSystemsNumberOfKeys)
{
    std::vector<std::pair<std::string, std::string>> records;
    // Every second record has a key, so 300 records give 150 entries: lines without a key take no
    // room under the cap.
    for (int i = 0; i < 300; ++i) records.emplace_back("M" + std::to_string(i), i % 2 == 0 ? "F1" : "");
    const TMacroTable macros = TableOf(records);
    Build(macros);
    ASSERT_EQ(hotKeys.Entries().size(), 150u);
    records.resize(0);
    // The codes run from F1 to F24 and start over, so there are only 24 different ids. The cap
    // must count entries, not ids.
    for (int i = 0; i < 300; ++i) records.emplace_back("M" + std::to_string(i), "F" + std::to_string(i % 24 + 1));
    const TMacroTable full = TableOf(records);
    Build(full);
    ASSERT_EQ(hotKeys.Entries().size(), THotKeyTable::kMaxEntries);
    // The first records win: "M0" to "M254" are 255 entries, and the rest get none.
    EXPECT_EQ(hotKeys.Entries().back().Name, "M254");
    // Building again starts over rather than adding to what was there.
    Build(full);
    EXPECT_EQ(hotKeys.Entries().size(), THotKeyTable::kMaxEntries);
}

// An entry remembers its line's index and name, and a lookup checks them against the table as it
// is now.
TEST_F(HotKeyTableTest, AKeyRunsNothingOnceItsLineHasMovedOrGone)
{
    const TMacroTable before = TableOf({{"Alpha", "1A"}, {"Beta", "1B"}, {"Gamma", "1C"}});
    Build(before);
    const uint16_t beta = IdOf("1B");
    const uint16_t gamma = IdOf("1C");

    // Reloaded in another order (and one line fewer), before the table is built again.
    const TMacroTable after = TableOf({{"Gamma", "1C"}, {"Beta", "1B"}});
    // "Gamma" was built at index 2, and the table now has two lines. Its new place at 0 is not
    // searched for, so the key runs nothing until the next build.
    EXPECT_EQ(hotKeys.Find(gamma, after), std::nullopt);
    // "Beta" is at index 1 in both tables, so its entry still holds.
    EXPECT_EQ(hotKeys.Find(beta, after)->Index, 1);

    Build(after);
    EXPECT_EQ(hotKeys.Find(gamma, after)->Index, 0);
    EXPECT_EQ(hotKeys.Find(beta, after)->Name, "Beta");
    EXPECT_EQ(hotKeys.Find(IdOf("1A"), after), std::nullopt);
}

TEST_F(HotKeyTableTest, AStaleFirstEntryLeavesTheKeyToAValidOne)
{
    Build(TableOf({{"Old", "1A"}, {"Kept", "1A"}}));
    const TMacroTable reloaded = TableOf({{"New", "1A"}, {"Kept", "1A"}});
    // Index 0 now holds "New" instead of "Old". The lookup must go on to the next entry of that id
    // rather than give up, and must not run "New", which was not there at the build.
    EXPECT_EQ(hotKeys.Find(IdOf("1A"), reloaded)->Name, "Kept");
}

TEST_F(HotKeyTableTest, AnUnknownIdRunsNothing)
{
    const TMacroTable macros = TableOf({{"Alpha", "1A"}});
    Build(macros);
    // Ids start at 0xC000, so this one was not handed out.
    EXPECT_EQ(hotKeys.Find(0x1234, macros), std::nullopt);
    hotKeys.Clear();
    EXPECT_EQ(hotKeys.Find(IdOf("1A"), macros), std::nullopt);
}

// The name is that of the macro asking for the key, so that its own line does not count against
// it.
TEST(HotKeyAvailable, RefusesAKeyAnotherMacroHas)
{
    const TMacroTable macros = TableOf({
        {"Codes", "1A"},
        {"Short", "B"},
        {"Shortcut", "VK-Ctrl+Shift+K"},
        {"Function", "5F5"},
        {"Bare", ""},
    });
    struct Case {
        const char* code;
        const char* macro;
        bool available;
    };
    // Codes clash by the key they show, not by their spelling: "A" and "VK-Ctrl+Alt+A" both clash
    // with "1A". Shortcut texts are compared without regard to case but with their order, so
    // "VK-Shift+Ctrl+K" counts as free beside "VK-Ctrl+Shift+K". An empty code is free although
    // "Bare" has one too.
    const Case cases[] = {
        {"1A", "Other", false},
        {"1A", "Codes", true},      // its own key
        {"1A", "codes", false},     // names compared exactly
        {"A", "Other", false},      // one character is Ctrl+Alt and that character
        {"1B", "Other", false},
        {"B", "Other", false},
        {"VK-Ctrl+Alt+A", "Other", false},
        {"VK-ctrl+alt+a", "Other", false},
        {"VK-Ctrl+Alt+B", "Other", false},
        {"3K", "Other", false},     // shown as CTRL+SHIFT+K, the other's shortcut upper-cased
        {"VK-Ctrl+F5", "Other", false},
        {"VK-Shift+Ctrl+K", "Other", true},  // shortcut texts compare as texts
        {"VK-Ctrl+Shift+K", "Other", false},
        {"2A", "Other", true},
        {"F5", "Other", true},
        {"1", "Other", true},
        {"", "Other", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " for " + c.macro);
        EXPECT_EQ(IsHotKeyAvailable(macros, c.code, c.macro), c.available);
    }
}

} // namespace
