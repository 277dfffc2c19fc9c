// The small status window the transfer commands show while they talk to a server.
#pragma once

#include <string>

class TransferStatusWindow {
public:
    // Shows the window (made on first need) without activating it, on top of all windows at the
    // screen's top-left corner (2, 2), captioned `caption`, its text emptied; then lets messages run once.
    virtual void Show(const std::string& caption) = 0;
    // Whether the window exists (between Show and Release).
    virtual bool Exists() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The one line the window shows.
    virtual void SetText(const std::string& text) = 0;
    // What the window shows now; empty when there is none.
    virtual std::string Text() const = 0;
    // Closes and releases the window; nothing when there is none.
    virtual void Release() = 0;

protected:
    ~TransferStatusWindow() = default;
};
