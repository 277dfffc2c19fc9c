// What surrounds one capture: the program's windows (the tool and its owners) out of the way and back whatever ends it, and the pauses that let the screen settle while messages run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <windows.h>

class TApplication;

// Hides `window` and each visible owner above it (the tool, the window that opened it, the program's
// windows up the chain) for one scope; the end of the scope, whatever ends it, shows each again from the
// top owner down and gives `window` the activation back. The program's own minimising (to the tray) is
// not run: what the windows were before the capture is what they are after it.
class THiddenOwnerChain {
public:
    explicit THiddenOwnerChain(HWND window);
    ~THiddenOwnerChain();
    THiddenOwnerChain(const THiddenOwnerChain&) = delete;
    THiddenOwnerChain& operator=(const THiddenOwnerChain&) = delete;

private:
    std::vector<HWND> hidden_;  // the window first, then its owners upwards
};

// Lets messages run for `milliseconds`, so that windows can repaint while the tool waits; ends early
// with false when `stop` says so (the tool closing) or the program is ending, true when the time passed.
bool PauseRunningMessages(TApplication& application, uint32_t milliseconds, const std::function<bool()>& stop);
