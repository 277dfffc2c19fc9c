// Moving, sizing and aligning the selection of a design surface.
#include "authoring/designer/design_arrange.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "authoring/designer/design_controls.h"

namespace {

// Positions and lengths are added and subtracted in 64 bits throughout this code and come back to
// the 32-bit bounds here. A sum beyond the 32-bit range stops at the limit and does not wrap to
// the other side.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Rounds toward minus infinity, where plain division rounds toward zero: FloorDiv(-7, 5) is -(11 /
// 5) = -2, not -1. Grid lines and centring thus behave alike on both sides of 0. `b` must be
// positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One direction of a rectangle: its start (left or top) and its length (width or height).
struct TAxis {
    // Chooses the pair of fields the methods work on, so that each arranging rule is written once
    // for both directions.
    bool Horizontal;
    int64_t Start(const TDialogBounds& r) const { return Horizontal ? r.Left : r.Top; }
    int64_t Length(const TDialogBounds& r) const { return Horizontal ? r.Width : r.Height; }
    int64_t End(const TDialogBounds& r) const { return Start(r) + Length(r); }
    // Only the start changes and the length stays, so this moves the rectangle; to move just one
    // edge, the length must be set as well.
    void SetStart(TDialogBounds& r, int64_t start) const { (Horizontal ? r.Left : r.Top) = ClampToInt32(start); }
    void SetLength(TDialogBounds& r, int64_t length) const
    {
        (Horizontal ? r.Width : r.Height) = ClampToInt32(std::max<int64_t>(0, length));
    }
    // Whether a control of this kind has a length of its own in this direction; where it has none,
    // the edge and size changes skip that direction.
    bool Carried(TDialogControlKind kind) const { return Horizontal ? BlockKeepsWidth(kind) : BlockKeepsHeight(kind); }
};
constexpr TAxis kHorizontal{true};
constexpr TAxis kVertical{false};

// The selected controls a move or a size changes: those that may change, less those on a page whose
// tab book is changed with them (they go with the book).
std::vector<TControlId> Movable(const TDesignSurface& surface)
{
    std::vector<TControlId> movable;
    for (const TControlId id : surface.Selection()) {
        if (!surface.CanMoveOrSize(id)) continue;
        const std::optional<TControlId> book = surface.BookOf(id);
        // Without this skip such a control would be shifted twice, once with its book and once by
        // itself. If the book is selected but may not change, the control stays in the list.
        if (book && surface.IsSelected(*book) && surface.CanMoveOrSize(*book)) continue;
        movable.push_back(id);
    }
    return movable;
}

void MoveBy(TDesignSurface& surface, const std::vector<TControlId>& ids, int64_t dx, int64_t dy)
{
    // Every control gets the same offset, so the distances within the selection are kept.
    for (const TControlId id : ids) {
        TDialogBounds b = surface.ShownBounds(id);
        kHorizontal.SetStart(b, b.Left + dx);
        kVertical.SetStart(b, b.Top + dy);
        surface.SetBounds(id, b);
    }
}

// Moves the chosen edges of each control by the offset; a moved left or top edge stops at the other.
void MoveEdges(TDesignSurface& surface, const std::vector<TControlId>& ids, uint8_t edges, int64_t dx, int64_t dy)
{
    const auto moveEdges = [](TDialogBounds& b, const TAxis& axis, bool start, bool end, int64_t offset) {
        // The far edge is noted before the start moves, because it is what the start must not
        // pass. With left 10 and width 30, an offset of 50 gives min(60, 40) = 40 and a width of
        // 0.
        const int64_t last = axis.End(b);
        if (start) {
            axis.SetStart(b, std::min(axis.Start(b) + offset, last));
            // The length is worked out from the start as stored, so the far edge stays where it
            // was.
            axis.SetLength(b, last - axis.Start(b));
        }
        // Here the length may turn negative when the edge is pulled past the start; SetLength then
        // makes it 0.
        if (end) axis.SetLength(b, axis.Length(b) + offset);
    };
    for (const TControlId id : ids) {
        const TDialogControlKind kind = surface.Find(id)->Kind;
        TDialogBounds b = surface.ShownBounds(id);
        if (kHorizontal.Carried(kind)) moveEdges(b, kHorizontal, edges & kLeftEdge, edges & kRightEdge, dx);
        if (kVertical.Carried(kind)) moveEdges(b, kVertical, edges & kTopEdge, edges & kBottomEdge, dy);
        surface.SetBounds(id, b);
    }
}

// The offset that puts `value` + `offset` on the nearest grid line while snapping.
int64_t SnappedOffset(const TDesignSurface& surface, int64_t value, int32_t offset)
{
    // The sum is snapped, not the offset: with a grid of 8, value 13 and offset 6 reach 19, which
    // snaps to 16, so the result is 3.
    return surface.Snapped(ClampToInt32(value + offset)) - value;
}

// The offset from `value` to the next grid line in the direction of `sign`.
int64_t ToNextGridLine(int64_t value, int32_t grid, int sign)
{
    // With a grid of 8, value 13 has 8 below it, giving +3 forward and -5 back. A value already on
    // a line, such as 16, goes a full step: +8 or -8. The grid must be greater than 0.
    const int64_t below = FloorDiv(value, grid) * grid;
    if (sign > 0) return below + grid - value;
    return (below == value ? below - grid : below) - value;
}

// Bounds in the design form's client area, set back through each control's parent: tab books first,
// so that the controls of their pages are placed within where the books now stand.
void SetFormBounds(TDesignSurface& surface, const std::vector<std::pair<TControlId, TDialogBounds>>& targets)
{
    for (const bool books : {true, false}) {
        for (const auto& [id, rect] : targets) {
            const TDesignControl& control = *surface.Find(id);
            if ((control.Kind == TDialogControlKind::TabBook) != books) continue;
            // Read inside the loop and not beforehand, so that the second pass sees the client
            // areas of books the first pass has moved.
            const TDialogBounds client = surface.ParentClient(control.Parent);
            TDialogBounds local = rect;
            kHorizontal.SetStart(local, int64_t{rect.Left} - client.Left);
            kVertical.SetStart(local, int64_t{rect.Top} - client.Top);
            surface.SetBounds(id, local);
        }
    }
}

using TTargets = std::vector<std::pair<TControlId, TDialogBounds>>;

// Unlike Movable, this keeps controls whose book is selected too: the targets are absolute places
// in the form, not offsets, so a book's move is not added twice.
TTargets MovableFormBounds(const TDesignSurface& surface)
{
    TTargets targets;
    for (const TControlId id : surface.Selection())
        if (surface.CanMoveOrSize(id)) targets.emplace_back(id, surface.FormBounds(id));
    return targets;
}

// Shares the free space evenly between the outermost controls, which stay put. With starts 0, 20
// and 100 and lengths of 10, the span is 110 and the free space 80, so the middle one goes to 0 +
// 10 + 40 = 50.
void SpaceEqually(const TDesignSurface& surface, const TAxis& axis, TTargets& targets)
{
    std::vector<std::pair<TControlId, TDialogBounds>> all;
    // All selected controls count here, also those that may not move, since they take up room as
    // well; only the ones in `targets` are given a new start.
    for (const TControlId id : surface.Selection()) all.emplace_back(id, surface.FormBounds(id));
    // Two controls have none between them to place.
    if (all.size() < 3) return;
    // The sort is stable, so controls with equal starts keep their order in the selection.
    std::stable_sort(all.begin(), all.end(),
                     [&](const auto& a, const auto& b) { return axis.Start(a.second) < axis.Start(b.second); });
    int64_t lengths = 0;
    for (const auto& item : all) lengths += axis.Length(item.second);
    const int64_t first = axis.Start(all.front().second);
    // This is negative when the controls overlap in sum; they are then spread with equal overlaps.
    const int64_t gaps = axis.End(all.back().second) - first - lengths;
    const auto count = static_cast<int64_t>(all.size());
    int64_t before = 0;
    // The gap is multiplied by the place before it is divided, so rounding does not add up: 5 free
    // pixels over three gaps give offsets of 1 and 3, and the last control still ends where it
    // did.
    for (int64_t place = 0; place < count; ++place) {
        const auto& [id, rect] = all[static_cast<size_t>(place)];
        for (auto& [targetId, target] : targets)
            if (targetId == id && place > 0 && place < count - 1)
                axis.SetStart(target, first + before + FloorDiv(gaps * place, count - 1));
        before += axis.Length(rect);
    }
}

// The selected controls of each parent, as one block, centred in that parent's client area.
void CentreInWindow(const TDesignSurface& surface, const TAxis& axis, TTargets& targets)
{
    std::map<std::pair<int32_t, int32_t>, std::pair<int64_t, int64_t>> blocks;  // parent: first start, last end
    // Book and page together name the parent, so controls on two pages of one book form separate
    // blocks.
    const auto parentKey = [&](TControlId id) {
        const TDesignParent& p = surface.Find(id)->Parent;
        return std::pair(p.TabBook, p.Page);
    };
    for (const auto& [id, rect] : targets) {
        // The first control of a parent opens its block; later ones only widen it.
        const auto [block, added] = blocks.try_emplace(parentKey(id), axis.Start(rect), axis.End(rect));
        if (added) continue;
        block->second.first = std::min(block->second.first, axis.Start(rect));
        block->second.second = std::max(block->second.second, axis.End(rect));
    }
    for (auto& [id, rect] : targets) {
        const auto& [start, end] = blocks[parentKey(id)];
        const TDialogBounds client = surface.ParentClient(surface.Find(id)->Parent);
        // A block from 30 to 90 in a client area that starts at 0 and is 200 long belongs at (200
        // - 60) / 2 = 70, so each of its controls moves by 40 and their spacing is kept.
        const int64_t wanted = axis.Start(client) + FloorDiv(axis.Length(client) - (end - start), 2);
        axis.SetStart(rect, axis.Start(rect) + wanted - start);
    }
}

void AlignAxis(TDesignSurface& surface, TAlignRule rule, const TAxis& axis)
{
    // The empty test also guards the front() call below.
    if (rule == TAlignRule::None || surface.Selection().empty()) return;
    // The first selected control is the one the others line up with, even when it may not be moved
    // itself.
    const TDialogBounds reference = surface.FormBounds(surface.Selection().front());
    TTargets targets = MovableFormBounds(surface);
    switch (rule) {
    case TAlignRule::None: return;
    case TAlignRule::Start:
        for (auto& [id, rect] : targets) axis.SetStart(rect, axis.Start(reference));
        break;
    case TAlignRule::Centres:
        // A reference at 10 with length 50 puts a control of length 20 at 10 + 15 = 25. A longer
        // control gives a negative difference and starts before the reference.
        for (auto& [id, rect] : targets)
            axis.SetStart(rect, axis.Start(reference) + FloorDiv(axis.Length(reference) - axis.Length(rect), 2));
        break;
    case TAlignRule::End:
        for (auto& [id, rect] : targets) axis.SetStart(rect, axis.End(reference) - axis.Length(rect));
        break;
    case TAlignRule::SpaceEqually: SpaceEqually(surface, axis, targets); break;
    case TAlignRule::CentreInWindow: CentreInWindow(surface, axis, targets); break;
    }
    SetFormBounds(surface, targets);
}

void SizeAxis(TDesignSurface& surface, TSizeChange change, const TAxis& axis)
{
    if (change.Rule == TSizeRule::None) return;
    std::vector<TControlId> carriers;
    for (const TControlId id : surface.Selection()) {
        const TDesignControl& control = *surface.Find(id);
        // A tab book that fills the form is left out altogether: it is neither sized nor counted
        // when the smallest or largest length is sought.
        const bool fills = control.Kind == TDialogControlKind::TabBook && control.FillsForm;
        if (axis.Carried(control.Kind) && !fills) carriers.push_back(id);
    }
    if (carriers.empty()) return;
    int64_t length = std::max<int64_t>(0, change.Pixels);
    if (change.Rule != TSizeRule::Exactly) {
        const auto lengthOf = [&](TControlId id) { return axis.Length(surface.ShownBounds(id)); };
        length = lengthOf(carriers.front());
        for (const TControlId id : carriers)
            length = change.Rule == TSizeRule::ShrinkToSmallest ? std::min(length, lengthOf(id))
                                                                 : std::max(length, lengthOf(id));
    }
    // Only the length is set, so left and top edges stay in place.
    for (const TControlId id : carriers) {
        TDialogBounds b = surface.ShownBounds(id);
        axis.SetLength(b, length);
        surface.SetBounds(id, b);
    }
}

} // namespace

