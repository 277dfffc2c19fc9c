// The design surface's model: the controls with their ids, their places on the form, the selection, placing, delete, front and back, pages and tab order.
#include "authoring/designer/design_surface.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "authoring/designer/design_controls.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// Tab-order places of controls that join a parent after its own: they sort behind every existing one.
constexpr int32_t kJoiningTabOrder = 1 << 30;

// Keeps a design as a flat list of controls with a parallel list of ids, and answers where things
// stand, what a click hits and what a change does to the rest. A control names its parent by the
// tab book's index in that list, so changes of order or removals go through Reorder, which
// rewrites those indices, while callers hold ids that stay the same. Bounds are relative to the
// parent; ParentClient and FormBounds convert them to the form. Additions and removals end in
// NumberTabOrders, which closes gaps in each parent's tab order. Either controls or one page are
// selected, not both.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The right and bottom edges lie outside: Left 10 with Width 20 holds 10 to 29, and a width of 0
// holds nothing. The sums are made in 64 bits so that bounds near the integer limit do not
// overflow.
bool Contains(const TDialogBounds& rect, TDesignPoint point)
{
    return point.X >= rect.Left && int64_t{point.X} < int64_t{rect.Left} + rect.Width && point.Y >= rect.Top &&
           int64_t{point.Y} < int64_t{rect.Top} + rect.Height;
}

// The 64-bit offsets make the additions 64-bit as well, so an extreme place is clamped instead of
// wrapping round. The size is left alone.
TDialogBounds Offset(const TDialogBounds& rect, int64_t dx, int64_t dy)
{
    return {ClampToInt32(rect.Left + dx), ClampToInt32(rect.Top + dy), rect.Width, rect.Height};
}

// Gives -1 for a book without pages and the first page for an index out of range: 5 in a book of
// three pages becomes 0.
int32_t ValidShownPage(const TDesignControl& book)
{
    if (book.Pages.empty()) return -1;
    if (book.ActivePage < 0 || static_cast<size_t>(book.ActivePage) >= book.Pages.size()) return 0;
    return book.ActivePage;
}

// The key that orders a parent's windowed controls: their tab order, one not yet given last.
int64_t TabOrderKey(const TDesignControl& control)
{
    // The 64-bit maximum sorts behind even the joining places, which reach up to the 32-bit
    // maximum.
    return control.TabOrder < 0 ? std::numeric_limits<int64_t>::max() : control.TabOrder;
}

} // namespace

TDesignSurface::TDesignSurface(TDialogDesign design) : design_(std::move(design))
{
    // A page lives as a caption in its book's Pages, not as a control, so these entries go before
    // the ids are handed out.
    std::erase_if(design_.Controls, [](const TDesignControl& c) { return c.Kind == TDialogControlKind::TabPage; });
    for (TDesignControl& control : design_.Controls) {
        if (control.Kind == TDialogControlKind::TabBook) {
            // Tab books stand on the form and are not nested. ParentClient and FormBounds call
            // each other, and this rule is what ends that recursion after one book; Place and
            // Insert keep it too.
            control.Parent = {};
            control.ActivePage = ValidShownPage(control);
        } else if (!ValidPage(control.Parent)) {
            // A parent that is no existing page of a tab book would leave the control unreachable,
            // so it moves to the form.
            control.Parent = {};
        }
        const TDesignSize size = DefaultDesignSize(control.Kind);
        // The block carries no height for these kinds, so a default stands in until SetShownSize
        // brings the measured one.
        if (!BlockKeepsHeight(control.Kind) && control.Bounds.Height == 0) control.Bounds.Height = size.Height;
    }
    // Ids count up and are not reused, so an id kept after a delete finds nothing instead of
    // another control.
    for (size_t index = 0; index < design_.Controls.size(); ++index) ids_.push_back(nextId_++);
    NumberTabOrders();
}

// ---------------------------------------------------------------------------------------------------
// The design

std::optional<size_t> TDesignSurface::IndexOf(TControlId id) const
{
    // The index holds only until controls are reordered or removed; the id is what to keep across
    // changes.
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found == ids_.end()) return std::nullopt;
    return static_cast<size_t>(found - ids_.begin());
}

