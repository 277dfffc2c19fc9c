// The running system's version as the system itself reports it, read in one place for every rule that depends on it.
#pragma once

#include <cstdint>

struct TSystemVersion {
    // VER_PLATFORM_WIN32_WINDOWS for the 95 family, VER_PLATFORM_WIN32_NT for the others.
    uint32_t Platform = 0;
    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Build = 0;
};

// The kernel's own answer: the version query of the Windows API answers 6.2 on every later system to a
// program that does not name it in its manifest, which no rule of ours may see.
TSystemVersion RunningSystemVersion();