TDesignPoint SnappedMoveDelta(const TDesignSurface& surface, int32_t dx, int32_t dy)
{
    const std::vector<TControlId> movable = Movable(surface);
    if (movable.empty() || !surface.SnapsToGrid()) return {dx, dy};
    // The first movable control alone is snapped and the others take its offset; snapping each by
    // itself would change the distances between them.
    const TDialogBounds reference = surface.ShownBounds(movable.front());
    return {ClampToInt32(SnappedOffset(surface, reference.Left, dx)),
            ClampToInt32(SnappedOffset(surface, reference.Top, dy))};
}

void MoveSelection(TDesignSurface& surface, int32_t dx, int32_t dy)
{
    const TDesignPoint delta = SnappedMoveDelta(surface, dx, dy);
    MoveBy(surface, Movable(surface), delta.X, delta.Y);
}

void ResizeSelection(TDesignSurface& surface, uint8_t edges, int32_t dx, int32_t dy)
{
    const std::vector<TControlId> movable = Movable(surface);
    if (movable.empty()) return;
    int64_t snappedX = dx;
    int64_t snappedY = dy;
    if (surface.SnapsToGrid()) {
        const TDialogBounds r = surface.ShownBounds(movable.front());
        // Only the dragged edge of the first control is put on the grid; if both left and right
        // are flagged, the left one decides. An offset whose edges are not flagged stays
        // unsnapped, and MoveEdges makes no use of it.
        if (edges & (kLeftEdge | kRightEdge))
            snappedX = SnappedOffset(surface, (edges & kLeftEdge) ? kHorizontal.Start(r) : kHorizontal.End(r), dx);
        if (edges & (kTopEdge | kBottomEdge))
            snappedY = SnappedOffset(surface, (edges & kTopEdge) ? kVertical.Start(r) : kVertical.End(r), dy);
    }
    MoveEdges(surface, movable, edges, snappedX, snappedY);
}

