// The colour window of testwin as the tests see it: where its blocks and its pattern lie, their colours, and the options that show it and change a block.
#pragma once

#include <cstdint>

namespace testwin_colors {

// Colour values as the screen commands write them: R + G * 256 + B * 65536.
constexpr uint32_t ColourValue(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

// Four blocks in a row from the window's top-left, each of its own colour with three different
// channels, so that a swapped channel shows; the last one is the block the trigger file changes.
constexpr int kBlockSize = 40;
constexpr int kBlockCount = 5;
constexpr uint32_t kBlockColours[kBlockCount] = {
    ColourValue(0xC0, 0x30, 0x10), ColourValue(0x20, 0xA0, 0x60), ColourValue(0x18, 0x28, 0xE8),
    ColourValue(0xFF, 0xFF, 0xFF), ColourValue(0x80, 0x70, 0x60),
};
constexpr int kChangingBlock = kBlockCount - 1;

// A pattern of pixels that shows nowhere else, below the blocks.
constexpr int kPatternLeft = 8;
constexpr int kPatternTop = kBlockSize + 8;
constexpr int kPatternSize = 32;
constexpr uint32_t PatternColour(int x, int y)
{
    return ColourValue(static_cast<uint32_t>(x * 29 + y * 7 + 3) & 0xFF, static_cast<uint32_t>(x * y * 5 + 40) & 0xFF,
                       static_cast<uint32_t>(x * 3 + y * 17 + 90) & 0xFF);
}

// The rest of the window.
constexpr uint32_t kBackground = ColourValue(0x30, 0x30, 0x30);
constexpr int kWindowWidth = kBlockSize * kBlockCount;
constexpr int kWindowHeight = kPatternTop + kPatternSize + 8;

// --colors TITLE: a frameless window, always on top, at kLeft,kTop of the screen.
// --colors-trigger FILE: when FILE appears, the peer reads a colour value (decimal) from it, removes it,
// and after --colors-delay MS (default kDefaultDelayMs) paints the changing block in that colour and
// logs "BLOCK value".
constexpr int kLeft = 600;
constexpr int kTop = 500;
constexpr unsigned kDefaultDelayMs = 500;

} // namespace testwin_colors
