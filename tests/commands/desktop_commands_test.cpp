// The commands that use desktop services, run over the test host with a desktop of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_families.h"
#include "desktop/desktop_services.h"
#include "interpreter/variable_table.h"
#include "tests/interpreter/fake_host.h"

namespace {

// The requests to end the logon, each with whether the run had been stopped by then.
class RecordedSessionEnd : public TSessionEnd {
public:
    explicit RecordedSessionEnd(InterpreterHost& host) : host_(host) {}
    bool EnableShutdownPrivilege() override { return privilegeGranted; }
    // Records the request instead of ending the session. The stop flag is read at this very
    // moment, because looking at it after the command could not show which came first.
    bool EndLogon(uint32_t flags) override
    {
        requests.push_back({flags, host_.State().StopRequested});
        return true;
    }

    struct Request {
        uint32_t Flags;
        bool RunStopped;
        // Lets the tests compare whole lists of requests, flags and stop state together.
        bool operator==(const Request&) const = default;
    };
    // Set to false to play a system that refuses the privilege.
    bool privilegeGranted = true;
    std::vector<Request> requests;

private:
    InterpreterHost& host_;
};

// A status window that shows nothing.
class NoStatusWindow final : public TransferStatusWindow {
public:
    void Show(const std::string&) override {}
    bool Exists() const override { return false; }
    void SetCaption(const std::string&) override {}
    void SetText(const std::string&) override {}
    std::string Text() const override { return {}; }
    void Release() override {}
};

// A desktop on which no DDE server runs.
class NoDdeServers : public ScriptDdeClient {
public:
    // No conversation is the answer a client gives when nobody serves the service and topic.
    std::unique_ptr<DdeConversation> OpenConversation(const std::string&, const std::string&) override { return nullptr; }
};

// Real key sender and shell file operation; the host form's own routines recorded.
class TestDesktop : public DesktopServices {
public:
    explicit TestDesktop(InterpreterHost& host) : session(host), keys_(host), messenger_(host)
    {
        // The deletion is a real one, and nobody is there to answer a confirmation during a test.
        shell_.NoConfirmation = true;
    }

    TSendKeys& KeySender() override { return keys_; }
    TInputBlock& InputBlock() override { return block_; }
    TWindowMessenger& WindowMessenger() override { return messenger_; }
    TShellFileOp& ShellFileOperation() override { return shell_; }
    HWND HostWindow() override { return nullptr; }
    TWindowExclusions WindowExclusions() override { return {}; }
    // Stores the tray state as it is during the wait. By the time the command returns it has been
    // put back, so a later look would miss the change.
    void WaitReady(bool paint) override { waits.push_back({paint, blinkTrayDuringWait()}); }
    void ChangeIcon(const std::string& file, int32_t index) override { icons.emplace_back(file, index); }
    TSessionEnd& SessionEnd() override { return session; }
    void CloseHostForm() override { ++hostFormCloses; }
    std::string NewTemporaryFile() override { return {}; }
    HMODULE TextCaptureLibrary() override { return nullptr; }
    TransferStatusWindow& TransferStatus() override { return status_; }
    ScriptDdeClient& DdeClient() override { return dde_; }

