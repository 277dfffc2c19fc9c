// The recording's steps over a fake program and hook: what a refused step leaves behind (nothing), the raw files gone on every way out, the macro listed only with its script, and what the user is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/recorder/recorder.h"
#include "manager/recorder/recording_files.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/manager/library/memory_file_system.h"
#include "tests/manager/recorder/us_recording_keyboard.h"

namespace {

constexpr char kFolder[] = "C:\\Macros\\Office";
constexpr uint32_t kKeyDown = RecordedMessage::KeyDown;
constexpr uint32_t kKeyUp = RecordedMessage::KeyUp;

TRecordOptions TypedOptions()
{
    TRecordOptions options;
    options.MacroName = "Typed";
    options.StopLetter = 'S';
    return options;
}

class TFakeSource final : public TInputEventSource {
public:
    bool Refuse = false;
    TInputSink* Sink = nullptr;
    int Stops = 0;

    bool Start(TInputSink& sink) override
    {
        if (Refuse) return false;
        Sink = &sink;
        return true;
    }
    bool Stop() override
    {
        ++Stops;
        Sink = nullptr;
        return true;
    }
    uint32_t LastError() const override { return 5; }
};

// The program and system as the recorder sees them: what it was asked, in order, and the state it left.
class TFakeHost final : public TRecorderHost {
public:
    std::optional<TRecordOptions> Options = TypedOptions();
    bool StopKeyFree = true;
    bool AppStarts = true;
    bool AppWindowComes = true;

    bool StopKeyRegistered = false;
    bool Hidden = false;
    bool Blinking = false;
    bool Recording = false;
    std::vector<std::string> Told;
    std::vector<std::string> Notices;
    std::vector<std::string> Lines;
    std::vector<std::string> Statuses;
    uintptr_t Front = 1;
    int Asked = 0;
    // What the user does while the start waits for the notice or the application (once).
    std::function<void()> WhileWaiting;

    std::optional<TRecordOptions> AskOptions(bool) override
    {
        ++Asked;
        return Options;
    }
    bool RegisterStopKey(char) override { return StopKeyRegistered = StopKeyFree; }
    void UnregisterStopKey() override { StopKeyRegistered = false; }
    void Inform(const std::string& text) override { Told.push_back(text); }
    bool ShowNotice(const std::string& text) override
    {
        Notices.push_back(text);
        Wait();
        return false;
    }
    void HideProgram() override { Hidden = true; }
    void ShowProgram() override { Hidden = false; }
    void BlinkTray(bool on) override { Blinking = on; }
    void ShowRecording(bool recording) override { Recording = recording; }
    void ShowStatus(const std::optional<std::string>& text) override { Statuses.push_back(text.value_or("(usual)")); }
    std::string GroupFolder() override { return kFolder; }
    std::string CurrentGroup() override { return "Office"; }
    void AddMacroLine(const std::string& line) override { Lines.push_back(line); }
    void ShowBusy(bool) override {}
    std::unique_ptr<TRecordingKeyboard> ResetKeyboardState() override { return std::make_unique<TUsRecordingKeyboard>(); }
    void MinimizeAllWindows() override {}
    std::optional<TStartedApp> StartApp(const std::string&, uintptr_t) override
    {
        Wait();
        if (!AppStarts) return std::nullopt;
        TStartedApp started;
        started.Folder = "C:\\Tools";
        if (AppWindowComes) started.Window = TForegroundView{.Title = "Tool, new", .Edges = {10, 20, 310, 220}};
        return started;
    }
    int32_t CapsLockState() override { return 0; }
    uint32_t TickCount() override { return 1000; }
    uintptr_t ForegroundWindow() override { return Front; }
    TForegroundView DescribeWindow(uintptr_t) override { return {.Title = "Notes", .Edges = {0, 0, 100, 100}}; }
    TDateTimeParts Now() override { return {2026, 12, 17, 15, 36, 0, 0, 4}; }

