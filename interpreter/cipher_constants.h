// Register constants and seeds of the TDAVizov keystream generator: files enciphered by one build are read by another only while these stay the same.
#pragma once

#include <cstdint>

// The three constants of one register. With the ones constant injecting bit 31 only and the zeros
// mask keeping every bit that the shift leaves, an odd register becomes even at once and the pair
// of steps acts as a 31-bit Galois shift register with taps (FeedbackMask >> 2) | 0x40000000.
// Each feedback mask has bit 1 set (an odd register never stays odd) and taps that give the full
// period 2^31 - 1, so every register that is not 0 runs through all non-zero states.
struct TRegisterConstants {
    uint32_t FeedbackMask;
    uint32_t ZerosMask;
    uint32_t OnesConstant;
};

inline constexpr TRegisterConstants kRegisterA{0xC1D4CDFAu, 0x7FFFFFFFu, 0x80000000u};
inline constexpr TRegisterConstants kRegisterB{0xAB67F5E2u, 0x7FFFFFFFu, 0x80000000u};
inline constexpr TRegisterConstants kRegisterC{0xEAADBA6Eu, 0x7FFFFFFFu, 0x80000000u};

// Default register values; none may be 0, a register of 0 stays 0.
inline constexpr uint32_t kSeedA = 0x5F3A9C27u;
inline constexpr uint32_t kSeedB = 0x1D8E46B3u;
inline constexpr uint32_t kSeedC = 0x7B2C05E9u;
