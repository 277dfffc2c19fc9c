// TProgramRecorder: the recorder's host over the program's windows (dialog, boxes, main window, tray, presence), its hot keys and library, and the system's hooks and keyboard.
#include "manager/program/program_recorder.h"

#include "desktop/host_form.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/library/macro_library.h"
#include "manager/main_window/main_window_commands.h"
#include "manager/program/tray_menus.h"
#include "manager/program/window_presence.h"
#include "manager/recorder/input_hooks_win32.h"
#include "manager/recorder/record_macro_form.h"
#include "manager/recorder/recorder_system_win32.h"
#include "manager/runs/run_hot_keys.h"
#include "ui/application.h"

namespace {

// Counted from zero, so 2 is the third panel, which the running status takes back once ShowStatus
// is called without a text.
constexpr int kStatusPanelRecording = 2;

} // namespace

TProgramRecorder::TProgramRecorder(TProgramRecorderParts parts) : parts_(std::move(parts))
{
    // The source must be in place before the recorder is made, since the next step dereferences
    // it. It stays owned by parts_, which outlives recorder_.
    if (!parts_.Source) parts_.Source = CreateSystemEventSource();
    // The host base is private, so this conversion works only inside the class; make_unique could
    // not do it from a plain *this.
    TRecorderHost& host = *this;
    recorder_ = std::make_unique<TRecorder>(host, *parts_.Source, parts_.Settings, parts_.Disk);
}

// The recorder goes first, while the parts and the event source it refers to still exist.
TProgramRecorder::~TProgramRecorder() { recorder_.reset(); }

std::optional<TRecordOptions> TProgramRecorder::AskOptions(bool minimizeAll)
{
    // Made for each recording and gone once it is answered.
    TfrmRecordMacro dialog(parts_.Application, parts_.Settings, parts_.Library.Table(), parts_.MainForm.Handle());
    return dialog.Execute(minimizeAll);
}

bool TProgramRecorder::RegisterStopKey(char letter) { return parts_.HotKeys.RegisterRecorderKey(letter); }

void TProgramRecorder::UnregisterStopKey() { parts_.HotKeys.UnregisterRecorderKey(); }

void TProgramRecorder::Inform(const std::string& text)
{
    ShowMessageDialog(parts_.Application, text, TMessageKind::Information, TMessageButtons::Ok,
                      parts_.MainForm.Handle());
}

bool TProgramRecorder::ShowNotice(const std::string& text)
{
    // Filled by the box through a reference. OK is the only button, so the box's own result is not
    // used and only the tick is handed back.
    bool dontShow = false;
    MessageDlgDontShowAgain(parts_.Application, kNoticeCaption, text, TMessageKind::Information, {TDialogButton::Ok},
                            mrOk, "", dontShow);
    return dontShow;
}

void TProgramRecorder::HideProgram() { parts_.Presence.HideToTray(); }

void TProgramRecorder::ShowProgram()
{
    // ShowOrHide is reached only while the program is hidden, so asking twice leaves a window
    // already on screen alone.
    if (parts_.Presence.Hidden()) parts_.Presence.ShowOrHide();
}

void TProgramRecorder::BlinkTray(bool on)
{
    TfrmDrellan& host = parts_.HostForm;
    host.State().BlinkTray = on;
    // Blinking may end on either picture, so the program's own icon is put back, unless the host
    // form runs without a tray icon.
    if (!on && !host.NoTrayIcon) host.TrayIcon1.SetIcon(parts_.Application.Icon());
}

void TProgramRecorder::ShowRecording(bool recording)
{
    TMainWindow& window = parts_.MainWindow.Window();
    window.Enable(TMainAction::Record, !recording);
    // Stop serves recordings and runs alike. When a recording ends (false) during a run (true),
    // Record comes back on and Stop stays on.
    const bool stop = recording || parts_.RunUnderWay();
    window.Enable(TMainAction::Break, stop);
    parts_.TrayMenus.SetStopEnabled(stop);
    // Run Now follows the selection and whether a run is under way.
    parts_.MainWindow.List().SelectionChanged();
}

void TProgramRecorder::ShowStatus(const std::optional<std::string>& text)
{
    // An empty string still counts as a text and is put in the panel; only a missing one gives the
    // panel back to the running status.
    if (text) {
        parts_.MainForm.SetStatusText(kStatusPanelRecording, *text);
        return;
    }
    parts_.ShowRunningStatus();
}

// The group has gone through GroupFieldOf here, so folder and group field agree when the list
// shows every group.
std::string TProgramRecorder::GroupFolder() { return parts_.MainWindow.Groups().GroupFolder(CurrentGroup()); }

// A macro recorded while the list shows every group belongs to none.
std::string TProgramRecorder::CurrentGroup()
{
    return GroupFieldOf(parts_.MainWindow.Groups().CurrentGroup());
}

void TProgramRecorder::AddMacroLine(const std::string& line)
{
    // The line is added in memory first, so it is listed even when saving is not allowed or fails;
    // the save's result is dropped on purpose.
    TMacroLibrary& library = parts_.Library;
    library.Table().AppendLine(line);
    // The script is on disk already: the table follows at once, so that no end of the program loses
    // the new macro.
    if (library.MaySave()) static_cast<void>(library.SaveTable());
    // The raw group, not CurrentGroup() of this class: a list showing every group must go on
    // showing every group.
    parts_.MainWindow.List().RefreshMacroList(parts_.MainWindow.Groups().CurrentGroup());
}

void TProgramRecorder::ShowBusy(bool busy)
{
    ::SetCursor(::LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

std::unique_ptr<TRecordingKeyboard> TProgramRecorder::ResetKeyboardState()
{
    // Messages are handled during the wait, so other handlers of the program can run before this
    // returns. The caller owns the keyboard object.
    return ::ResetKeyboardState([this] { parts_.Application.ProcessMessages(); });
}

// The leading :: picks the free function; without it the method would call itself without end.
void TProgramRecorder::MinimizeAllWindows() { ::MinimizeAllWindows(); }

std::optional<TStartedApp> TProgramRecorder::StartApp(const std::string& commandText, uintptr_t foreground)
{
    // Handles cross the host interface as integers and become HWND again only here. Messages are
    // pumped during this wait too.
    return StartAppAndWait(commandText, reinterpret_cast<HWND>(foreground),
                           [this] { parts_.Application.ProcessMessages(); });
}

int32_t TProgramRecorder::CapsLockState() { return ::CapsLockState(); }

// Wraps to 0 after about 49.7 days, so spans must be subtracted as unsigned 32-bit values: from
// 4294967290 to 5 gives 11.
uint32_t TProgramRecorder::TickCount() { return ::GetTickCount(); }

// Gives 0 when no window is in the foreground, which Windows allows while activation is changing.
uintptr_t TProgramRecorder::ForegroundWindow() { return reinterpret_cast<uintptr_t>(::GetForegroundWindow()); }

TForegroundView TProgramRecorder::DescribeWindow(uintptr_t window)
{
    return ::DescribeWindow(reinterpret_cast<HWND>(window));
}

TDateTimeParts TProgramRecorder::Now() { return parts_.HostForm.Now(); }
