// The message command family: Message, MessageModal, Input and Ask, with their settings read at each call.
#pragma once

#include <cstdint>
#include <string>

#include "interpreter/message_windows.h"

class CommandDispatcher;
struct TRunContext;

namespace message_commands {

// The message settings of one call of Message (`modal` false) or MessageModal, with the resolved text.
TMessageWindowCall ReadMessageWindowCall(TRunContext& ctx, const std::string& argument, bool modal);

// Input's argument: the result variable (literal), then the prompt and the default, resolved.
struct TInputArguments {
    std::string ResultVariable;
    std::string Prompt;
    std::string Default;
};
TInputArguments SplitInputArguments(TRunContext& ctx, const std::string& argument);
// The input settings of one call: INPUT_PASSWORD, INPUT_BROWSE and INPUT_TIMEOUT.
TInputBoxCall ReadInputBoxCall(TRunContext& ctx, const TInputArguments& arguments);

void Message(TRunContext& ctx, const std::string& argument, int32_t extra);
void MessageModal(TRunContext& ctx, const std::string& argument, int32_t extra);
void Input(TRunContext& ctx, const std::string& argument, int32_t extra);
void Ask(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds MSG, MDL, INP and ASK.
void Bind(CommandDispatcher& dispatcher);

} // namespace message_commands
