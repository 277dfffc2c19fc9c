// The message and input windows as the commands see them: what one Message>, MessageModal> or Input> call asks for, and what a host hands out to show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the message settings give one call of the message windows.
struct TMessageWindowCall {
    bool NewWindow = false;     // MSG_MULTI is "1": a new window for this call
    std::string Text;           // the resolved argument
    std::string Width;          // MSG_WIDTH
    bool KeepPosition = false;  // MSG_MEMPOS is "1"
    bool Centered = false;      // MSG_CENTERED is "1"
    bool StayOnTop = false;     // MSG_STAYONTOP is "1"
    bool Modal = false;         // MessageModal
    std::string Top;            // MSG_YPOS
    std::string Left;           // MSG_XPOS
    std::string Height;         // MSG_HEIGHT
};

// What the browse button beside the input box's edit asks for.
enum class TInputBrowse : uint8_t { Hidden, File, Folder };

// What one Input> call shows.
struct TInputBoxCall {
    std::string Prompt;
    std::string Default;
    bool Password = false;         // INPUT_PASSWORD is "1": every character shown as "*"
    TInputBrowse Browse = TInputBrowse::File;
    uint32_t TimeoutMs = 0;        // INPUT_TIMEOUT; 0: the box waits for the user
};

// The message windows and the input box of a host with a desktop. Each call runs messages while a
// window waits (timers, hot keys and modeless windows go on); a stop of the run closes none of them.
class ScriptMessageWindows {
public:
    // Shows the text in the window every call reuses or, for a call with NewWindow, in a window of its
    // own; a modal call returns once the user has closed the window.
    virtual void ShowMessageWindow(const TMessageWindowCall& call) = 0;
    // Shows the input box until it closes: the edit's text when closed with OK, nothing otherwise
    // (Cancel, the close box, the time-out).
    virtual std::optional<std::string> ShowInputBox(const TInputBoxCall& call) = 0;

protected:
    ~ScriptMessageWindows() = default;
};
