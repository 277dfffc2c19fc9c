// The registry command family: RegistryReadKey, RegistryWriteKey, RegistryDelKey and RegistryDelVal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CommandDispatcher;
struct TRunContext;

namespace registry_commands {

// ---- Values as scripts see them (no Windows header) ----

// Bytes as two upper-case hexadecimal digits each, nothing between; only the first 255 bytes count.
std::string HexOfBytes(std::string_view bytes);
// The double word that data is written as: a whole number of 32 bits; none for data written as a string.
std::optional<uint32_t> DoubleWordOfData(std::string_view data);
// A double word read back: its signed decimal text, so that "-1" written reads "-1" again.
std::string TextOfDoubleWord(uint32_t value);
// Whether a key path names a key below the root: an empty path (or one of backslashes only) names
// the root itself, which the commands never delete or empty.
bool NamesKeyBelowRoot(std::string_view keyPath);

// ---- The commands (Windows) ----

// RRK: root, key, value name, result variable; the value as text, empty when there is none.
void RegistryReadKey(TRunContext& ctx, const std::string& argument, int32_t extra);
// RWK: root, key, value name, data; numbers as double words unless REG_INTASSTR is "1".
void RegistryWriteKey(TRunContext& ctx, const std::string& argument, int32_t extra);
// RDK: root, key; the key with everything below it.
void RegistryDelKey(TRunContext& ctx, const std::string& argument, int32_t extra);
// RDV: root, key, value name.
void RegistryDelVal(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds RRK, RWK, RDK and RDV.
void Bind(CommandDispatcher& dispatcher);

} // namespace registry_commands
