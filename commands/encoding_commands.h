// Encoding commands: Crypt (the program's cipher), Base64 and RGB.
#pragma once

#include <cstdint>
#include <string>

#include "interpreter/cipher.h"

class CommandDispatcher;
struct TRunContext;

namespace encoding_commands {

void Bind(CommandDispatcher& dispatcher);

void Crypt(TRunContext& ctx, const std::string& argument, int32_t extra);
void Base64(TRunContext& ctx, const std::string& argument, int32_t extra);
// RGB: the colour number of three components. The name stands in parentheses wherever the
// routine is declared or called, so the system headers' RGB macro does not take it.
void (RGB)(TRunContext& ctx, const std::string& argument, int32_t extra);

// The cipher level CRYPT_LEVEL names: "2" medium, "3" strong, anything else weak.
TEncryptionLevel CryptLevelOf(const std::string& setting);
// The colour number of three components, each cut to its low 8 bits.
int32_t ColourNumber(int32_t red, int32_t green, int32_t blue);

} // namespace encoding_commands
