// What every fuzz target shares: its input as text, a failed property reported as a crash the engine keeps, and
// the exceptions a parser may raise to its caller by design.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "interpreter/errors.h"
#include "interpreter/expression.h"

inline std::string_view FuzzText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A property of the format that did not hold: the engine saves the input as a crash.
[[noreturn]] inline void FuzzFailure(const char* what)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void FuzzCheck(bool holds, const char* what)
{
    if (!holds) FuzzFailure(what);
}

// Runs `read`, letting through what the evaluator raises to its caller; anything else escapes and
// ends the run as a crash.
template <typename Read>
void EvaluatorFailuresAllowed(Read read)
{
    try {
        read();
    } catch (const EExpression&) {
    } catch (const EDivByZero&) {
    } catch (const EInvalidOp&) {
    }
}

// Splits the input at its first NUL byte: a prefix that chooses how the rest is read, and the rest.
struct TFuzzSplit {
    std::string_view Head;
    std::string_view Rest;
};

inline TFuzzSplit SplitAtNul(std::string_view text)
{
    const size_t at = text.find('\0');
    if (at == std::string_view::npos) return {{}, text};
    return {text.substr(0, at), text.substr(at + 1)};
}
