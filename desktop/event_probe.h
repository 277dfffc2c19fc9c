// TDesktopEventProbe: what the script events read of the desktop: the window list with the count of its changes, the file search, the foreground window and its process, the layout's keys and the thread's key state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "desktop/thread_keyboard_layout.h"
#include "desktop/window_search.h"
#include "desktop/window_watch.h"
#include "interpreter/script_events.h"

class DesktopServices;
class InterpreterHost;

// The id of the process that owns the window; 0 for no window.
uint32_t WindowProcessId(intptr_t window);

class TDesktopEventProbe final : public TEventProbe {
public:
    // The window searches leave out what `desktop` excludes and end early on a stop of `host`'s run.
    TDesktopEventProbe(InterpreterHost& host, DesktopServices& desktop) : host_(host), desktop_(desktop) {}

    // The watch's count, started at the first call, and one more for every change of the exclusions.
    uint64_t WindowChangeCount() override;
    std::unique_ptr<TEventWindows> TakeWindows(int32_t highestMode) override;
    bool FileOrMaskExists(const std::string& pathOrMask) override;
    intptr_t ForegroundWindow() override;
    bool IsOwnProcessWindow(intptr_t window) override;
    std::optional<int32_t> KeyOfCharacter(char character) override;
    bool KeyIsDown(int32_t virtualKey) override;
    // The action text of the run's dialog of that name.
    std::optional<std::string> DialogAction(TRunContext& ctx, const std::string& dialogName) override;

private:
    InterpreterHost& host_;
    DesktopServices& desktop_;
    TThreadKeyboardLayout layout_;
    std::unique_ptr<TWindowChangeWatch> watch_;
    TWindowExclusions exclusions_;
    uint64_t exclusionChanges_ = 0;
};
