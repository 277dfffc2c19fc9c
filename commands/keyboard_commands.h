// The keyboard command family: Press, Release, the lock keys, Send and the text typing behind it, Ascii, WaitKeyDown and BlockInput.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CommandDispatcher;
class TKeyboardLayout;
struct TRunContext;

namespace keyboard_commands {

// Press (PRE): a key name, optionally followed by "*" and a repeat count.
void Press(TRunContext& ctx, const std::string& argument, int32_t extra);
// Release (REL): a key name that Press holds down.
void Release(TRunContext& ctx, const std::string& argument, int32_t extra);
// CapsOn (CAP), CapsOff (COF), ScrollOn (SON), ScrollOff (SOF), NumOn (NON), NumOff (NOF): the argument is ignored.
void CapsOn(TRunContext& ctx, const std::string& argument, int32_t extra);
void CapsOff(TRunContext& ctx, const std::string& argument, int32_t extra);
void ScrollOn(TRunContext& ctx, const std::string& argument, int32_t extra);
void ScrollOff(TRunContext& ctx, const std::string& argument, int32_t extra);
void NumOn(TRunContext& ctx, const std::string& argument, int32_t extra);
void NumOff(TRunContext& ctx, const std::string& argument, int32_t extra);
// Send (SEN): reads SK_IGNORECAPS and SK_DELAY and types the resolved argument.
void Send(TRunContext& ctx, const std::string& argument, int32_t extra);

// Ascii (ASC): character codes separated by commas, each resolved: 0-255 typed as Alt and the keypad
// digits, 256-65535 as Unicode input; any other code is an error box and ends the command.
void Ascii(TRunContext& ctx, const std::string& argument, int32_t extra);
// WaitKeyDown (WKD): waits until the key (KeyToWaitFor) is down, polling every 250 ms, or a stop.
void WaitKeyDown(TRunContext& ctx, const std::string& argument, int32_t extra);
// BlockInput (BLO): "1" blocks the user's keyboard and mouse input, anything else frees it.
void BlockInput(TRunContext& ctx, const std::string& argument, int32_t extra);

// Types `text` into the window that has the focus, waiting `delayMs` after each character;
// `ignoreCaps` types it as written whatever the Caps Lock state.
void SendText(TRunContext& ctx, const std::string& text, int32_t delayMs, bool ignoreCaps);

// The virtual key WaitKeyDown watches for its resolved argument: the layout's key of a one-character
// text (255, never down, when no key types it), the number after "VK" in any case (its low byte),
// else 0 (never down).
uint8_t KeyToWaitFor(std::string_view text, const TKeyboardLayout& layout);

// Binds PRE, REL, CAP, COF, SON, SOF, NON, NOF, SEN, ASC, WKD and BLO.
void Bind(CommandDispatcher& dispatcher);

} // namespace keyboard_commands
