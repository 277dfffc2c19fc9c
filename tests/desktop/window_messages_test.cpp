// The window messenger: answers of another thread's windows, texts both ways, and no answer from a hung window or after a stop.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include <windows.h>

#include "desktop/host_form.h"
#include "desktop/window_messages.h"
#include "interpreter/run_context.h"
#include "ui/application.h"
#include "ui/handles.h"
#include "ui/timer.h"

namespace {

using Clock = std::chrono::steady_clock;

// An edit control owned by a thread of its own that runs its messages until told to stop, or
// (hung) stops running them once the window exists.
class TOtherThreadWindow {
public:
    explicit TOtherThreadWindow(bool hung) : hung_(hung)
    {
        // Manual-reset and created before the thread starts: Run sets it from the new thread, and
        // once set it stays set. The wait below keeps the constructor from returning before the
        // window, the thread id and the release event exist.
        ready_.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        thread_ = std::thread([this] { Run(); });
        ::WaitForSingleObject(ready_.Get(), 10000);
    }
    ~TOtherThreadWindow()
    {
        // Both ways of ending are signalled, so the destructor need not ask which branch Run is
        // in: WM_QUIT ends the message loop, the event ends the hung wait. The join comes last,
        // because Run uses the members until it returns.
        if (threadId_) ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        ::SetEvent(release_.Get());
        thread_.join();
    }
    HWND Window() const { return window_; }

private:
    void Run()
    {
        // Written before ready_ is set and read by the owner after its wait on ready_, as are
        // release_ and window_; the event orders these accesses.
        threadId_ = ::GetCurrentThreadId();
        release_.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        // Messages sent to a window are handled by the thread that created it, so it has to be
        // made here and not in the constructor.
        TWindowHandle edit(::CreateWindowExA(0, "EDIT", "first text", WS_OVERLAPPED, 0, 0, 100, 30, nullptr, nullptr,
                                             ::GetModuleHandleA(nullptr), nullptr));
        window_ = edit.Get();
        ::SetEvent(ready_.Get());
        // Blocking without fetching messages is what makes the window hung: a message sent from
        // another thread stays unanswered until the destructor sets release_.
        if (hung_) {
            ::WaitForSingleObject(release_.Get(), INFINITE);
            return;
        }
        // GetMessage gives 0 for WM_QUIT and -1 for an error; "> 0" ends the loop on both.
        MSG message{};
        while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
    }

    bool hung_;
    TKernelHandle ready_;
    TKernelHandle release_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    std::thread thread_;
};

class WindowMessagesTest : public ::testing::Test {
protected:
    // The host is built on the application and the messenger is a reference into the host, so the
    // order of these members matters.
    TApplication application{"Kolvex", "kolvex.exe -NOSYSTRAY"};
    TfrmDrellan host{application};
    TWindowMessenger& messenger = host.WindowMessenger();
};

TEST_F(WindowMessagesTest, AWindowOfAnotherThreadAnswersAndItsTextGoesBothWays)
{
    const TOtherThreadWindow other(false);
    EXPECT_EQ(messenger.Text(other.Window()), "first text");
    ASSERT_TRUE(messenger.SetText(other.Window(), "second, longer text"));
    EXPECT_EQ(messenger.Text(other.Window()), "second, longer text");
    // "second, longer text" has 19 characters, the ending zero not counted.
    EXPECT_EQ(messenger.Ask(other.Window(), WM_GETTEXTLENGTH), 19);
}

TEST_F(WindowMessagesTest, AWindowOfThisThreadIsAskedDirectly)
{
    TWindowHandle edit(::CreateWindowExA(0, "EDIT", "own", WS_OVERLAPPED, 0, 0, 100, 30, nullptr, nullptr,
                                         ::GetModuleHandleA(nullptr), nullptr));
    EXPECT_EQ(messenger.Text(edit.Get()), "own");
}

TEST_F(WindowMessagesTest, NoWindowGivesNoAnswer)
{
    EXPECT_EQ(messenger.Ask(nullptr, WM_GETTEXTLENGTH), std::nullopt);
    EXPECT_EQ(messenger.Text(reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFF0))), "");
}

TEST_F(WindowMessagesTest, AHungWindowGivesNoAnswerAndTheWaitEnds)
{
    const TOtherThreadWindow hung(true);
    EXPECT_EQ(messenger.Ask(hung.Window(), WM_GETTEXTLENGTH), std::nullopt);
    EXPECT_EQ(messenger.Text(hung.Window()), "");
    EXPECT_FALSE(messenger.SetText(hung.Window(), "never"));
}

TEST_F(WindowMessagesTest, AStopEndsTheWaitForAHungWindowBeforeItsTimeOut)
{
    const TOtherThreadWindow hung(true);
    TRunArguments arguments;
    TRunContext run(host, arguments);
    host.State().StopRequested = false;
    host.State().ActiveRuns.push_back(&run);
    TTimer stop;
    stop.SetInterval(100);
    // The tick has to be delivered while Ask below is still waiting, and the timer switches itself
    // off first so that the stop is requested once.
    stop.OnTimer = [this, &stop] {
        stop.SetEnabled(false);
        host.State().RequestStop();
    };
    stop.SetEnabled(true);
    const auto start = Clock::now();
    EXPECT_EQ(messenger.Ask(hung.Window(), WM_GETTEXTLENGTH), std::nullopt);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kWindowAnswerTimeoutMs));
    // The next message is sent by a fresh worker, unhindered by the one still waiting.
    host.State().ActiveRuns.clear();
    const TOtherThreadWindow other(false);
    EXPECT_EQ(messenger.Text(other.Window()), "first text");
}

} // namespace