bool ArrowKey(TDesignSurface& surface, TArrowKey key, bool shift, bool ctrl)
{
    if (surface.Selection().empty()) return false;
    const std::vector<TControlId> movable = Movable(surface);
    // False is returned only when nothing is selected. A selection that cannot change still
    // returns true, though nothing moves.
    if (movable.empty()) return true;
    const bool horizontal = key == TArrowKey::Left || key == TArrowKey::Right;
    const TAxis& axis = horizontal ? kHorizontal : kVertical;
    const int sign = key == TArrowKey::Right || key == TArrowKey::Down ? 1 : -1;
    // One pixel without Ctrl, even while snapping is on.
    int64_t step = sign;
    if (ctrl) {
        const TDialogBounds r = surface.ShownBounds(movable.front());
        // With Shift the right or bottom edge moves, so the distance is measured from that edge
        // and not from the start. Without snapping, Ctrl moves by one whole grid size.
        step = surface.SnapsToGrid()
                   ? ToNextGridLine(shift ? axis.End(r) : axis.Start(r), surface.GridSize(), sign)
                   : int64_t{sign} * surface.GridSize();
    }
    if (shift)
        MoveEdges(surface, movable, horizontal ? kRightEdge : kBottomEdge, horizontal ? step : 0, horizontal ? 0 : step);
    else
        MoveBy(surface, movable, horizontal ? step : 0, horizontal ? 0 : step);
    return true;
}

void AlignSelection(TDesignSurface& surface, TAlignRule horizontal, TAlignRule vertical)
{
    // The horizontal result is written to the surface before the vertical pass reads its bounds,
    // so the second pass keeps what the first has done.
    AlignAxis(surface, horizontal, kHorizontal);
    AlignAxis(surface, vertical, kVertical);
}

void SizeSelection(TDesignSurface& surface, TSizeChange width, TSizeChange height)
{
    SizeAxis(surface, width, kHorizontal);
    SizeAxis(surface, height, kVertical);
}

void AlignSelectionToGrid(TDesignSurface& surface)
{
    for (const TControlId id : surface.Selection()) {
        TDialogBounds b = surface.ShownBounds(id);
        // Each control goes to its own nearest line, so distances within the selection may change;
        // width and height are kept.
        b.Left = surface.NearestGridLine(b.Left);
        b.Top = surface.NearestGridLine(b.Top);
        surface.SetBounds(id, b);
    }
}