// The pointer leads into the list of controls, so adding, removing or reordering ends its use.
const TDesignControl* TDesignSurface::Find(TControlId id) const
{
    const std::optional<size_t> index = IndexOf(id);
    return index ? &design_.Controls[*index] : nullptr;
}

TDesignControl* TDesignSurface::Edit(TControlId id)
{
    const std::optional<size_t> index = IndexOf(id);
    if (!index) return nullptr;
    // Called before the caller has written anything: asking for an editable control already counts
    // as a change, so code that just reads should use Find.
    Changed();
    return &design_.Controls[*index];
}

std::optional<TDialogControlKind> TDesignSurface::KindOf(TControlId id) const
{
    const TDesignControl* control = Find(id);
    return control ? std::optional(control->Kind) : std::nullopt;
}

std::optional<TControlId> TDesignSurface::BookOf(TControlId id) const
{
    const TDesignControl* control = Find(id);
    if (!control || control->Parent.OnForm()) return std::nullopt;
    return ids_[static_cast<size_t>(control->Parent.TabBook)];
}

// An empty name is free for any number of controls. `except` lets a control keep its own name when
// it is checked; without it every control is compared.
bool TDesignSurface::NameInUse(std::string_view name, std::optional<TControlId> except) const
{
    if (name.empty()) return false;
    for (size_t index = 0; index < ids_.size(); ++index)
        if (ids_[index] != except && SameText(design_.Controls[index].Name, name)) return true;
    return false;
}

void TDesignSurface::EditHeader(const std::function<void(TDialogDesign&)>& edit)
{
    // The controls are set aside so that `edit` sees an empty list and cannot put it out of step
    // with the ids. Whatever it adds to the list is overwritten below.
    std::vector<TDesignControl> controls = std::move(design_.Controls);
    // A vector that was moved from has no promised content, so it is emptied explicitly.
    design_.Controls.clear();
    edit(design_);
    design_.Controls = std::move(controls);
    Changed();
}

// ---------------------------------------------------------------------------------------------------
// Grid and metrics

void TDesignSurface::SetGridSize(int32_t size) { gridSize_ = std::clamp(size, 1, kMaxGridSize); }

int32_t TDesignSurface::NearestGridLine(int32_t value) const
{
    const int64_t shifted = int64_t{value} + gridSize_ / 2;
    // Division rounds toward zero, so negative values need their own branch to round down. With a
    // grid of 8, 13 becomes 17 / 8 = 2 lines, or 16; -5 becomes -1 after the shift and goes to
    // line -1, or -8, where plain division would give 0.
    const int64_t lines = shifted >= 0 ? shifted / gridSize_ : -((-shifted + gridSize_ - 1) / gridSize_);
    return ClampToInt32(lines * gridSize_);
}

// Sets just the dimensions that the block does not keep, and does not call Changed: measuring a
// control for display is no edit of the design.
void TDesignSurface::SetShownSize(TControlId id, int32_t width, int32_t height)
{
    const std::optional<size_t> index = IndexOf(id);
    if (!index) return;
    TDesignControl& control = design_.Controls[*index];
    if (!BlockKeepsWidth(control.Kind)) control.Bounds.Width = std::max(0, width);
    if (!BlockKeepsHeight(control.Kind)) control.Bounds.Height = std::max(0, height);
}

// ---------------------------------------------------------------------------------------------------
// Where things stand

bool TDesignSurface::ValidPage(const TDesignParent& parent) const
{
    // The form itself is no page, so this is false for it; callers treat false as "use the form"
    // or as "refuse".
    if (parent.OnForm() || static_cast<size_t>(parent.TabBook) >= design_.Controls.size()) return false;
    const TDesignControl& book = design_.Controls[static_cast<size_t>(parent.TabBook)];
    return book.Kind == TDialogControlKind::TabBook && parent.Page >= 0 &&
           static_cast<size_t>(parent.Page) < book.Pages.size();
}

TDialogBounds TDesignSurface::ShownBounds(TControlId id) const
{
    const TDesignControl* control = Find(id);
    if (!control) return {};
    // A book that fills the form takes the form's client area, while its stored bounds stay as
    // they are for when it no longer fills it.
    if (control->Kind == TDialogControlKind::TabBook && control->FillsForm) return ParentClient({});
    return control->Bounds;
}

