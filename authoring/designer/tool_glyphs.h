// The pictures on the designer tool window's action buttons: small drawings made at run time with lines and shapes, one per action, greyed for a disabled button.
#pragma once

#include <cstdint>

#include <windows.h>

enum class TToolGlyph : uint8_t {
    LoadFromClipboard,
    SaveToClipboard,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    Lock,
    AlignToGrid,
    Align,
    Size,
    TabOrder,
    AlignPalette,
    Properties,
};

// The side of the square a glyph is drawn in, in pixels.
inline constexpr int kToolGlyphSize = 16;

// Draws the glyph centred in `box` (moved by `shift` pixels down and right for a pressed button), in its
// colours when `enabled`, else in the grey of disabled text.
void PaintToolGlyph(HDC dc, const RECT& box, TToolGlyph glyph, bool enabled, int shift = 0);
