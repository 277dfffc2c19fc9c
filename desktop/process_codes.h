// The results a program start gives and the longest command line it takes (no Windows header).
#pragma once

#include <cstddef>
#include <cstdint>

// The exit code of a process that is still running.
inline constexpr int32_t kStillActive = 259;
// RunAndWait's result when the program could not be started.
inline constexpr int32_t kStartFailed = -1;
// The longest command line RunAndWait takes; a longer one is refused, never cut.
inline constexpr size_t kRunAndWaitLineLimit = 512;
// StartProgram's result when the program was started; its failures are codes below 32.
inline constexpr int32_t kStartSucceeded = 33;
inline constexpr int32_t kFirstStartSuccess = 32;
