// Drawing a design as the dialog will look: each kind of control in the system's colours with its picture, the grid's dots, and the selection's grab handles (the reference control's filled, the others hollow).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <windows.h>

#include "authoring/designer/design_surface.h"

class TDesignPictures;

// The side of a grab handle in pixels.
inline constexpr int32_t kGrabHandleSize = 6;

// The eight grab handles of a rectangle, corners and middles, each with the edges it drags.
struct TGrabHandle {
    RECT Box{};
    uint8_t Edges = 0;
};
std::array<TGrabHandle, 8> GrabHandles(const TDialogBounds& bounds);

// Draws the form's background with the grid's dots, then every control that is shown (controls on
// pages that are not shown left out), in component order, then the selection's handles. Images and
// buttons show the pictures `pictures` finds for them; an image whose picture cannot be had is a plain frame.
void PaintDesign(HDC dc, const RECT& client, const TDesignSurface& surface, HFONT font, TDesignPictures& pictures);

// A palette button's picture in `box`: a small drawing of a control of `kind`, an arrow for none.
void PaintPaletteGlyph(HDC dc, const RECT& box, std::optional<TDialogControlKind> kind, HFONT font);

// The size of a text in the font selected into `dc`.
SIZE TextExtent(HDC dc, const std::string& text);
