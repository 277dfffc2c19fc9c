// Tests of the hot-key window: keys typed with SendInput reach the handlers with the right entry.
#include <chrono>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "manager/scheduling/hot_keys_win32.h"

namespace {

using namespace std::chrono_literals;

// The input goes to the whole desktop as if typed, not to a window of the test, so a key not
// registered as a hot key reaches whatever has the focus.
void SendKey(WORD virtualKey, bool up)
{
    // Zeroed, so that the time stamp is 0 and the system fills in its own.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof(input));
}

// Holds the modifiers down, taps the key, and lets them up in the opposite order.
void TypeCombination(const std::vector<WORD>& modifiers, WORD key)
{
    for (WORD modifier : modifiers) SendKey(modifier, false);
    SendKey(key, false);
    SendKey(key, true);
    // The modifiers must be let up, or they would stay down for the next combination and for the
    // desktop.
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) SendKey(*it, true);
}

// Lets messages run until `done` holds or the time is up.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = 2000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        // Takes the messages of all windows of this thread and empties the queue before `done` is
        // asked again, so more than one key may have been handled by then.
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
        ::Sleep(10);
    }
    // Asked once more, so that a condition met in the last round before the limit still counts.
    return done();
}

// For checks that nothing arrives: the condition never holds, so the full time is spent.
void Pump(std::chrono::milliseconds time) { PumpUntil([] { return false; }, time); }

TSchedFields Record(const char* name, const char* code)
{
    TSchedFields record;
    record.Name = name;
    record.HotKey = code;
    return record;
}

struct HotKeyWindowTest : ::testing::Test {
    HotKeyWindowTest()
        : window(macros, {[this](const THotKeyEntry& entry, uint8_t key) {
                              // A copy, so that the checks do not depend on the window's table,
                              // which is built again or emptied in some tests.
                              ran.push_back(entry);
                              keys.push_back(key);
                          },
                          [this](TProgramKey key) { programKeys.push_back(key); }})
    {
    }

    TMacroTable macros;
    std::vector<THotKeyEntry> ran;
    std::vector<uint8_t> keys;
    std::vector<TProgramKey> programKeys;
    // Declared last, so it is built after the members its handlers write to and destroyed before
    // them. It was given `macros` while that was still empty, and the tests fill it before
    // registering.
    THotKeyWindow window;
};

TEST_F(HotKeyWindowTest, AMacroKeyRunsItsEntry)
{
    macros.AppendRecord(Record("Alpha", "1Q"));
    macros.AppendRecord(Record("Beta", "F9"));
    window.RegisterMacroHotKeys();
    ASSERT_EQ(window.Table().Entries().size(), 2u);

    // VK_MENU is the Alt key, so this is the Ctrl+Alt+Q that the code "1Q" stands for.
    TypeCombination({VK_CONTROL, VK_MENU}, 'Q');
    ASSERT_TRUE(PumpUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran.front().Name, "Alpha");
    EXPECT_EQ(ran.front().Index, 0);
    EXPECT_EQ(keys.front(), 'Q');

    TypeCombination({}, VK_F9);
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran.back().Name, "Beta");
}

TEST_F(HotKeyWindowTest, AfterAReorderTheKeyRunsNothingUntilRegisteredAgain)
{
    macros.AppendRecord(Record("Alpha", "1Q"));
    macros.AppendRecord(Record("Beta", "F9"));
    window.RegisterMacroHotKeys();

    // Swaps the two lines: "Beta" moves from index 1 to 0 and "Alpha" takes index 1. The entry for
    // F9 still says "Beta" at 1, so the key must not run "Alpha".
    macros.Remove(0);
    macros.AppendRecord(Record("Alpha", "1Q"));
    TypeCombination({}, VK_F9);
    Pump(300ms);
    EXPECT_TRUE(ran.empty());

    window.RegisterMacroHotKeys();
    TypeCombination({}, VK_F9);
    ASSERT_TRUE(PumpUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran.front().Name, "Beta");
    EXPECT_EQ(ran.front().Index, 0);
}

TEST_F(HotKeyWindowTest, UnregisteredKeysRunNothing)
{
    macros.AppendRecord(Record("Alpha", "F9"));
    window.RegisterMacroHotKeys();
    window.UnregisterMacroHotKeys();
    EXPECT_TRUE(window.Table().Entries().empty());
    TypeCombination({}, VK_F9);
    Pump(300ms);
    EXPECT_TRUE(ran.empty());
}

TEST_F(HotKeyWindowTest, TheStopAndPauseKeysReachTheirHandler)
{
    // Each key has its own result, as either one may fail to register.
    const auto result = window.RegisterProgramKeys("Shift+Esc", "Pause");
    ASSERT_TRUE(result.Stop);
    ASSERT_TRUE(result.Pause);

    // Each key is waited for before the next is typed, so the order checked below is certain.
    TypeCombination({VK_SHIFT}, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return programKeys.size() == 1; }));
    TypeCombination({}, VK_PAUSE);
    ASSERT_TRUE(PumpUntil([&] { return programKeys.size() == 2; }));
    EXPECT_EQ(programKeys, (std::vector<TProgramKey>{TProgramKey::Stop, TProgramKey::Pause}));
    EXPECT_TRUE(ran.empty());

    // Registered again with other keys (as after the options dialog): the old key is free.
    ASSERT_TRUE(window.RegisterProgramKeys("Ctrl+F9", "").Stop);
    // The old combination is typed first. Were it still registered, it would count as the third
    // key, and Ctrl+F9 would make a fourth.
    TypeCombination({VK_SHIFT}, VK_ESCAPE);
    TypeCombination({VK_CONTROL}, VK_F9);
    ASSERT_TRUE(PumpUntil([&] { return programKeys.size() == 3; }));
    // Reaching three is not enough: a late fourth key would show only in this extra time.
    Pump(200ms);
    EXPECT_EQ(programKeys.size(), 3u);
}

// Atoms count their additions, and two macros share the text "1Q". It is gone only once it has
// been deleted as often as it was added.
TEST_F(HotKeyWindowTest, UnregisteringFreesTheAtoms)
{
    macros.AppendRecord(Record("Alpha", "1Q"));
    macros.AppendRecord(Record("Beta", "1Q"));
    window.RegisterMacroHotKeys();
    ASSERT_NE(::FindAtomA("1Q"), 0);
    window.UnregisterMacroHotKeys();
    EXPECT_EQ(::FindAtomA("1Q"), 0);
    window.RegisterProgramKeys("Shift+Esc", "Pause");
    window.UnregisterProgramKeys();
    EXPECT_EQ(::FindAtomA("PauseKey"), 0);
    EXPECT_EQ(::FindAtomA("ActPauseKey"), 0);
}

} // namespace