// Adds the origin of the parent's client area to the control's own place. An unknown id gives
// empty bounds, which contain no point.
TDialogBounds TDesignSurface::FormBounds(TControlId id) const
{
    const TDesignControl* control = Find(id);
    if (!control) return {};
    const TDialogBounds client = ParentClient(control->Parent);
    return Offset(ShownBounds(id), client.Left, client.Top);
}

TDialogBounds TDesignSurface::ParentClient(const TDesignParent& parent) const
{
    // The measured client size counts once there is one; before that the design's own size stands
    // in.
    const int32_t width = metrics_.ClientWidth > 0 ? metrics_.ClientWidth : design_.Width;
    const int32_t height = metrics_.ClientHeight > 0 ? metrics_.ClientHeight : design_.Height;
    if (!ValidPage(parent)) return {0, 0, std::max(0, width), std::max(0, height)};
    const TDialogBounds book = FormBounds(ids_[static_cast<size_t>(parent.TabBook)]);
    const TSurfaceMetrics& m = metrics_;
    // A book at 10, 20 sized 200 by 150, with page insets of 4 at the left, right and bottom and
    // 24 at the top, gives a client area at 14, 44 sized 192 by 122. A book smaller than its
    // insets gives 0, not a negative size.
    return {ClampToInt32(int64_t{book.Left} + m.PageLeft), ClampToInt32(int64_t{book.Top} + m.PageTop),
            ClampToInt32(std::max<int64_t>(0, int64_t{book.Width} - m.PageLeft - m.PageRight)),
            ClampToInt32(std::max<int64_t>(0, int64_t{book.Height} - m.PageTop - m.PageBottom))};
}

// The page is not checked here, so callers pass the result through ValidPage; an unknown book
// gives the form.
TDesignParent TDesignSurface::ParentOfBook(TControlId book, int32_t page) const
{
    const std::optional<size_t> index = IndexOf(book);
    if (!index) return {};
    return {static_cast<int32_t>(*index), page};
}

// Tells a book's page area from its tabs and border. False for other kinds and for a book without
// pages, whose shown page is -1.
bool TDesignSurface::OnShownPage(TControlId book, TDesignPoint point) const
{
    const TDesignControl* control = Find(book);
    if (!control || control->Kind != TDialogControlKind::TabBook) return false;
    const TDesignParent page = ParentOfBook(book, control->ActivePage);
    return ValidPage(page) && Contains(ParentClient(page), point);
}

std::optional<TControlId> TDesignSurface::ControlAt(TDesignPoint point) const
{
    const std::vector<TDesignControl>& controls = design_.Controls;
    // Runs from the last control to the first, since the later ones are painted on top. The test
    // comes before the decrement, so the unsigned index stops after 0.
    for (size_t index = controls.size(); index-- > 0;) {
        if (!controls[index].Parent.OnForm() || !Contains(FormBounds(ids_[index]), point)) continue;
        // An ordinary control, or a book hit on its tabs or border, is the answer itself; children
        // are searched only inside the page area.
        if (!OnShownPage(ids_[index], point)) return ids_[index];
        const TDesignParent page{static_cast<int32_t>(index), controls[index].ActivePage};
        for (size_t child = controls.size(); child-- > 0;)
            if (controls[child].Parent == page && Contains(FormBounds(ids_[child]), point)) return ids_[child];
        // An empty spot of a page also answers with the book. Click calls OnShownPage to tell this
        // from a hit on the tabs.
        return ids_[index];
    }
    return std::nullopt;
}

TDesignParent TDesignSurface::ParentAt(TDesignPoint point) const
{
    const std::vector<TDesignControl>& controls = design_.Controls;
    for (size_t index = controls.size(); index-- > 0;) {
        if (!controls[index].Parent.OnForm() || !Contains(FormBounds(ids_[index]), point)) continue;
        const TDesignParent page{static_cast<int32_t>(index), controls[index].ActivePage};
        // The topmost control on the form decides. Any part of a book, its tabs included, gives
        // the shown page, while an ordinary control gives the form, even if a book lies beneath
        // it.
        return ValidPage(page) ? page : TDesignParent{};
    }
    return {};
}

// ---------------------------------------------------------------------------------------------------
// Selection

bool TDesignSurface::IsSelected(TControlId id) const
{
    return std::find(selection_.begin(), selection_.end(), id) != selection_.end();
}