    struct Wait {
        bool Paint;
        bool BlinkTray;
    };
    std::vector<Wait> waits;
    std::vector<std::pair<std::string, int32_t>> icons;
    // Asked anew at each wait; the fixture replaces it with one that reads the host's state.
    std::function<bool()> blinkTrayDuringWait = [] { return false; };
    std::string blockCalls;  // "1" a block asked of the system, "0" a free
    RecordedSessionEnd session;
    int32_t hostFormCloses = 0;

private:
    TSendKeys keys_;
    NoStatusWindow status_;
    // Takes the place of the system call, so the machine's input is not really blocked while the
    // tests run. It reports success each time. blockCalls is declared earlier and so outlives the
    // block that writes to it.
    TInputBlock block_{[this](bool block) {
        blockCalls += block ? '1' : '0';
        return true;
    }};
    TWindowMessenger messenger_;
    TShellFileOp shell_;
    NoDdeServers dde_;
};

class DesktopHost : public FakeHost {
public:
    DesktopServices* Desktop() override { return &desktop; }
    // Built after the FakeHost base, so the host reference it hands to its parts points to a base
    // that is ready.
    TestDesktop desktop{*this};
};

class DesktopCommandsTest : public ::testing::Test {
protected:
    DesktopCommandsTest()
    {
        // Binds the real command families, so the codes below run the same routines as a script
        // would.
        BindCommandFamilies(host.dispatcher);
        SetRunStartSwitches(ctx.Vars);
        host.desktop.blinkTrayDuringWait = [this] { return host.state.BlinkTray; };
    }

    void Run(const std::string& code, const std::string& argument) { host.dispatcher.ExecuteCommand(code, argument, ctx); }

    DesktopHost host;
    TRunArguments args;
    TRunContext ctx{host, args};
};

// The index falls back to 0 when it is left out and also when it is not a number, as with "x".
TEST_F(DesktopCommandsTest, TheIconCommandResolvesFileAndIndexForTheDesktop)
{
    SetVariable("FILE", "C:\\icons.dll", ctx.Vars);
    SetVariable("INDEX", "3", ctx.Vars);
    const struct {
        const char* argument;
        std::pair<std::string, int32_t> icon;
    } cases[] = {
        {"%FILE%,%INDEX%", {"C:\\icons.dll", 3}},
        {"%FILE%", {"C:\\icons.dll", 0}},
        {"%FILE%,x", {"C:\\icons.dll", 0}},
    };
    for (const auto& c : cases) {
        host.desktop.icons.clear();
        Run("ICO", c.argument);
        // Must hold before the next line reads the first entry.
        ASSERT_EQ(host.desktop.icons.size(), 1u) << c.argument;
        EXPECT_EQ(host.desktop.icons.front(), c.icon) << c.argument;
    }
}

// Only a wait for painting switches the blinking off, and only for its duration: the "0" wait in
// the middle still sees it on, which also shows that the first wait put it back.
TEST_F(DesktopCommandsTest, WaitReadyForPaintingStopsTheTrayBlinkingMeanwhile)
{
    host.state.BlinkTray = true;
    Run("WRD", "1");
    Run("WRD", "0");
    SetVariable("P", "1", ctx.Vars);
    Run("WRD", "%P%");
    ASSERT_EQ(host.desktop.waits.size(), 3u);
    EXPECT_TRUE(host.desktop.waits[0].Paint);
    EXPECT_FALSE(host.desktop.waits[0].BlinkTray);
    EXPECT_FALSE(host.desktop.waits[1].Paint);
    EXPECT_TRUE(host.desktop.waits[1].BlinkTray);
    EXPECT_TRUE(host.desktop.waits[2].Paint);
    // The last wait was for painting too, so this checks that the flag is restored after the final
    // command.
    EXPECT_TRUE(host.state.BlinkTray);
}

// Works on real files. The pattern matches doomed.txt alone, and the untouched kept.txt shows that
// the deletion did not spread to the rest of the folder.
TEST_F(DesktopCommandsTest, DeleteFileGoesThroughTheDesktopsShellFileOperation)
{
    const ScratchFolder folder;
    const std::string doomed = folder.Write("doomed.txt", "x");
    const std::string kept = folder.Write("kept.txt", "x");
    SetVariable("DIR", folder.Path(), ctx.Vars);
    Run("DEL", "%DIR%\\doomed.*");
    EXPECT_FALSE(std::filesystem::exists(doomed));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(kept), "x");
}

