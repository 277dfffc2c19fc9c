// The real program records a user's work over another program: Record, the dialog's Start, typing and a click in a test window, the stop key; then the new macro, run, does the same work in a fresh window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/recorder/record_macro_form.h"
#include "tests/kit/pressed_keys.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/test_peer.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 30s;
constexpr char kPeerTitle[] = "Recorder Notes";
constexpr char kMacroName[] = "Typed Notes";
constexpr char kMessageBoxClass[] = "KolvexMessageDialog";

std::string Plain(std::string caption)
{
    caption = caption.substr(0, caption.find('\t'));
    std::string shown;
    for (const char c : caption)
        if (c != '&') shown += c;
    return shown;
}

std::optional<TRemoteMenuItem> MenuItem(HWND window, const std::string& menu, const std::string& item)
{
    for (const TRemoteMenu& each : ReadMenuBar(window)) {
        if (Plain(each.Caption) != menu) continue;
        for (const TRemoteMenuItem& entry : each.Items)
            if (Plain(entry.Caption) == item) return entry;
    }
    return std::nullopt;
}

void SendMouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

// A left click where the cursor is, after moving it there as a hand does.
void ClickAt(POINT point)
{
    ::SetCursorPos(point.x - 20, point.y - 10);
    std::this_thread::sleep_for(50ms);
    ::SetCursorPos(point.x, point.y);
    std::this_thread::sleep_for(50ms);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    std::this_thread::sleep_for(50ms);
    SendMouse(MOUSEEVENTF_LEFTUP);
}

POINT MiddleOf(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

void SendKey(WORD key, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

// A visible window of the program of that class.
HWND ShownOfClass(DWORD processId, const char* className)
{
    HWND window = nullptr;
    while ((window = ::FindWindowExA(nullptr, window, className, nullptr)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && ::IsWindowVisible(window)) return window;
    }
    return nullptr;
}

bool Typed(const TTestPeer& peer, const std::string& characters)
{
    return WaitFor([&] {
        std::string seen;
        for (const std::string& line : peer.OutputLines()) {
            if (line.rfind("CHAR code=0x", 0) != 0) continue;
            seen += static_cast<char>(std::stoi(line.substr(12), nullptr, 16));
        }
        return seen == characters;
    }, 20s);
}

class RecorderSession : public testing::Test {
protected:
    void SetUp() override
    {
        program.WriteFile("groups.dat", "All Macros\r\n");
        program.WriteFile("groups.ini", "[***SETTINGS***]\r\nCurGroup=0\r\n");
        program.SetSetting("StartMin", "0");
        program.SetSetting("RecordReminder", notice ? "0" : "1");
        program.SetSetting("RecordMinAll", "0");
        program.LeftToTest = {kRecordMacroFormClass};
        // The notice is left standing for the test to answer.
        if (notice) program.LeftToTest.push_back(kMessageBoxClass);
        program.Start();
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow(program.ProcessId());
        ASSERT_NE(window, nullptr);
    }

    std::string StatusPanel(size_t panel) const
    {
        const std::vector<std::string> panels = ReadRemoteStatusBar(FindChildOfClass(window, STATUSCLASSNAMEA));
        return panel < panels.size() ? panels[panel] : std::string();
    }

    // Record from the Run menu, the dialog filled in and started: the program hides and records (after
    // the notice, when it shows).
    void StartRecording()
    {
        PressStart();
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(window) && StatusPanel(2) == "Recording"; }))
            << "panel: " << StatusPanel(2) << ", boxes: " << testing::PrintToString(program.Boxes());
    }

    void PressStart()
    {
        const std::optional<TRemoteMenuItem> record = MenuItem(window, "Run", "Record");
        ASSERT_TRUE(record);
        ::PostMessageA(window, WM_COMMAND, record->Id, 0);
        HWND dialog = nullptr;
        // The window exists before its controls are made: wait until it is shown.
        ASSERT_TRUE(WaitFor([&] {
            dialog = FindProgramWindow(program.ProcessId(), kRecordMacroFormClass);
            return dialog != nullptr && ::IsWindowVisible(dialog);
        }));
        const HWND name = FindChildWithId(dialog, RecordMacroFormIds::txtMacroName);
        ASSERT_NE(name, nullptr);
        ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kMacroName));
        const HWND start = FindChildWithId(dialog, RecordMacroFormIds::btnOK);
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(RecordMacroFormIds::btnOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(start));
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(dialog); }));
    }

    std::filesystem::path DataFile(const std::string& name) const
    {
        return std::filesystem::path(program.DataFolder()) / name;
    }

    TProgramHarness program;
    HWND window = nullptr;
    bool notice = false;
};