// An unknown id leaves the selection as it was, so the selection holds ids that exist.
void TDesignSurface::Select(TControlId id)
{
    if (!IndexOf(id)) return;
    selection_ = {id};
    selectedPage_.reset();
}

void TDesignSurface::ToggleSelected(TControlId id)
{
    if (!IndexOf(id)) return;
    selectedPage_.reset();
    // A control added goes to the end, so the reference control at the front stays. Taking out the
    // first one makes the next the reference.
    if (IsSelected(id))
        std::erase(selection_, id);
    else
        selection_.push_back(id);
}

// Takes controls on hidden pages as well; the first in component order becomes the reference.
void TDesignSurface::SelectAll()
{
    selection_ = ids_;
    selectedPage_.reset();
}

void TDesignSurface::SelectPage(TControlId book)
{
    const TDesignControl* control = Find(book);
    if (!control || control->Kind != TDialogControlKind::TabBook || control->Pages.empty()) return;
    selection_.clear();
    // The book's id is stored, not a page number, so the selected page is whichever one the book
    // shows and follows NextPage and PreviousPage.
    selectedPage_ = book;
}

void TDesignSurface::ClearSelection()
{
    selection_.clear();
    selectedPage_.reset();
}

void TDesignSurface::Click(TDesignPoint point, bool shift)
{
    const std::optional<TControlId> hit = ControlAt(point);
    if (!hit) {
        // With shift held, a click that misses keeps the selection gathered so far.
        if (!shift) ClearSelection();
        return;
    }
    // Here the hit was the page's empty area, as a control on the page would have been returned
    // itself. Pages do not join a multiple selection, so shift does nothing.
    if (OnShownPage(*hit, point)) {
        if (!shift) SelectPage(*hit);
        return;
    }
    // A plain click on a control already selected changes nothing, so a group can be grabbed and
    // dragged by one of its members, with its reference kept.
    if (shift)
        ToggleSelected(*hit);
    else if (!IsSelected(*hit))
        Select(*hit);
}

// ---------------------------------------------------------------------------------------------------
// Locks and bounds

void TDesignSurface::SetSelectionLocked(bool locked)
{
    // Locks are kept by id, so they follow a control through Reorder, which also drops those of
    // removed controls.
    for (const TControlId id : selection_) {
        if (locked)
            locked_.insert(id);
        else
            locked_.erase(id);
    }
}

bool TDesignSurface::SelectionLocked() const
{
    // The first test is needed because all_of is true for an empty selection.
    return !selection_.empty() &&
           std::all_of(selection_.begin(), selection_.end(), [&](TControlId id) { return IsLocked(id); });
}

// A book that fills the form has its place dictated by the form, so it can be neither moved nor
// sized.
bool TDesignSurface::CanMoveOrSize(TControlId id) const
{
    const TDesignControl* control = Find(id);
    return control && !IsLocked(id) && !(control->Kind == TDialogControlKind::TabBook && control->FillsForm);
}

void TDesignSurface::SetBounds(TControlId id, const TDialogBounds& bounds)
{
    // Also covers an unknown id, which makes the two lookups below certain to find the control.
    if (!CanMoveOrSize(id)) return;
    TDialogBounds& b = design_.Controls[*IndexOf(id)].Bounds;
    const TDialogControlKind kind = *KindOf(id);
    // Starts from the present size and takes a new width or height only if the block keeps it for
    // this kind.
    TDialogBounds wanted{bounds.Left, bounds.Top, b.Width, b.Height};
    if (BlockKeepsWidth(kind)) wanted.Width = std::max(0, bounds.Width);
    if (BlockKeepsHeight(kind)) wanted.Height = std::max(0, bounds.Height);
    // Unchanged bounds do not count as a change, as when a drag stays on the same grid line.
    if (wanted.Left == b.Left && wanted.Top == b.Top && wanted.Width == b.Width && wanted.Height == b.Height) return;
    b = wanted;
    Changed();
}

// ---------------------------------------------------------------------------------------------------
// Palette and placing

void TDesignSurface::ChoosePaletteKind(std::optional<TDialogControlKind> kind)
{
    // PlaceClick refuses while anything is selected, so the selection has to go when a kind is
    // chosen.
    ClearSelection();
    paletteKind_ = kind == TDialogControlKind::TabPage ? std::nullopt : kind;
    placeArmed_ = true;
}

