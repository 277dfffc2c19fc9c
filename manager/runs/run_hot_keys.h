// TRunHotKeys: the program's hot keys at work: the stop and pause keys in every process that runs macros, the macro keys in the tray program only, and the run a macro key starts.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "manager/scheduling/hot_keys_win32.h"

class TfrmDrellan;
class TRunDispatch;

// What the program keys do.
struct TProgramKeyActions {
    std::function<void()> Stop;
    std::function<void()> Pause;
    // The recorder's stop key.
    std::function<void()> RecordStop;
};

class TRunHotKeys {
public:
    // `table` and `dispatch` must outlive the keys.
    TRunHotKeys(const TMacroTable& table, TRunDispatch& dispatch, TfrmDrellan& host, TProgramKeyActions actions);
    ~TRunHotKeys();
    TRunHotKeys(const TRunHotKeys&) = delete;
    TRunHotKeys& operator=(const TRunHotKeys&) = delete;

    // Registers the stop and pause keys from their shortcut texts (settings PauseKeyID and
    // ActPauseID), and the macros' keys when `macroKeys` (a process serving a run request has none:
    // its macros belong to the tray program).
    void Start(std::string_view stopKey, std::string_view pauseKey, bool macroKeys);
    // The stop and pause keys registered again (after the options dialog), and the pause key let go
    // while that dialog shows; nothing before Start.
    void RegisterProgramKeys(std::string_view stopKey, std::string_view pauseKey);
    void UnregisterPauseKey();
    // The macro keys built again from the table (after a load, edit or delete); nothing without them.
    void RegisterMacroHotKeys();
    void UnregisterMacroHotKeys();
    // The recorder's stop key, Ctrl+Alt and the letter (A to Z), for the time of a recording.
    bool RegisterRecorderKey(char letter);
    void UnregisterRecorderKey();

private:
    // A macro's key: the keys still held for it are released, then the macro runs as a manual run.
    void RunMacroKey(const THotKeyEntry& entry, uint8_t virtualKey);

    const TMacroTable& table_;
    TRunDispatch& dispatch_;
    TfrmDrellan& host_;
    TProgramKeyActions actions_;
    std::unique_ptr<THotKeyWindow> window_;
    bool macroKeys_ = false;
};