class RecorderNoticeSession : public RecorderSession {
protected:
    RecorderNoticeSession() { notice = true; }
};

TEST_F(RecorderSession, AMacroRecordedOverAnotherProgramDoesTheSameWorkWhenRun)
{
    {
        StartRecording();
        // The window comes while the program records: it is noted with its place.
        TTestPeer notes({"--window", kPeerTitle, "--edit"});
        const HWND target = notes.TopWindow(kPeerTitle);
        ASSERT_NE(target, nullptr);
        ::SetForegroundWindow(target);
        ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == target; }));
        // The user's work: a move into the window, "Hi" typed, a click, then the stop key.
        ClickAt(MiddleOf(target));
        // Shift held long enough for its key to repeat.
        for (int press = 0; press < 3; ++press) SendKey(VK_SHIFT, 0);
        PressKeys({'H'});
        SendKey(VK_SHIFT, KEYEVENTF_KEYUP);
        PressKeys({'I'});
        ASSERT_TRUE(Typed(notes, "Hi"));
        ClickAt(MiddleOf(target));
        std::this_thread::sleep_for(200ms);
        PressKeys({VK_CONTROL, VK_MENU, 'S'});
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; })) << "the stop key shows the window";
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(DataFile(std::string(kMacroName) + ".scp")); }));
    }
    const std::string script = program.ReadDataFile(std::string(kMacroName) + ".scp");
    EXPECT_NE(script.find("Send>Hi\r\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("Press Shift"), std::string::npos) << "Shift left held: " << script;
    EXPECT_NE(script.find(std::string("WaitWindowOpen>") + kPeerTitle + "\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("LClick\r\n"), std::string::npos) << script;
    EXPECT_FALSE(std::filesystem::exists(DataFile(std::string(kMacroName) + ".mac")));
    EXPECT_FALSE(std::filesystem::exists(DataFile(std::string(kMacroName) + ".mac.win")));
    EXPECT_NE(program.ReadDataFile("macros.dat").find(std::string(kMacroName) + ":REC:0:00:"), std::string::npos)
        << program.ReadDataFile("macros.dat");
    EXPECT_EQ(StatusPanel(2), "All Macros");
    const std::string shot = ScreensFolder() + "\\recorded-macro.png";
    EXPECT_TRUE(SaveWindowPng(window, shot));

    // A fresh window of the same title: the macro finds it, places it, types and clicks.
    TTestPeer fresh({"--window", kPeerTitle, "--edit"});
    const TRequestReply reply = program.Send(kMacroName);
    ASSERT_TRUE(reply.Sent) << reply.Error;
    EXPECT_TRUE(Typed(fresh, "Hi")) << script;
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    EXPECT_EQ(program.Close(), 0);
}

// Work in one window and then in another: each is waited for, placed and sized in its turn, the first
// one too, although its mark comes before the first event, which the script leaves out.
TEST_F(RecorderSession, EachWindowWorkedInIsWaitedForInItsTurn)
{
    constexpr char kOtherTitle[] = "Recorder Other";
    {
        StartRecording();
        TTestPeer notes({"--window", kPeerTitle, "--edit"});
        TTestPeer other({"--window", kOtherTitle, "--edit"});
        const struct {
            const TTestPeer& Peer;
            const char* Title;
        } windows[] = {{notes, kPeerTitle}, {other, kOtherTitle}};
        for (const auto& w : windows) {
            SCOPED_TRACE(w.Title);
            const HWND target = w.Peer.TopWindow(w.Title);
            ASSERT_NE(target, nullptr);
            ::SetForegroundWindow(target);
            ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == target; }));
            ClickAt(MiddleOf(target));
            PressKeys({'A'});
            ASSERT_TRUE(Typed(w.Peer, "a"));
        }
        PressKeys({VK_CONTROL, VK_MENU, 'S'});
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(DataFile(std::string(kMacroName) + ".scp")); }));
        ASSERT_TRUE(WaitFor([&] { return StatusPanel(2) == "All Macros"; })) << StatusPanel(2);
    }
    // Each "a" typed goes to the window waited for last before it.
    const std::string script = program.ReadDataFile(std::string(kMacroName) + ".scp");
    constexpr std::string_view kWait = "WaitWindowOpen>";
    size_t from = 0;
    for (const char* title : {kPeerTitle, kOtherTitle}) {
        const size_t typed = script.find("Send>a\r\n", from);
        ASSERT_NE(typed, std::string::npos) << script;
        from = typed + 1;
        const size_t wait = script.rfind(kWait, typed);
        ASSERT_NE(wait, std::string::npos) << script;
        const size_t end = script.find("\r\n", wait);
        EXPECT_EQ(script.substr(wait + kWait.size(), end - wait - kWait.size()), title) << script;
    }
    EXPECT_EQ(program.Close(), 0);
}