TPlaceClick TDesignSurface::PlaceClick(TDesignPoint point)
{
    // The default result tells the caller that the click was not used for placing and can be
    // treated as an ordinary one.
    if (!placeArmed_ || !paletteKind_ || !selection_.empty() || selectedPage_) return {};
    placeArmed_ = false;
    const std::optional<TControlId> placed = Place(*paletteKind_, point);
    // One choice places one control. The click counts as used even if Place found no free name and
    // `placed` is empty.
    paletteKind_.reset();
    return {true, placed};
}

// Appends to both lists together, which keeps them parallel. Tab orders are left to the caller, so
// that Insert can number once for a whole piece.
TControlId TDesignSurface::AddControl(TDesignControl control)
{
    design_.Controls.push_back(std::move(control));
    ids_.push_back(nextId_++);
    Changed();
    return ids_.back();
}

std::optional<TControlId> TDesignSurface::Place(TDialogControlKind kind, TDesignPoint point)
{
    if (kind == TDialogControlKind::TabPage) return std::nullopt;
    const std::string name = UniqueDesignName(design_, DesignNamePrefix(kind));
    if (name.empty()) return std::nullopt;
    const TDesignParent parent = kind == TDialogControlKind::TabBook ? TDesignParent{} : ParentAt(point);
    const TDialogBounds client = ParentClient(parent);
    TDesignControl control = NewDesignControl(kind, name);
    // The click is on the form but the place is relative to the parent, so the client origin is
    // taken off. A click on a book's tabs lies above the page and would be negative; it becomes 0.
    control.Bounds.Left = Snapped(ClampToInt32(std::max<int64_t>(0, int64_t{point.X} - client.Left)));
    control.Bounds.Top = Snapped(ClampToInt32(std::max<int64_t>(0, int64_t{point.Y} - client.Top)));
    control.Parent = parent;
    // Sorts the new control behind its siblings until NumberTabOrders gives the real place: next
    // to orders 0, 1 and 2 it becomes 3.
    control.TabOrder = IsWindowedDesignKind(kind) ? kJoiningTabOrder : -1;
    const TControlId id = AddControl(std::move(control));
    NumberTabOrders();
    Select(id);
    return id;
}

// Parent indices in a piece count within the piece, and `placedAt` translates them to indices in
// the design. Tab books go to the form, controls without a book to the target, and the rest to the
// copy of their own book. An empty result makes Insert skip the control.
std::optional<TDesignParent> TDesignSurface::PieceParent(const std::vector<TDesignControl>& piece, size_t index,
                                                         const std::vector<int32_t>& placedAt,
                                                         const TDesignParent& target) const
{
    const TDesignControl& control = piece[index];
    if (control.Kind == TDialogControlKind::TabBook) return TDesignParent{};
    if (control.Parent.OnForm()) return target;
    const auto owner = static_cast<size_t>(control.Parent.TabBook);
    // The book must come earlier in the piece and have been placed; otherwise there is no index to
    // point at yet.
    if (owner >= index || placedAt[owner] < 0) return std::nullopt;
    const TDesignParent parent{placedAt[owner], control.Parent.Page};
    return ValidPage(parent) ? std::optional(parent) : std::nullopt;
}

std::vector<TControlId> TDesignSurface::Insert(const std::vector<TDesignControl>& piece, const TDesignParent& target)
{
    const TDesignParent onTarget = ValidPage(target) ? target : TDesignParent{};
    std::vector<int32_t> placedAt(piece.size(), -1);
    std::vector<TControlId> topLevel;
    for (size_t index = 0; index < piece.size(); ++index) {
        const std::optional<TDesignParent> parent = PieceParent(piece, index, placedAt, onTarget);
        if (!parent || piece[index].Kind == TDialogControlKind::TabPage) continue;
        TDesignControl control = piece[index];
        control.Parent = *parent;
        KeepTextsOnOneLine(control);
        // Names are compared with the design as it grows, so two equal names within the piece are
        // also told apart.
        if (!IsComponentName(control.Name) || NameInUse(control.Name))
            control.Name = UniqueDesignName(design_, DesignNamePrefix(control.Kind));
        if (control.Name.empty()) continue;
        if (control.Kind == TDialogControlKind::TabBook) control.ActivePage = ValidShownPage(control);
        // Keeps the piece's own sequence behind the existing controls: orders 0 and 2 become 2^30
        // and 2^30 + 2. The upper clamp keeps the sum within 32 bits.
        control.TabOrder = IsWindowedDesignKind(control.Kind)
                               ? kJoiningTabOrder + std::clamp(control.TabOrder, 0, kJoiningTabOrder - 1)
                               : -1;
        // Taken before AddControl, when the size of the list is still the index the control is
        // about to get.
        placedAt[index] = static_cast<int32_t>(design_.Controls.size());
        const TControlId id = AddControl(std::move(control));
        // Controls that came along inside a copied book are not selected; they belong to the book.
        if (piece[index].Kind == TDialogControlKind::TabBook || piece[index].Parent.OnForm()) topLevel.push_back(id);
    }
    NumberTabOrders();
    selection_ = topLevel;
    selectedPage_.reset();
    return topLevel;
}

