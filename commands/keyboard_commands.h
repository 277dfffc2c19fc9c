// The keyboard command family: Press, Release, the lock keys, Send and the text typing behind it.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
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

// Types `text` into the window that has the focus, waiting `delayMs` after each character;
// `ignoreCaps` types it as written whatever the Caps Lock state.
void SendText(TRunContext& ctx, const std::string& text, int32_t delayMs, bool ignoreCaps);

// Binds PRE, REL, CAP, COF, SON, SOF, NON, NOF and SEN.
void Bind(CommandDispatcher& dispatcher);

} // namespace keyboard_commands
