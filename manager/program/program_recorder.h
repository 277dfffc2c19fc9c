// TProgramRecorder: the recorder as the running program has it: its dialog, stop key, hiding and tray, the main window's actions and status, the group's folder and the macro table, over the system's input hooks.
#pragma once

#include <functional>
#include <memory>

#include "manager/library/safe_save.h"
#include "manager/recorder/recorder.h"

class TApplication;
class TfrmDrellan;
class TMacroLibrary;
class TMainWindowCommands;
class TRunHotKeys;
class TSettingsStore;
class TTavrixMainForm;
class TTrayMenus;
class TWindowPresence;

struct TProgramRecorderParts {
    TApplication& Application;
    TSettingsStore& Settings;
    TfrmDrellan& HostForm;
    TTavrixMainForm& MainForm;
    TMainWindowCommands& MainWindow;
    TMacroLibrary& Library;
    TWindowPresence& Presence;
    TTrayMenus& TrayMenus;
    TRunHotKeys& HotKeys;
    TSaveFileSystem& Disk;
    // Whether a run is under way (Stop stays on after a recording then).
    std::function<bool()> RunUnderWay;
    // The status bar's third panel and the tray's hint as they are without a recording.
    std::function<void()> ShowRunningStatus;
    // Where the hook's events come from; the system's own source when not given.
    std::unique_ptr<TInputEventSource> Source;
};

class TProgramRecorder final : private TRecorderHost {
public:
    explicit TProgramRecorder(TProgramRecorderParts parts);
    ~TProgramRecorder() override;
    TProgramRecorder(const TProgramRecorder&) = delete;
    TProgramRecorder& operator=(const TProgramRecorder&) = delete;

    TRecorder& Recorder() { return *recorder_; }

private:
    std::optional<TRecordOptions> AskOptions(bool minimizeAll) override;
    bool RegisterStopKey(char letter) override;
    void UnregisterStopKey() override;
    void Inform(const std::string& text) override;
    bool ShowNotice(const std::string& text) override;
    void HideProgram() override;
    void ShowProgram() override;
    void BlinkTray(bool on) override;
    void ShowRecording(bool recording) override;
    void ShowStatus(const std::optional<std::string>& text) override;
    std::string GroupFolder() override;
    std::string CurrentGroup() override;
    void AddMacroLine(const std::string& line) override;
    void ShowBusy(bool busy) override;
    std::unique_ptr<TRecordingKeyboard> ResetKeyboardState() override;
    void MinimizeAllWindows() override;
    std::optional<TStartedApp> StartApp(const std::string& commandText, uintptr_t foreground) override;
    int32_t CapsLockState() override;
    uint32_t TickCount() override;
    uintptr_t ForegroundWindow() override;
    TForegroundView DescribeWindow(uintptr_t window) override;
    TDateTimeParts Now() override;

    TProgramRecorderParts parts_;
    std::unique_ptr<TRecorder> recorder_;
};