// The shown page if a page is selected, otherwise the page or form that holds the reference
// control, otherwise the form.
TDesignParent TDesignSurface::PasteTarget() const
{
    if (selectedPage_) return ParentOfBook(*selectedPage_, Find(*selectedPage_)->ActivePage);
    if (!selection_.empty()) return Find(selection_.front())->Parent;
    return {};
}

// ---------------------------------------------------------------------------------------------------
// Structure

void TDesignSurface::Reorder(const std::vector<size_t>& oldIndices)
{
    // Maps old indices to new ones, -1 for a control left out: keeping {2, 0} of three controls
    // gives {1, -1, 0}.
    std::vector<int32_t> newIndexOf(design_.Controls.size(), -1);
    for (size_t position = 0; position < oldIndices.size(); ++position)
        newIndexOf[oldIndices[position]] = static_cast<int32_t>(position);
    std::vector<TDesignControl> controls;
    std::vector<TControlId> ids;
    for (const size_t old : oldIndices) {
        // The control is moved out, so each old index may be listed at most once.
        controls.push_back(std::move(design_.Controls[old]));
        ids.push_back(ids_[old]);
        TDesignParent& parent = controls.back().Parent;
        const bool onBook = !parent.OnForm() && static_cast<size_t>(parent.TabBook) < newIndexOf.size();
        // A control whose book was left out falls back to the form. Remove avoids that by taking a
        // book's controls along.
        parent.TabBook = onBook ? newIndexOf[static_cast<size_t>(parent.TabBook)] : -1;
        if (parent.TabBook < 0) parent = {};
    }
    design_.Controls = std::move(controls);
    ids_ = std::move(ids);
    // Searches the ids as they are now, so it has to run after the new list is in place.
    const auto gone = [&](TControlId id) { return !IndexOf(id); };
    std::erase_if(selection_, gone);
    std::erase_if(locked_, gone);
    if (selectedPage_ && gone(*selectedPage_)) selectedPage_.reset();
}

void TDesignSurface::Remove(const std::vector<size_t>& indices)
{
    std::vector<bool> removed(design_.Controls.size(), false);
    for (const size_t index : indices) removed[index] = true;
    // Marks the controls on removed books. One pass is enough, whatever the order, because a book
    // never stands on another book here.
    for (size_t index = 0; index < design_.Controls.size(); ++index) {
        const TDesignParent& parent = design_.Controls[index].Parent;
        if (!parent.OnForm() && removed[static_cast<size_t>(parent.TabBook)]) removed[index] = true;
    }
    std::vector<size_t> kept;
    for (size_t index = 0; index < removed.size(); ++index)
        if (!removed[index]) kept.push_back(index);
    // Nothing to remove means no change is reported, which DeletePage has to allow for.
    if (kept.size() == removed.size()) return;
    Reorder(kept);
    NumberTabOrders();
    Changed();
}

void TDesignSurface::DeleteSelection()
{
    if (selectedPage_) return DeletePage();
    std::vector<size_t> indices;
    // Indices are collected for the whole selection first, as removing one control at a time would
    // shift the rest.
    for (const TControlId id : selection_) indices.push_back(*IndexOf(id));
    selection_.clear();
    Remove(indices);
}

