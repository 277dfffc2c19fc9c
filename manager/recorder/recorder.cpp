// TRecorder: the start of a recording step by step (each undone when a later one fails), the hook's events into the buffer, and the stop: the raw files, the script and the new macro's line.
#include "manager/recorder/recorder.h"

#include <utility>

#include "interpreter/translation.h"
#include "manager/recorder/recording_files.h"
#include "manager/settings/settings_store.h"

namespace {

constexpr char kNothingRecordedText[] = "Nothing was recorded, so no macro was made.";

} // namespace

TRecorder::TRecorder(TRecorderHost& host, TInputEventSource& source, TSettingsStore& settings,
                     TSaveFileSystem& files)
    : host_(host), source_(source), settings_(settings), files_(files)
{
}

TRecorder::~TRecorder()
{
    // Only a running recording is torn down here. The hook goes first because it was given this
    // object as its sink, and nothing recorded is saved.
    if (!Recording()) return;
    static_cast<void>(source_.Stop());
    if (stopKeyRegistered_) host_.UnregisterStopKey();
}

void TRecorder::RecordClick()
{
    // A click that arrives in Starting or Stopping falls through both branches, so a dialog's
    // message loop cannot begin a second start or stop.
    if (state_ == TState::Idle)
        Start();
    else if (state_ == TState::Recording)
        Stop();
}

bool TRecorder::StopKey()
{
    if (!Recording()) return false;
    Stop();
    return true;
}

// ---- The start ------------------------------------------------------------------------------------

void TRecorder::Start()
{
    state_ = TState::Starting;
    TakeStartSteps();
    // The steps return no result; the buffer tells the outcome. It is made just before the hook is
    // set and reset again when the hook is refused, so a cancelled dialog or a failed step leads
    // back to Idle.
    state_ = buffer_ ? TState::Recording : TState::Idle;
}

void TRecorder::TakeStartSteps()
{
    keyboard_ = host_.ResetKeyboardState();
    options_ = host_.AskOptions(settings_.ReadSetting("RecordMinAll") != "0");
    if (!options_) return;
    const char letter = options_->StopLetter;
    // Only the options need taking back here, as nothing is hidden, blinking or registered yet.
    if (!host_.RegisterStopKey(letter)) {
        options_.reset();
        host_.Inform(HotKeyRefusedText(letter));
        return;
    }
    stopKeyRegistered_ = true;
    // The setting is written only when the notice was shown and its box came back ticked; a stored
    // "1" skips the notice altogether.
    if (settings_.ReadSetting("RecordReminder") != "1" && host_.ShowNotice(RecordNoticeText(letter)))
        settings_.WriteSetting("RecordReminder", "1");
    settings_.WriteSetting("RecordMinAll", options_->MinimizeAll ? "1" : "0");
    host_.HideProgram();
    hidden_ = true;
    host_.BlinkTray(true);
    // Minimising comes before the application is started, so that its new window is not minimised
    // with the others.
    if (options_->MinimizeAll) host_.MinimizeAllWindows();
    if (!options_->AppToRun.empty() && !StartApp(*options_)) {
        UndoStart();
        return;
    }
    // Read after the application's wait, during which messages run and the key may have been
    // toggled. A value of 1 makes the script begin with CapsOn, any other with CapsOff.
    capsState_ = host_.CapsLockState();
    // The buffer must exist before the hook starts, since InputEvent ignores events without one.
    // The tick count taken here is the zero of the stored times: at speed 10, an event 500 ms
    // later stored at index 2 gets 500 + 2 * 10 = 520.
    buffer_ = std::make_unique<TRecordBuffer>(options_->Speed, host_.TickCount(), host_.ForegroundWindow());
    if (!source_.Start(*this)) {
        // The error is fetched before the undo makes further calls, so that the message reports
        // the refused start.
        const uint32_t error = source_.LastError();
        UndoStart();
        host_.Inform(HookRefusedText(error));
        return;
    }
    host_.ShowRecording(true);
    host_.ShowStatus(Tr(kRecordingStatus));
}

bool TRecorder::StartApp(const TRecordOptions& options)
{
    // The window in front is read before the launch, so that the wait can tell a new window from
    // the old one.
    const std::optional<TStartedApp> started = host_.StartApp(options.AppToRun, host_.ForegroundWindow());
    if (!started) {
        host_.Inform(Tr("Unable to start") + " \"" + options.AppToRun + "\", " + Tr("so the recording was not started."));
        return false;
    }
    if (!started->Window)
        host_.Inform(Tr("No window of") + " \"" + options.AppToRun + "\" " +
                     Tr("came to the front in time. The recording goes on; its script starts the application "
                        "but does not wait for its window."));
    app_ = PrepareAppLines(options.AppToRun, started->Folder, started->Window.value_or(TForegroundView{}));
    // Without a window the lines were prepared from an empty title and zero edges, so those that
    // wait for, move, resize or focus it are emptied.
    if (!started->Window) {
        app_->WaitWindowOpen.clear();
        app_->MoveWindow.clear();
        app_->ResizeWindow.clear();
        app_->SetFocus.clear();
    }
    return true;
}

