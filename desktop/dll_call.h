// The machine-level call of a function exported by a library, with one pointer-sized slot per argument.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <windows.h>

// Looks up `functionName` in `module` and calls it with `arguments` (at most kMaxDllArguments), so
// that the first slot is its first parameter. False when the module is null or exports no such
// function (`result` is then 0). `result` is the function's 32-bit result when `hasResult`, else 0.
//
// 32-bit program: the slots are pushed from the last to the first and the function is called with
// the standard Windows convention; the stack pointer is put back after the call, so a function that
// leaves its arguments behind (cdecl) or takes another number of them than given does no harm.
// 64-bit program: the one convention of 64-bit Windows, always with kMaxDllArguments slots (the
// ones after the arguments are 0); the caller owns and cleans up the stack, so the count never matters.
bool CallDllFunction(HMODULE module, const std::string& functionName, bool hasResult, int32_t& result,
                     std::span<const uintptr_t> arguments);