void TDesignSurface::MoveSibling(TControlId id, bool toFront)
{
    const size_t moving = *IndexOf(id);
    const TDesignParent parent = design_.Controls[moving].Parent;
    std::vector<size_t> order;
    for (size_t index = 0; index < design_.Controls.size(); ++index)
        if (index != moving) order.push_back(index);
    const auto sibling = [&](size_t index) { return design_.Controls[index].Parent == parent; };
    // Without siblings there is nothing to pass in front of or behind.
    if (std::none_of(order.begin(), order.end(), sibling)) return;
    // Puts the control right after its last sibling or right before its first, so the others keep
    // their order. base() of the reverse iterator is the place just past the sibling found: with
    // siblings 0, 1 and 2, bringing 0 to the front gives 1, 2, 0.
    const auto at = toFront ? std::find_if(order.rbegin(), order.rend(), sibling).base()
                            : std::find_if(order.begin(), order.end(), sibling);
    order.insert(at, moving);
    Reorder(order);
}

void TDesignSurface::BringSelectionToFront()
{
    // Goes from the last selected to the first, so the reference control moves last and ends on
    // top. Reorder drops no control here, so the selection being walked is not altered.
    for (auto id = selection_.rbegin(); id != selection_.rend(); ++id) MoveSibling(*id, true);
    if (!selection_.empty()) Changed();
}

void TDesignSurface::SendSelectionToBack()
{
    // The same walk leaves the reference control furthest back.
    for (auto id = selection_.rbegin(); id != selection_.rend(); ++id) MoveSibling(*id, false);
    if (!selection_.empty()) Changed();
}

std::optional<TControlId> TDesignSurface::PageBook() const
{
    if (selectedPage_) return selectedPage_;
    if (!selection_.empty() && KindOf(selection_.front()) == TDialogControlKind::TabBook) return selection_.front();
    return std::nullopt;
}

void TDesignSurface::AddPage()
{
    const std::optional<TControlId> book = PageBook();
    if (!book) return;
    TDesignControl& control = design_.Controls[*IndexOf(*book)];
    // Named by the count before the page is added: a book with two pages gets Page3. The new page
    // is then shown.
    control.Pages.push_back("Page" + IntToStr(static_cast<int64_t>(control.Pages.size()) + 1));
    control.ActivePage = static_cast<int32_t>(control.Pages.size()) - 1;
    Changed();
}

void TDesignSurface::DeletePage()
{
    const std::optional<TControlId> book = PageBook();
    if (!book) return;
    const auto bookIndex = static_cast<int32_t>(*IndexOf(*book));
    TDesignControl& control = design_.Controls[static_cast<size_t>(bookIndex)];
    const int32_t page = control.ActivePage;
    if (page < 0) return;
    // Collected in the same pass that renumbers the later pages: with page 1 deleted, controls of
    // page 2 move to 1 and could afterwards not be told from those to be removed.
    std::vector<size_t> onPage;
    for (size_t index = 0; index < design_.Controls.size(); ++index) {
        TDesignParent& parent = design_.Controls[index].Parent;
        if (parent.TabBook != bookIndex) continue;
        if (parent.Page == page)
            onPage.push_back(index);
        else if (parent.Page > page)
            --parent.Page;
    }
    control.Pages.erase(control.Pages.begin() + page);
    // The following page takes the deleted one's index and is shown; after the last of three
    // pages, index 2, the new last page 1 is shown.
    control.ActivePage = control.Pages.empty() ? -1 : std::min(page, static_cast<int32_t>(control.Pages.size()) - 1);
    if (control.Pages.empty()) selectedPage_.reset();
    // Comes before Remove, which reports nothing when the page held no controls. Remove may also
    // replace the list, after which `control` must not be used.
    Changed();
    Remove(onPage);
}

void TDesignSurface::NextPage()
{
    const std::optional<TControlId> book = PageBook();
    if (!book) return;
    const TDesignControl& control = *Find(*book);
    // ShowPage refuses an index past the end, so this stops at the last page and does not wrap
    // round.
    ShowPage(*book, control.ActivePage + 1);
}

void TDesignSurface::PreviousPage()
{
    const std::optional<TControlId> book = PageBook();
    if (!book) return;
    const TDesignControl& control = *Find(*book);
    ShowPage(*book, control.ActivePage - 1);
}