// The system ends a recording on Ctrl+Esc, Alt+Esc and Ctrl+Alt+Del with its cancel message to the
// program's thread: the user is told, and nothing is written.
TEST_F(RecorderSession, TheSystemsCancelEndsTheRecordingWithoutAMacro)
{
    StartRecording();
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    ASSERT_TRUE(::PostThreadMessageA(thread, WM_CANCELJOURNAL, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); }));
    EXPECT_NE(program.Boxes().front().find("Your recording has been cancelled because you pressed either CTRL+ESCAPE"),
              std::string::npos)
        << program.Boxes().front();
    EXPECT_TRUE(WaitFor([&] { return MenuItem(window, "Run", "Record")->Enabled; }));
    EXPECT_FALSE(MenuItem(window, "Run", "Stop")->Enabled);
    EXPECT_EQ(StatusPanel(2), "All Macros");
    EXPECT_EQ(program.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists(DataFile(std::string(kMacroName) + ".scp")));
    EXPECT_FALSE(std::filesystem::exists(DataFile(std::string(kMacroName) + ".mac")));
    EXPECT_EQ(program.ReadDataFile("macros.dat").find(kMacroName), std::string::npos);
}

// The stop key is the program's from the dialog's Start on, but it ends only a recording under way:
// pressed while the notice still stands, it neither opens a second recorder dialog nor ends the start.
TEST_F(RecorderNoticeSession, TheStopKeyBeforeTheRecordingStartsDoesNothing)
{
    PressStart();
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = ShownOfClass(program.ProcessId(), kMessageBoxClass)) != nullptr; }))
        << "no notice";
    PressKeys({VK_CONTROL, VK_MENU, 'S'});
    // The key's message comes before the click in the program's queue.
    const HWND ok = ::FindWindowExA(box, nullptr, "Button", "OK");
    ASSERT_NE(ok, nullptr);
    ::PostMessageA(ok, BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return StatusPanel(2) == "Recording"; }))
        << "panel: " << StatusPanel(2) << (ShownOfClass(program.ProcessId(), kRecordMacroFormClass) ? ", a second recorder dialog" : "");
    EXPECT_EQ(ShownOfClass(program.ProcessId(), kRecordMacroFormClass), nullptr) << "a second recorder dialog";
    EXPECT_FALSE(::IsWindowVisible(window));

    // Under way, the recording ends by the stop key.
    PressKeys({VK_CONTROL, VK_MENU, 'S'});
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; })) << "the stop key shows the window";
    // The hook takes the stop key's Ctrl and Alt before the key itself: they are recorded, so the stop
    // makes a macro and shows no box before the status is back.
    EXPECT_TRUE(WaitFor([&] { return StatusPanel(2) == "All Macros"; })) << StatusPanel(2);
    EXPECT_EQ(program.Close(), 0);
}

} // namespace