// Only a value of exactly "1" blocks. Anything else, such as "11", "yes" or nothing, frees the
// input, so a mistyped argument does not lock the user out. Each command makes one call, 0
// included.
TEST_F(DesktopCommandsTest, BlockInputBlocksOnlyForAResolvedOne)
{
    SetVariable("ON", "1", ctx.Vars);
    SetVariable("OFF", "0", ctx.Vars);
    const struct {
        const char* argument;
        const char* calls;
    } cases[] = {
        {"1", "1"}, {"%ON%", "1"}, {"0", "0"}, {"%OFF%", "0"}, {"", "0"}, {"yes", "0"}, {"11", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // The calls add up in one string, so without this each case would also show those of the
        // earlier ones.
        host.desktop.blockCalls.clear();
        Run("BLO", c.argument);
        EXPECT_EQ(host.desktop.blockCalls, c.calls);
    }
}

// Text that is not a number acts like 0 and shuts down. Numbers outside the range still give an
// action: 9 logs off by force and -3 logs off plainly. EWX_LOGOFF is 0 in Windows, so for these
// two the flags are just EWX_FORCE and 0.
TEST_F(DesktopCommandsTest, ShutDownWindowsStopsTheRunThenAsksForTheActionAndClosesTheHostForm)
{
    SetVariable("ACTION", "4", ctx.Vars);
    const struct {
        const char* argument;
        uint32_t flags;
    } cases[] = {
        {"%ACTION%", EWX_REBOOT | EWX_FORCE}, {"0", EWX_SHUTDOWN}, {"2", EWX_LOGOFF},
        {"9", EWX_LOGOFF | EWX_FORCE},        {"-3", EWX_LOGOFF},  {"not a number", EWX_SHUTDOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // The command itself sets this flag. Left on from the previous case, it would make the
        // check of the order below pass for nothing.
        host.state.StopRequested = false;
        host.desktop.session.requests.clear();
        host.desktop.hostFormCloses = 0;
        Run("SDW", c.argument);
        // The true says that the run had already been stopped when the end of the logon was asked
        // for.
        EXPECT_EQ(host.desktop.session.requests, (std::vector<RecordedSessionEnd::Request>{{c.flags, true}}));
        EXPECT_EQ(host.desktop.hostFormCloses, 1);
        EXPECT_TRUE(host.boxes.empty());
    }
}

// A refused privilege means that the logon's end is not asked for, yet the host form is closed all
// the same. IGNOREERRORS takes away only the box.
TEST_F(DesktopCommandsTest, ShutDownWindowsWithoutThePrivilegeShowsWhyUnlessErrorsAreIgnored)
{
    host.desktop.session.privilegeGranted = false;
    ctx.Vars.NameLineNumberEntry();
    // Supplies the number that the message text begins with.
    ctx.Vars.SetLineNumber(12);
    Run("SDW", "1");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].Text, "Line: 12 Unable to modify security rights for shutdown privileges.");
    EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(host.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
    EXPECT_TRUE(host.desktop.session.requests.empty());
    EXPECT_EQ(host.desktop.hostFormCloses, 1);

    host.boxes.clear();
    SetVariable("IGNOREERRORS", "1", ctx.Vars);
    Run("SDW", "1");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.desktop.session.requests.empty());
    // The counter was not reset after the first command, so 2 means one close for each.
    EXPECT_EQ(host.desktop.hostFormCloses, 2);
}

// Uses the real system object but asks for the privilege alone. EndLogon is not called, so the
// session goes on.
TEST(SystemSessionEnd, TheShutdownPrivilegeCanBeEnabled)
{
    EXPECT_TRUE(CreateSystemSessionEnd()->EnableShutdownPrivilege());
}

// Binding the commands works without a desktop; the exception comes only when one that needs it is
// run.
TEST(DesktopCommandsWithoutDesktop, ACommandThatNeedsADesktopRefusesAHostWithoutOne)
{
    CommandTestRun run;
    BindCommandFamilies(run.host.dispatcher);
    EXPECT_THROW(run.Run("ICO", "file,1"), std::logic_error);
    EXPECT_THROW(run.Run("DEL", "file"), std::logic_error);
}

} // namespace
