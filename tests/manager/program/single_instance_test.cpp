// Tests of the single-instance services: the named mutex seen from this process and from another, and the activation message reaching a top-level window.
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "manager/program/single_instance.h"
#include "ui/handles.h"
#include "ui/module_path.h"
#include "ui/window.h"

namespace {

// A name no other test run uses at the same time.
std::string UniqueName(const std::string& what)
{
    // The process id separates runs going on at once, the tick count runs that follow each other.
    // The result has no blanks as long as `what` has none, which ProbeExitCode needs.
    return "Kolvex" + what + "." + std::to_string(::GetCurrentProcessId()) + "." + std::to_string(::GetTickCount());
}

// The exit code of instance_probe.exe (beside the test program) run for `name`.
DWORD ProbeExitCode(const std::string& name)
{
    // The path is quoted because its folder may contain blanks; the name is not, so a blank in it
    // would split it into two arguments.
    std::string commandLine = "\"" + ProgramFolderPath() + "\\instance_probe.exe\" " + name;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // A failed start gives -1 and a probe still running after ten seconds -2, so neither can pass
    // for the 0 or 1 the tests expect.
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return static_cast<DWORD>(-1);
    const TKernelHandle child(process.hProcess);
    const TKernelHandle thread(process.hThread);
    if (::WaitForSingleObject(child.Get(), 10000) != WAIT_OBJECT_0) return static_cast<DWORD>(-2);
    DWORD code = 0;
    ::GetExitCodeProcess(child.Get(), &code);
    return code;
}

TEST(InstanceMutex, AnotherOwnerSeesItWhileItLivesInThisProcessAndAnother)
{
    const std::string name = UniqueName("Instance");
    // The probe has exited by the time this returns, so Windows has closed its handles and `first`
    // below can be the first owner.
    EXPECT_EQ(ProbeExitCode(name), 0u);
    {
        const TInstanceMutex first(name);
        ASSERT_TRUE(first.Valid());
        EXPECT_FALSE(first.AlreadyExisted());
        // A second object in the same process must also find the name taken, not just one in
        // another process.
        const TInstanceMutex second(name);
        EXPECT_TRUE(second.Valid());
        EXPECT_TRUE(second.AlreadyExisted());
        EXPECT_EQ(ProbeExitCode(name), 1u);
    }
    // Both objects of the inner block are gone, and a named mutex vanishes with its last handle,
    // so the name is new again.
    const TInstanceMutex after(name);
    EXPECT_FALSE(after.AlreadyExisted());
    EXPECT_EQ(ProbeExitCode(UniqueName("Other")), 0u);
}

// A hidden, unowned top-level window that notes the first activation message it receives.
class TActivationWindow : public TWindow {
public:
    explicit TActivationWindow(UINT activation) : activation_(activation)
    {
        TWindowCreateParams params;
        params.ClassName = "KolvexActivationTest";
        // A popup without WS_VISIBLE stays hidden but is still top-level; a child window would get
        // no broadcast.
        params.Style = WS_POPUP;
        params.X = params.Y = params.Width = params.Height = 0;
        CreateWindowFromParams(params);
    }

    bool Received = false;
    // Both start at 1 so that the zeros checked later can only come from the message.
    WPARAM ReceivedW = 1;
    LPARAM ReceivedL = 1;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == activation_ && !Received) {
            Received = true;
            ReceivedW = wParam;
            ReceivedL = lParam;
            return 0;
        }
        return TWindow::HandleMessage(message, wParam, lParam);
    }

private:
    UINT activation_;
};

TEST(ActivationMessage, ABroadcastReachesAHiddenTopLevelWindowWithBothParametersZero)
{
    const std::string name = UniqueName("Activate");
    const UINT activation = RegisterActivationMessage(name);
    ASSERT_NE(activation, 0u);
    // Senders and receivers share only the name, so registering it again must give the same
    // number.
    EXPECT_EQ(RegisterActivationMessage(name), activation);
    TActivationWindow window(activation);

    BroadcastActivation(activation);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MSG message;
    // The window belongs to this thread, so its messages arrive only while this loop pumps them.
    // Each wait ends after at most 50 ms, which keeps the five-second deadline in force even when
    // no message comes.
    while (!window.Received && std::chrono::steady_clock::now() < deadline) {
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ASSERT_TRUE(window.Received);
    EXPECT_EQ(window.ReceivedW, 0u);
    EXPECT_EQ(window.ReceivedL, 0);
}

} // namespace
