// Moving, sizing and aligning the selection of a design surface: mouse drags, arrow keys, the align and size dialogs' operations and align to grid.
#pragma once

#include <cstdint>

#include "authoring/designer/design_surface.h"

// Every operation leaves locked controls, tab books that fill the form and the dimensions a block does
// not carry (see BlockKeepsWidth) as they are. Controls on a page whose tab book moves with them
// follow the book and are not moved again.

// A drag of the selection by the mouse: the offset the selection moves by. With snapping on it puts
// the first movable selected control (the reference) on the grid; the others keep their distances.
TDesignPoint SnappedMoveDelta(const TDesignSurface& surface, int32_t dx, int32_t dy);
void MoveSelection(TDesignSurface& surface, int32_t dx, int32_t dy);

// The edges a grab handle drags.
enum TSizeEdges : uint8_t {
    kLeftEdge = 1,
    kTopEdge = 2,
    kRightEdge = 4,
    kBottomEdge = 8,
};
// A drag of a grab handle: the chosen edges of every selected control move by the offset, snapped
// like a move (the reference's edges on the grid); a control is never narrower or lower than 0.
void ResizeSelection(TDesignSurface& surface, uint8_t edges, int32_t dx, int32_t dy);

enum class TArrowKey : uint8_t { Left, Right, Up, Down };
// The arrow keys on the design form: alone they move the selection by one pixel, with Ctrl by the grid
// (to the next grid line of the reference while snapping); with Shift they size it instead (Right and
// Down make it wider and higher). False when nothing is selected.
bool ArrowKey(TDesignSurface& surface, TArrowKey key, bool shift, bool ctrl);

// The align dialog's rules, one per direction: left sides or tops, centres, right sides or bottoms to
// those of the first selected control; space equally (the first and last in position stay, the gaps
// between neighbours become equal); centre in window (the selected controls of each parent, as one
// block, centred in the parent's client area).
enum class TAlignRule : uint8_t { None, Start, Centres, End, SpaceEqually, CentreInWindow };
void AlignSelection(TDesignSurface& surface, TAlignRule horizontal, TAlignRule vertical);

// The size dialog's rules, one per dimension: to the smallest or the largest among the selected
// controls that carry the dimension, or to a given number of pixels (0 at least).
enum class TSizeRule : uint8_t { None, ShrinkToSmallest, GrowToLargest, Exactly };
struct TSizeChange {
    TSizeRule Rule = TSizeRule::None;
    int32_t Pixels = 0;  // for Exactly
};
void SizeSelection(TDesignSurface& surface, TSizeChange width, TSizeChange height);

// Puts the top-left of every selected control on its nearest grid line, snapping on or off.
void AlignSelectionToGrid(TDesignSurface& surface);
