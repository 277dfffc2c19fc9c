// Arguments of DLL calls as scripts write them: the "REF:" and "STR:" prefixes, numbers, cells and text buffers with their bounds, their machine slots and the values read back after the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most arguments one call passes: the machine-level call has this many slots.
inline constexpr size_t kMaxDllArguments = 16;
// A buffer whose size variable reads 0 (or is missing) holds this many characters.
inline constexpr size_t kDefaultDllBufferSize = 255;
// The largest size a script may ask of a buffer: the buffer comes back whole into a variable.
inline constexpr int64_t kMaxDllBufferSize = 16 * 1024 * 1024;
// Room after every buffer, so that a function that writes a little past its buffer writes into
// memory of the buffer's own and not into the heap around it.
inline constexpr size_t kDllBufferSlack = 4096;
// Every number has a cell of 64 bits, so a function that stores a pointer-sized value through a
// "REF:" address stays inside it; scripts see the low 32 bits.
inline constexpr size_t kDllCellBytes = 8;

// One argument as written, its prefixes taken off: "REF:" first, then "STR:" (letter case ignored).
struct TWrittenDllArgument {
    std::string Name;
    bool ByReference = false;
    bool AsText = false;
};
TWrittenDllArgument ReadDllArgumentPrefixes(std::string_view piece);

// A value passed as a number: decimal digits with an optional "-", within 32 bits signed or unsigned
// (-2147483648 to 4294967295). Fractions, hexadecimal forms, blanks and words are texts.
std::optional<int64_t> DllNumber(std::string_view value);

// The size of a text buffer from the value of its size variable (its text, empty when it is missing):
// kDefaultDllBufferSize when it reads 0, and never less than the text with its terminating NUL.
// None when the value is a whole number below 0 or above kMaxDllBufferSize.
std::optional<size_t> DllBufferSize(std::string_view sizeValue, size_t textLength);

// The arguments of one call: the memory they live in, the slot each passes, and what each holds afterwards.
class TDllArguments {
public:
    // A number passed as its value.
    void AddNumber(int64_t value);
    // A number passed by the address of its cell, which the function may change.
    void AddCell(int64_t value);
    // A text in a buffer of `size` characters (more than the text's length), NUL after the text.
    void AddBuffer(std::string_view text, size_t size);

    size_t Count() const { return arguments_.size(); }
    // One slot per argument, the first argument first: a number's value (sign-extended from 32 bits,
    // or zero-extended when it is above the signed range), the address of a cell or a buffer.
    std::vector<uintptr_t> Slots() const;
    // What argument `index` (from 0) holds after the call: a cell's low 32 bits as a signed decimal
    // number, or the whole buffer (its size, NULs included; the slack never).
    std::string Companion(size_t index) const;

private:
    enum class TKind : uint8_t { Number, Cell, Buffer };
    struct TArgument {
        TKind Kind;
        size_t Size;                        // the buffer's size; kDllCellBytes for numbers
        std::vector<unsigned char> Memory;  // Size bytes, then the slack of a buffer
    };
    void AddNumberArgument(TKind kind, int64_t value);

    std::vector<TArgument> arguments_;
};