// Every step the start took is taken back: nothing is left hidden, blinking or registered.
void TRecorder::UndoStart()
{
    buffer_.reset();
    if (hidden_) host_.ShowProgram();
    hidden_ = false;
    host_.BlinkTray(false);
    if (stopKeyRegistered_) host_.UnregisterStopKey();
    stopKeyRegistered_ = false;
    options_.reset();
    app_.reset();
}

// ---- The hook ----------------------------------------------------------------------------------------

void TRecorder::InputEvent(const TRecordedEvent& event)
{
    if (!buffer_) return;
    // The result is not needed: the buffer counts the events it had no room for, and Finish
    // reports them.
    buffer_->Add(event, host_.ForegroundWindow(), [this](uintptr_t window) { return host_.DescribeWindow(window); });
}

void TRecorder::SystemModal(bool on)
{
    if (buffer_) buffer_->SetPaused(on);
}

// ---- The stop ------------------------------------------------------------------------------------------

void TRecorder::Stop()
{
    if (!Recording()) return;
    // Recording() is false from here on, so a stop key, click or cancel arriving during the
    // message boxes below does nothing.
    state_ = TState::Stopping;
    // The hook goes first: nothing the program does from here on is recorded.
    static_cast<void>(source_.Stop());
    Finish();
    state_ = TState::Idle;
}

void TRecorder::Finish()
{
    // Moving the buffer out makes a late InputEvent a no-op, while the records stay alive to the
    // end of this method for the references passed on.
    const std::unique_ptr<TRecordBuffer> buffer = std::move(buffer_);
    if (stopKeyRegistered_) host_.UnregisterStopKey();
    stopKeyRegistered_ = false;
    host_.BlinkTray(false);
    hidden_ = false;
    // Saving reads the options, the keyboard and the application lines, so it must come before
    // EndRecordingState clears them.
    SaveRecording(buffer->Records(), buffer->WindowLines());
    if (buffer->Dropped() > 0) host_.Inform(DroppedInputText(buffer->Dropped()));
    EndRecordingState();
}

void TRecorder::SaveRecording(const std::vector<TRecordedEvent>& records, const std::vector<std::string>& windowLines)
{
    // A marker is stored only together with its event, so no records means that no input was kept.
    if (records.empty()) {
        host_.Inform(Tr(kNothingRecordedText));
        return;
    }
    const TRecordingPaths paths = RecordingPathsIn(host_.GroupFolder(), options_->MacroName);
    // The raw files come first because the conversion is handed their paths, not the records.
    if (TFileOutcome written = WriteRawRecording(paths, records, windowLines, files_); !written.Succeeded()) {
        host_.Inform(written.Message);
        return;
    }
    TConversionRequest request;
    request.Options = *options_;
    request.CapsState = capsState_;
    request.App = app_;
    request.Now = host_.Now();
    request.OnPass = [this](int pass) { host_.ShowStatus(ConvertingStatus(pass)); };
    host_.ShowBusy(true);
    TFileOutcome converted = ConvertRecording(paths, request, *keyboard_, files_);
    // The hourglass ends before the outcome is looked at, so a failed conversion does not leave it
    // on.
    host_.ShowBusy(false);
    if (!converted.Succeeded()) {
        host_.Inform(converted.Message);
        return;
    }
    // The macro is listed only once its script is there.
    host_.AddMacroLine(RecordedMacroLine(options_->MacroName, capsState_, host_.CurrentGroup()));
}

void TRecorder::EndRecordingState()
{
    // Stop and Cancel both end here, also after a failed save, which is why SaveRecording can
    // return early without tidying up.
    options_.reset();
    app_.reset();
    keyboard_.reset();
    host_.ShowStatus(std::nullopt);
    host_.ShowRecording(false);
}

void TRecorder::Cancel()
{
    if (!Recording()) return;
    // Set before the message box, so that a stop key pressed while it is open cannot save the
    // cancelled recording.
    state_ = TState::Stopping;
    host_.Inform(Tr(kCancelledText));
    static_cast<void>(source_.Stop());
    buffer_.reset();
    host_.BlinkTray(false);
    if (stopKeyRegistered_) host_.UnregisterStopKey();
    stopKeyRegistered_ = false;
    hidden_ = false;
    EndRecordingState();
    state_ = TState::Idle;
}