    bool LeftAsItWas() const { return !StopKeyRegistered && !Hidden && !Blinking && !Recording; }

private:
    void Wait()
    {
        if (const std::function<void()> act = std::exchange(WhileWaiting, {})) act();
    }
};

class RecorderSteps : public testing::Test {
protected:
    void Type(uint8_t key)
    {
        ASSERT_NE(source.Sink, nullptr) << "no hook set";
        time += 100;
        source.Sink->InputEvent({kKeyDown, key, 1, time, 0});
        time += 100;
        source.Sink->InputEvent({kKeyUp, key, 1, time, 0});
    }
    // What a user's recording of "hi" gives, and the stop key's three records that end it.
    void RecordHi()
    {
        recorder.RecordClick();
        // The release of the key that pressed Start comes first.
        source.Sink->InputEvent({kKeyUp, 0x0D, 1, time, 0});
        for (const uint8_t key : {uint8_t('H'), uint8_t('I')}) Type(key);
        for (const uint8_t key : {uint8_t(0x11), uint8_t(0x12), uint8_t('S')})
            source.Sink->InputEvent({kKeyDown, key, 1, time += 50, 0});
    }
    bool RawFilesGone() const
    {
        const TRecordingPaths paths = RecordingPathsIn(kFolder, "Typed");
        return !files.Files.contains(paths.Events) && !files.Files.contains(paths.WindowList);
    }
    bool Told(std::string_view part) const
    {
        return std::any_of(host.Told.begin(), host.Told.end(),
                           [part](const std::string& text) { return text.find(part) != std::string::npos; });
    }

