// Tests of THotKeyField: shortcut texts in and out, the keys the user presses, and which changes it tells of.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/hot_key_field.h"
#include "ui/tab_book.h"

namespace {

// The field sits on a page of a tab book in a visible form, and each of these members is built
// from the one before, so their order has to stay. OnChange only counts into changes. One test
// sets shortcuts from code and expects the count to stay at zero; the other sends key messages to
// the control, pumps, and expects the count to rise.
class HotKeyFieldTest : public ::testing::Test {
protected:
    HotKeyFieldTest()
    {
        book.SetVisible(true);
        field.SetVisible(true);
        field.OnChange = [this] { ++changes; };
        form.Show();
    }

    TApplication application{"Kolvex"};
    TForm form{application, {"KolvexHotKeyFieldTest", "Hot key", TBorderStyle::Dialog, 100, 100, 300, 200}};
    TTabBook book{form.Handle(), 100, {0, 0, 280, 160}};
    TTabPage& page = book.AddPage("Hot Key");
    THotKeyField field{page.Handle(), 101, {10, 10, 150, 32}};
    int changes = 0;
};

TEST_F(HotKeyFieldTest, AShortcutSetIsReadBackInItsOneSpelling)
{
    struct TCase {
        const char* Set;
        bool Extended;
        const char* Read;
    };
    // Read shows the one spelling: "shift+alt+f5" comes back with Alt before Shift and with
    // capitals. A text with modifiers but no key, such as "Ctrl+", reads back as empty.
    const TCase cases[] = {
        {"Ctrl+Shift+K", false, "Ctrl+Shift+K"},
        {"shift+alt+f5", false, "Alt+Shift+F5"},
        {"Ctrl+Alt+Del", true, "Ctrl+Alt+Del"},
        {"Q", false, "Q"},
        {"Ctrl+", false, ""},
        {"", false, ""},
    };
    for (const TCase& c : cases) {
        // A known shortcut goes in first, so an empty result proves that the field was cleared and
        // not merely left empty from before.
        field.SetShortcut("Ctrl+A");
        field.SetShortcut(c.Set, c.Extended);
        EXPECT_EQ(field.Shortcut(), c.Read) << c.Set;
    }
    field.Clear();
    EXPECT_EQ(field.Shortcut(), "");
    EXPECT_EQ(changes, 0) << "only the user's keys are changes";
}

TEST_F(HotKeyFieldTest, AKeyTheUserPressesIsTheFieldsKeyAndTellsOfTheChange)
{
    ::SetFocus(field.Handle());
    // Held as the system tells it: the control's key messages, and the thread's key state.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit of an entry means that the key is down.
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    ::SendMessageA(field.Handle(), WM_KEYDOWN, VK_CONTROL, 0);
    ::SendMessageA(field.Handle(), WM_KEYDOWN, 'J', 0);
    ::SendMessageA(field.Handle(), WM_KEYUP, 'J', 0);
    // Ctrl is released in the thread's state too, or it would stay down for whatever runs later in
    // this thread.
    state[VK_CONTROL] = 0;
    ::SetKeyboardState(state);
    ::SendMessageA(field.Handle(), WM_KEYUP, VK_CONTROL, 0);
    application.ProcessMessages();
    EXPECT_EQ(field.Shortcut(), "Ctrl+J");
    // The number of notices for one key combination is left open; only their absence is a failure.
    EXPECT_GE(changes, 1);
}

} // namespace
