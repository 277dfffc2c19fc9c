// TInputBlock: whether the user's own keyboard and mouse input is blocked, and its release (no Windows header).
#pragma once

#include <functional>
#include <utility>

class TInputBlock {
public:
    // Asks the system to block (true) or free (false) the user's input; false when it did not.
    using TSystemCall = std::function<bool(bool block)>;

    explicit TInputBlock(TSystemCall call) : call_(std::move(call)) {}

    // Blocks or frees the input as asked; the input counts as blocked from a block the system made
    // until a free it made.
    void Block(bool block);
    // Frees the input when this block holds it; nothing otherwise.
    void Release();
    bool Blocked() const { return blocked_; }

private:
    TSystemCall call_;
    bool blocked_ = false;
};

// The system's BlockInput, looked up in user32.dll at each call; false when it is missing or fails.
// Defined in the Windows build only.
bool CallSystemBlockInput(bool block);