void TDesignSurface::ShowPage(TControlId book, int32_t page)
{
    // Also refuses an unknown book, whose parent comes out as the form. Changed is not called:
    // turning to another page is not treated as an edit.
    if (!ValidPage(ParentOfBook(book, page))) return;
    design_.Controls[*IndexOf(book)].ActivePage = page;
}

// ---------------------------------------------------------------------------------------------------
// Tab order

void TDesignSurface::NumberTabOrders()
{
    std::vector<size_t> windowed;
    for (size_t index = 0; index < design_.Controls.size(); ++index) {
        TDesignControl& control = design_.Controls[index];
        if (IsWindowedDesignKind(control.Kind))
            windowed.push_back(index);
        else
            control.TabOrder = -1;
    }
    // Groups the controls by parent first and by tab order within it, so that one walk can number
    // every parent.
    const auto key = [&](size_t index) {
        const TDesignControl& c = design_.Controls[index];
        return std::tuple(c.Parent.TabBook, c.Parent.Page, TabOrderKey(c));
    };
    // Stable, so controls with equal orders, or with none yet, keep their component order.
    std::stable_sort(windowed.begin(), windowed.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    // Matches no real parent, so the first control starts a group. Within a parent, orders 5, 2^30
    // and 7 become 0, 2 and 1.
    TDesignParent parent{-2, -2};
    int32_t next = 0;
    for (const size_t index : windowed) {
        TDesignControl& control = design_.Controls[index];
        if (control.Parent != parent) {
            parent = control.Parent;
            next = 0;
        }
        control.TabOrder = next++;
    }
}

// Lists ids, not indices, so a caller can hold the list while the design changes and hand it back
// to SetTabOrder.
std::vector<TControlId> TDesignSurface::TabOrder(const TDesignParent& parent) const
{
    std::vector<size_t> windowed;
    for (size_t index = 0; index < design_.Controls.size(); ++index) {
        const TDesignControl& control = design_.Controls[index];
        if (control.Parent == parent && IsWindowedDesignKind(control.Kind)) windowed.push_back(index);
    }
    std::stable_sort(windowed.begin(), windowed.end(), [&](size_t a, size_t b) {
        return design_.Controls[a].TabOrder < design_.Controls[b].TabOrder;
    });
    std::vector<TControlId> order;
    for (const size_t index : windowed) order.push_back(ids_[index]);
    return order;
}

bool TDesignSurface::SetTabOrder(const TDesignParent& parent, const std::vector<TControlId>& order)
{
    std::vector<TControlId> wanted = order;
    std::vector<TControlId> present = TabOrder(parent);
    std::sort(wanted.begin(), wanted.end());
    std::sort(present.begin(), present.end());
    // The order must name exactly the parent's windowed controls, each once. Comparing sorted
    // copies catches missing, foreign and repeated ids before anything is written.
    if (wanted != present) return false;
    for (size_t place = 0; place < order.size(); ++place)
        design_.Controls[*IndexOf(order[place])].TabOrder = static_cast<int32_t>(place);
    Changed();
    return true;
}

TDesignParent TDesignSurface::TabOrderParent() const { return PasteTarget(); }

std::string SelectionCaption(const TDesignSurface& surface)
{
    std::string name;
    std::string_view className;
    TDialogBounds bounds;
    if (surface.SelectedPageBook()) {
        const TSurfaceMetrics& m = surface.Metrics();
        const TDialogBounds client = surface.ParentClient(surface.PasteTarget());
        className = DesignClassName(TDialogControlKind::TabPage);
        // A page's place is given within its book, by the insets, and its size is that of the
        // client area. The name stays empty because a page is no control with a name.
        bounds = {m.PageLeft, m.PageTop, client.Width, client.Height};
    } else if (!surface.Selection().empty()) {
        const TControlId first = surface.Selection().front();
        name = surface.Find(first)->Name;
        className = DesignClassName(surface.Find(first)->Kind);
        // The shown bounds, so a book that fills the form is described by the size it has on
        // screen and not by its stored one.
        bounds = surface.ShownBounds(first);
    } else {
        return Tr("[no selected components]");
    }
    return "Name: " + name + "; Class: " + std::string(className) + "; Left: " + IntToStr(bounds.Left) +
           "; Top: " + IntToStr(bounds.Top) + "; Width: " + IntToStr(bounds.Width) +
           "; Height: " + IntToStr(bounds.Height);
}
