// The message command family: Message and MessageModal, with the message window settings read at each call.
#pragma once

#include <cstdint>
#include <string>

class CommandDispatcher;
struct TRunContext;

namespace message_commands {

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

TMessageWindowCall ReadMessageWindowCall(TRunContext& ctx, const std::string& argument, bool modal);

void Message(TRunContext& ctx, const std::string& argument, int32_t extra);
void MessageModal(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds MSG and MDL.
void Bind(CommandDispatcher& dispatcher);

} // namespace message_commands
