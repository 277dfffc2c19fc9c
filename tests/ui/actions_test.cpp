// Tests of TActionList: runs by id and by shortcut only while enabled, listeners told of changes for as long as they are subscribed.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/actions.h"

namespace {

using namespace ShortcutModifier;

// Drives a TActionList through its public calls, with handlers and listeners that count or record
// what reached them. Actions are added first and then addressed by the id that Add returned, to
// run them, switch them or read their state. The later tests watch the list through subscriptions,
// whose lifetime decides who is told of a change, even when one ends during a notification or
// after the list is gone.
TEST(ActionList, ExecuteRunsOnlyWhileEnabled)
{
    TActionList actions;
    int runs = 0;
    const int id = actions.Add({.Caption = "&Run", .OnExecute = [&] { ++runs; }});
    EXPECT_TRUE(actions.Execute(id));
    actions.SetEnabled(id, false);
    EXPECT_FALSE(actions.Execute(id));
    EXPECT_EQ(runs, 1);
    actions.SetEnabled(id, true);
    EXPECT_TRUE(actions.Execute(id));
    EXPECT_EQ(runs, 2);
}

// The running handler belongs to the list it is adding to. 64 additions give the list's storage
// ample reason to grow and move, and the handler must still be able to use its captures
// afterwards. The count is 65 with the handler's own action.
TEST(ActionList, HandlerMayAddActionsWhileItRuns)
{
    TActionList actions;
    std::vector<int> added;
    const int id = actions.Add({.OnExecute = [&] {
        for (int i = 0; i < 64; ++i) added.push_back(actions.Add({.Caption = "More"}));
    }});
    actions.Execute(id);
    EXPECT_EQ(added.size(), 64u);
    EXPECT_EQ(actions.Count(), 65);
}

// With one action added, id 1 is already unknown, and a negative id must be refused as well
// instead of serving as an index.
TEST(ActionList, UnknownIdThrows)
{
    TActionList actions;
    actions.Add({});
    EXPECT_THROW(actions.Execute(1), std::out_of_range);
    EXPECT_THROW(actions.SetEnabled(-1, false), std::out_of_range);
    EXPECT_THROW(actions.ShortcutText(5), std::out_of_range);
}

// One key press against a fresh list; an empty Ran means that no action may run.
struct TShortcutRunCase {
    const char* Description;
    TShortcut Pressed;
    bool Disable;   // the first of the two Ctrl+N actions disabled first
    const char* Ran;
};

TEST(ActionList, ShortcutRunsFirstEnabledActionOfThatKey)
{
    const TShortcutRunCase cases[] = {
        {"Ctrl+N runs the first", {Control, 'N'}, false, "first"},
        {"a disabled one is passed over", {Control, 'N'}, true, "second"},
        {"another modifier is another key", {Control | Shift, 'N'}, false, ""},
        {"no modifier", {0, 'N'}, false, ""},
        {"a function key", {0, 0x71}, false, "rename"},
    };
    for (const TShortcutRunCase& c : cases) {
        SCOPED_TRACE(c.Description);
        TActionList actions;
        std::string ran;
        // Each handler overwrites the same string, so if the second Ctrl+N action ran after the
        // first, the result would read "second" and the first case would fail.
        const int first = actions.Add({.Shortcut = "Ctrl+N", .OnExecute = [&] { ran = "first"; }});
        actions.Add({.Shortcut = "Ctrl+N", .OnExecute = [&] { ran = "second"; }});
        actions.Add({.Shortcut = "F2", .OnExecute = [&] { ran = "rename"; }});
        // Text that names no key must leave the action without a shortcut, so no case expects this
        // one to run.
        actions.Add({.Shortcut = "junk", .OnExecute = [&] { ran = "junk"; }});
        if (c.Disable) actions.SetEnabled(first, false);
        // The return value must agree with the handlers: true exactly when a name is expected.
        EXPECT_EQ(actions.RunShortcut(c.Pressed), *c.Ran != '\0');
        EXPECT_EQ(ran, c.Ran);
    }
}

// The text is rebuilt from the parsed key, which puts modifiers in a fixed order and capitalises
// them; a modifier without a key gives no shortcut.
TEST(ActionList, ShortcutTextIsShownSpellingOrEmpty)
{
    TActionList actions;
    EXPECT_EQ(actions.ShortcutText(actions.Add({.Shortcut = "alt+ctrl+g"})), "Ctrl+Alt+G");
    EXPECT_EQ(actions.ShortcutText(actions.Add({.Shortcut = "Ctrl+"})), "");
    EXPECT_EQ(actions.ShortcutText(actions.Add({})), "");
}

TEST(ActionList, ListenersToldOfChangesOnly)
{
    TActionList actions;
    const int id = actions.Add({.Caption = "&Stop"});
    std::vector<int> told;
    const TActionSubscription subscription = actions.Subscribe([&](int changed) { told.push_back(changed); });

    // These three calls rely on a new action being enabled and unchecked; setting the value it
    // already has must stay silent.
    actions.SetEnabled(id, true);  // as it was
    actions.SetChecked(id, false);
    actions.SetCaption(id, "&Stop");
    EXPECT_TRUE(told.empty());

    actions.SetEnabled(id, false);
    actions.SetChecked(id, true);
    actions.SetCaption(id, "S&top");
    // One call per change, each with the action's id. The extra parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(told, (std::vector<int>{id, id, id}));
    EXPECT_FALSE(actions.Enabled(id));
    EXPECT_TRUE(actions.Checked(id));
    EXPECT_EQ(actions.Action(id).Caption, "S&top");
}

TEST(ActionList, EndedSubscriptionIsNotTold)
{
    TActionList actions;
    const int id = actions.Add({});
    int kept = 0;
    int ended = 0;
    const TActionSubscription keep = actions.Subscribe([&](int) { ++kept; });
    TActionSubscription end = actions.Subscribe([&](int) { ++ended; });
    actions.SetEnabled(id, false);
    end.Reset();
    actions.SetEnabled(id, true);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(ended, 1);
}

TEST(ActionList, ListenerMayEndSubscriptionsWhileTold)
{
    TActionList actions;
    const int id = actions.Add({});
    // Declared ahead of the first listener, which captures it by reference, and filled in after
    // that listener has subscribed.
    TActionSubscription second;
    int secondTold = 0;
    // The first listener ends the second (as a menu bar going away would) before the second is told.
    const TActionSubscription first = actions.Subscribe([&](int) { second.Reset(); });
    second = actions.Subscribe([&](int) { ++secondTold; });
    // Both are subscribed when the change begins, so the list must notice during the round that
    // the second has gone.
    actions.SetChecked(id, true);
    EXPECT_EQ(secondTold, 0);
}

TEST(ActionList, SubscriptionMayOutliveList)
{
    TActionSubscription subscription;
    {
        TActionList actions;
        subscription = actions.Subscribe([](int) {});
    }
    // Nothing is compared here: the call, and the destructor after it, must not reach into the
    // destroyed list.
    subscription.Reset();
}

} // namespace
