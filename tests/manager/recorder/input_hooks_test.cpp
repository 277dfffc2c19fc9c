// The recorder's hooks on real input: keys and buttons become the journal's records (Shift without its side, the mouse's screen point), through either hook, and only one recording holds a hook at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <windows.h>

#include "manager/recorder/input_hooks_win32.h"
#include "tests/kit/pressed_keys.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;

// Keeps the events in the order they arrive, so a test can pump first and search afterwards.
// SystemModal reports are dropped because no check here reads them.
class TCollectingSink final : public TInputSink {
public:
    std::vector<TRecordedEvent> Events;
    void InputEvent(const TRecordedEvent& event) override { Events.push_back(event); }
    void SystemModal(bool) override {}

    bool Has(uint32_t message, uint32_t key) const
    {
        // Only the low byte of ParamL is compared with the key, so higher bits do not matter:
        // 0x1E41 still matches 'A', which is 0x41.
        return std::any_of(Events.begin(), Events.end(), [&](const TRecordedEvent& event) {
            return event.Message == message && (event.ParamL & 0xFF) == key;
        });
    }
    // Returns null when no such event came. The pointer leads into Events, so it is good only
    // until another InputEvent makes the vector grow; the caller below takes it after Stop.
    const TRecordedEvent* First(uint32_t message) const
    {
        const auto found = std::find_if(Events.begin(), Events.end(),
                                        [&](const TRecordedEvent& event) { return event.Message == message; });
        return found == Events.end() ? nullptr : &*found;
    }
};

// Lets this thread's messages run (the hooks are called between them) until `until` holds or `limit` passed.
template <typename Condition>
bool PumpUntil(Condition until, std::chrono::milliseconds limit = 5s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        // Asked only once the queue is empty, so the condition sees the effect of each message
        // that was waiting.
        if (until()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

void Click(POINT at)
{
    ::SetCursorPos(at.x, at.y);
    // Zeroed, so neither entry carries a movement and the button goes down and up where
    // SetCursorPos left the pointer.
    INPUT buttons[2]{};
    buttons[0].type = buttons[1].type = INPUT_MOUSE;
    buttons[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    buttons[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, buttons, sizeof(INPUT));
}

// An edit window of this thread, in front and focused: the journal hook sees the input this program reads.
TWindowHandle FocusedEdit()
{
    TWindowHandle edit(::CreateWindowExA(0, "EDIT", "hook target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                         nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr));
    ::SetForegroundWindow(edit.Get());
    ::SetFocus(edit.Get());
    // The change of foreground window needs this thread's messages to run; without the wait the
    // keys sent next could go to another window.
    PumpUntil([&] { return ::GetForegroundWindow() == edit.Get(); });
    return edit;
}

template <typename Source>
void ExpectKeysAndButtonsRecorded()
{
    // Held until the function returns, so that the keys, the late 'B' included, have a focused
    // window to go to.
    const TWindowHandle edit = FocusedEdit();
    Source source;
    TCollectingSink sink;
    ASSERT_TRUE(source.Start(sink)) << source.LastError();
    PressKeys({VK_SHIFT, 'A'});
    Click({150, 150});
    // The button's release is the last input sent, so once its record is here the earlier ones
    // should be here too.
    EXPECT_TRUE(PumpUntil([&] { return sink.First(RecordedMessage::LeftUp) != nullptr; }));
    EXPECT_TRUE(source.Stop());
    // A low-level hook reports the left Shift as VK_LSHIFT (0xA0); the record must hold plain
    // VK_SHIFT (0x10).
    EXPECT_TRUE(sink.Has(RecordedMessage::KeyDown, VK_SHIFT)) << "Shift comes without its side";
    EXPECT_TRUE(sink.Has(RecordedMessage::KeyDown, 'A'));
    EXPECT_TRUE(sink.Has(RecordedMessage::KeyUp, 'A'));
    const TRecordedEvent* down = sink.First(RecordedMessage::LeftDown);
    ASSERT_NE(down, nullptr);
    // In a mouse record ParamL and ParamH are the screen point, while in a key record the low byte
    // of ParamL is the key.
    EXPECT_EQ(down->ParamL, 150u);
    EXPECT_EQ(down->ParamH, 150u);
    EXPECT_NE(down->Time, 0u);

    // After the stop nothing more arrives.
    const size_t count = sink.Events.size();
    PressKeys({'B'});
    // The condition never holds, so this pumps for the full half second and gives a stray event
    // time to arrive.
    PumpUntil([] { return false; }, 500ms);
    EXPECT_EQ(sink.Events.size(), count);
}

TEST(InputHooks, TheLowLevelHooksRecordKeysAndButtons) { ExpectKeysAndButtonsRecorded<TLowLevelHookSource>(); }

TEST(InputHooks, TheJournalHookRecordsTheInputOfThisProgram) { ExpectKeysAndButtonsRecorded<TJournalHookSource>(); }

TEST(InputHooks, OneRecordingHoldsTheHooksAtATime)
{
    TLowLevelHookSource first;
    TLowLevelHookSource second;
    TCollectingSink sink;
    ASSERT_TRUE(first.Start(sink));
    EXPECT_FALSE(second.Start(sink));
    EXPECT_EQ(second.LastError(), static_cast<uint32_t>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(second.Stop()) << "a source without hooks has nothing to remove";
    EXPECT_TRUE(first.Stop());
    // Also shows that the refused Start left this source fit to be started again.
    EXPECT_TRUE(second.Start(sink)) << "the hooks are free again";
    EXPECT_TRUE(second.Stop());
}

} // namespace