    TFakeHost host;
    TFakeSource source;
    TMemorySettingsStore settings;
    TMemoryFileSystem files;
    TRecorder recorder{host, source, settings, files};
    uint32_t time = 2000;
};

TEST_F(RecorderSteps, ARecordingBecomesAScriptAndAMacroOfTheGroup)
{
    RecordHi();
    EXPECT_TRUE(host.Recording);
    EXPECT_TRUE(host.Hidden);
    EXPECT_TRUE(host.Blinking);
    EXPECT_TRUE(host.StopKeyRegistered);
    EXPECT_EQ(host.Statuses.back(), "Recording");
    EXPECT_EQ(settings.ReadSetting("RecordMinAll"), "1");

    recorder.RecordClick();
    EXPECT_EQ(source.Stops, 1);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_FALSE(host.Recording);
    EXPECT_FALSE(host.Blinking);
    EXPECT_FALSE(host.StopKeyRegistered);
    // The window comes back through the stop key's own step, not here.
    EXPECT_TRUE(host.Hidden);
    EXPECT_TRUE(RawFilesGone());
    const std::string script = files.Files.at(std::string(kFolder) + "\\Typed.scp");
    EXPECT_NE(script.find("Send>hi\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("// Recorded on Thursday, December 17, 2026, at 03:36 PM"), std::string::npos) << script;
    EXPECT_EQ(host.Lines, (std::vector<std::string>{"Typed:REC:0:00:0:0:0:0:\"\":0:::nn:nn:0::0:0:1::H:Office:I"}));
    EXPECT_EQ(host.Statuses.back(), "(usual)");
    EXPECT_TRUE(host.Told.empty()) << host.Told.front();
}

// A step that fails takes back every one before it: the program shows again, the tray stops blinking,
// the stop key is free, and nothing is recorded.
TEST_F(RecorderSteps, AStartThatFailsLeavesTheProgramAsItWas)
{
    struct TCase {
        const char* What;
        void (*Break)(TFakeHost&, TFakeSource&);
        const char* Told;
    };
    const TCase cases[] = {
        {"the hook refused", [](TFakeHost&, TFakeSource& source) { source.Refuse = true; },
         "Unable to start recording (5)"},
        {"the stop key taken", [](TFakeHost& host, TFakeSource&) { host.StopKeyFree = false; },
         "Unable to register CTRL+ALT+S"},
        {"the application not started",
         [](TFakeHost& host, TFakeSource&) {
             host.Options->AppToRun = "C:\\Tools\\tool.exe";
             host.AppStarts = false;
         },
         "Unable to start \"C:\\Tools\\tool.exe\""},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.What);
        TFakeHost host;
        TFakeSource source;
        TMemorySettingsStore settings;
        TMemoryFileSystem files;
        TRecorder recorder(host, source, settings, files);
        each.Break(host, source);
        recorder.RecordClick();
        EXPECT_FALSE(recorder.Recording());
        EXPECT_TRUE(host.LeftAsItWas());
        ASSERT_FALSE(host.Told.empty());
        EXPECT_NE(host.Told.back().find(each.Told), std::string::npos) << host.Told.back();
        EXPECT_TRUE(files.Files.empty());
        // A second try finds nothing left over.
        each.Break(host, source);
    }
}

TEST_F(RecorderSteps, TheDialogCancelledStartsNothing)
{
    host.Options.reset();
    recorder.RecordClick();
    EXPECT_FALSE(recorder.Recording());
    EXPECT_TRUE(host.LeftAsItWas());
    EXPECT_TRUE(host.Told.empty());
}

// The raw files hold every key the user pressed: a conversion that fails takes them with it, and
// no macro is listed without its script.
TEST_F(RecorderSteps, AFailedConversionLeavesNoRawFilesAndNoMacro)
{
    RecordHi();
    files.Unreadable.insert(RecordingPathsIn(kFolder, "Typed").Events);
    recorder.Stop();
    EXPECT_TRUE(RawFilesGone());
    EXPECT_FALSE(files.Files.contains(std::string(kFolder) + "\\Typed.scp"));
    EXPECT_TRUE(host.Lines.empty());
    EXPECT_TRUE(Told("Typed.mac")) << host.Told.front();
    EXPECT_FALSE(host.Recording);
}

TEST_F(RecorderSteps, AScriptThatCannotBeWrittenListsNoMacro)
{
    RecordHi();
    // The raw files' two writes work; the script's write fails.
    files.BreakAt(2, TMemoryFileSystem::TBreak::Failure);
    recorder.Stop();
    EXPECT_TRUE(RawFilesGone());
    EXPECT_TRUE(host.Lines.empty());
    EXPECT_TRUE(Told("Typed.scp"));
}

TEST_F(RecorderSteps, InputLostToAFullBufferIsToldAtTheStop)
{
    recorder.RecordClick();
    for (size_t i = 0; i < kRecordBufferCapacity + 7; ++i) source.Sink->InputEvent({kKeyDown, 'A', 1, time++, 0});
    recorder.Stop();
    EXPECT_TRUE(Told("7")) << (host.Told.empty() ? "" : host.Told.back());
    EXPECT_EQ(host.Lines.size(), 1u);
}

TEST_F(RecorderSteps, ARecordingWithoutInputMakesNoMacroAndSaysSo)
{
    recorder.RecordClick();
    recorder.Stop();
    EXPECT_TRUE(files.Files.empty());
    EXPECT_TRUE(host.Lines.empty());
    EXPECT_TRUE(Told("Nothing was recorded"));
    EXPECT_FALSE(host.Recording);
}

TEST_F(RecorderSteps, TheSystemsCancelWritesNothing)
{
    RecordHi();
    recorder.Cancel();
    EXPECT_FALSE(recorder.Recording());
    EXPECT_TRUE(files.Files.empty());
    EXPECT_TRUE(host.Lines.empty());
    EXPECT_FALSE(host.StopKeyRegistered);
    EXPECT_FALSE(host.Blinking);
    EXPECT_FALSE(host.Recording);
    EXPECT_TRUE(Told("Your recording has been cancelled"));
    // The next recording starts afresh.
    recorder.RecordClick();
    EXPECT_TRUE(recorder.Recording());
}

TEST_F(RecorderSteps, TheApplicationStartedFirstLeadsTheScript)
{
    host.Options->AppToRun = "C:\\Tools\\tool.exe";
    RecordHi();
    recorder.Stop();
    const std::string script = files.Files.at(std::string(kFolder) + "\\Typed.scp");
    for (const char* line : {"Change Directory>C:\\Tools\r\n", "Run Program>C:\\Tools\\tool.exe\r\n",
                             "WaitWindowOpen>Tool, new\r\n", "MoveWindow>Tool*,10,20\r\n",
                             // SetFocus reads its whole parameter as the title.
                             "SetFocus>Tool, new\r\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << script;

    // A window that never comes: the user is told, and the script starts the program without waiting for it.
    host.AppWindowComes = false;
    host.Told.clear();
    RecordHi();
    recorder.Stop();
    EXPECT_TRUE(Told("came to the front"));
    const std::string without = files.Files.at(std::string(kFolder) + "\\Typed.scp");
    EXPECT_NE(without.find("Run Program>C:\\Tools\\tool.exe\r\n"), std::string::npos) << without;
    EXPECT_EQ(without.find("WaitWindowOpen>"), std::string::npos) << without;
}

// The notice and the wait for the application let messages run: the Record action and the stop key
// pressed then neither start a second recording inside the first nor end the one not yet started.
TEST_F(RecorderSteps, RecordAndTheStopKeyWaitWhileTheStartIsUnderWay)
{
    const struct {
        const char* What;
        bool DuringNotice;  // else during the wait for the application
        bool StopKey;       // else the Record action
        bool SecondCancelled;
    } cases[] = {
        {"Record in the notice, the second dialog cancelled", true, false, true},
        {"Record in the notice, the second dialog started", true, false, false},
        {"Record while the application comes", false, false, true},
        {"the stop key in the notice", true, true, false},
        {"the stop key while the application comes", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TFakeHost host;
        TFakeSource source;
        TMemorySettingsStore settings;
        TMemoryFileSystem files;
        TRecorder recorder(host, source, settings, files);
        // Longer than a short string's own room: a read after it was freed is one of freed memory.
        host.Options->AppToRun = "C:\\Program Files\\Tools\\tool.exe";
        settings.WriteSetting("RecordReminder", c.DuringNotice ? "0" : "1");
        bool stopped = false;
        host.WhileWaiting = [&] {
            if (c.SecondCancelled) host.Options.reset();
            if (c.StopKey)
                stopped = recorder.StopKey();
            else
                recorder.RecordClick();
        };
        recorder.RecordClick();
        EXPECT_EQ(host.Asked, 1) << "a second dialog";
        EXPECT_FALSE(stopped);
        ASSERT_TRUE(recorder.Recording());
        EXPECT_TRUE(host.Recording);
        EXPECT_TRUE(host.StopKeyRegistered);

        // The stop key then ends the recording; a new one can start.
        source.Sink->InputEvent({kKeyUp, 0x0D, 1, 100, 0});
        EXPECT_TRUE(recorder.StopKey());
        EXPECT_FALSE(recorder.Recording());
        EXPECT_FALSE(host.StopKeyRegistered);
        EXPECT_EQ(source.Stops, 1);
        EXPECT_FALSE(recorder.StopKey()) << "nothing to stop";
        host.Options = TypedOptions();
        recorder.RecordClick();
        EXPECT_TRUE(recorder.Recording());
        EXPECT_EQ(host.Asked, 2);
    }
}

TEST_F(RecorderSteps, TheNoticeShowsUntilTheUserTurnsItOff)
{
    recorder.RecordClick();
    EXPECT_EQ(host.Notices,
              (std::vector<std::string>{"Tavrix will now minimize and record everything you do.\r\nPress CTRL-ALT-S to stop "
                                        "recording."}));
    recorder.Cancel();
    settings.WriteSetting("RecordReminder", "1");
    recorder.RecordClick();
    EXPECT_EQ(host.Notices.size(), 1u);
}

} // namespace
