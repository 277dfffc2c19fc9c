// Tests of moving, sizing and aligning a selection: the align and size dialogs' rules with the first selected control as reference, drags and arrow keys with the grid, locked controls, and controls on pages.
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/design_arrange.h"
#include "tests/authoring/designer/designer_test_support.h"

namespace {

// A pair of numbers compared as one value: Places fills it with left and top, Sizes with width and
// height. The defaulted comparison lets EXPECT_EQ compare whole vectors of pairs.
struct TPlace {
    int32_t Left;
    int32_t Top;
    bool operator==(const TPlace&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TPlace. With it a failed comparison prints pairs such as 10,40 instead of raw bytes.
void PrintTo(const TPlace& place, std::ostream* out) { *out << place.Left << "," << place.Top; }

// Three buttons, selected A, B, C: A (10,10 50x20) is the reference; B (100,40 30x40); C (40,100 20x10).
TDesignSurface ThreeSelected()
{
    TDesignSurface surface = SurfaceOf({"Button=A,10,10,50,20,1", "Button=B,100,40,30,40,2", "Button=C,40,100,20,10,3"});
    // The places and sizes here are mostly off the grid, so snapping is turned off for exact
    // arithmetic; a case that needs the grid turns it on again.
    surface.SetSnapToGrid(false);
    // Toggling in Ids order makes A the first selected control and so the reference. Another order
    // would change the expected numbers of the align cases.
    for (const TControlId id : surface.Ids()) surface.ToggleSelected(id);
    return surface;
}

// Puts the four numbers in a tuple, so that one EXPECT_EQ compares them all and prints them on
// failure.
auto Rect(const TDialogBounds& b) { return std::make_tuple(b.Left, b.Top, b.Width, b.Height); }

// Gives the stored Bounds in Ids order, whatever the order of selection. For a control on a page
// these numbers count from the page, not the form.
std::vector<TPlace> Places(const TDesignSurface& surface)
{
    std::vector<TPlace> places;
    for (const TControlId id : surface.Ids()) places.push_back({surface.Find(id)->Bounds.Left, surface.Find(id)->Bounds.Top});
    return places;
}

// The width goes into Left and the height into Top of TPlace, so a pair 50,20 here means 50 wide
// and 20 high.
std::vector<TPlace> Sizes(const TDesignSurface& surface)
{
    std::vector<TPlace> sizes;
    for (const TControlId id : surface.Ids()) sizes.push_back({surface.Find(id)->Bounds.Width, surface.Find(id)->Bounds.Height});
    return sizes;
}

// A spans 10 to 60 across and 10 to 30 down. End puts B at 60 - 30 = 30 and C at 60 - 20 = 40;
// Centres uses A's middle, 35, so B goes to 35 - 15 = 20. A vertical End takes B to 30 - 40 = -10:
// a place above the client area is not held back.
TEST(DesignArrange, AlignToTheFirstSelected)
{
    using R = TAlignRule;
    const struct {
        // One rule for each axis, and None leaves its axis as it was. Vertical spacing runs in the
        // order A, B, C: of the 100 pixels from 10 to 110 the controls fill 70, so the two gaps
        // are 15 and B lands at 30 + 15 = 45. Centring across shifts the 120 wide block to (400 -
        // 120) / 2 = 140, which is 130 to the right for all three.
        R Horizontal;
        R Vertical;
        std::vector<TPlace> Places;
    } cases[] = {
        {R::Start, R::None, {{10, 10}, {10, 40}, {10, 100}}},
        {R::End, R::None, {{10, 10}, {30, 40}, {40, 100}}},
        {R::Centres, R::None, {{10, 10}, {20, 40}, {25, 100}}},
        {R::None, R::Start, {{10, 10}, {100, 10}, {40, 10}}},
        {R::None, R::End, {{10, 10}, {100, -10}, {40, 20}}},
        {R::None, R::Centres, {{10, 10}, {100, 0}, {40, 15}}},
        // In position order A, C, B: from 10 to 130 they leave 20 pixels, 10 for each gap.
        {R::SpaceEqually, R::None, {{10, 10}, {100, 40}, {70, 100}}},
        {R::None, R::SpaceEqually, {{10, 10}, {100, 45}, {40, 100}}},
        // The block of all three (10 .. 130 by 10 .. 110) centred in the 400 by 300 client area.
        {R::CentreInWindow, R::None, {{140, 10}, {230, 40}, {170, 100}}},
        {R::None, R::CentreInWindow, {{10, 100}, {100, 130}, {40, 190}}},
        {R::Start, R::Start, {{10, 10}, {10, 10}, {10, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Horizontal) << "/" << static_cast<int>(c.Vertical));
        // A new surface for each case, as the places expected start from the unmoved controls.
        TDesignSurface surface = ThreeSelected();
        AlignSelection(surface, c.Horizontal, c.Vertical);
        EXPECT_EQ(Places(surface), c.Places);
    }
}

// The target comes from the whole selection, not from the reference: the smallest width and height
// are C's 20 and 10, the largest width is A's 50 and the largest height B's 40. An exact size
// below zero ends at 0.
TEST(DesignArrange, SizeToTheSelection)
{
    using R = TSizeRule;
    const struct {
        // An empty change leaves that dimension alone, and the number beside the rule is given
        // with Exactly alone.
        TSizeChange Width;
        TSizeChange Height;
        std::vector<TPlace> Sizes;
    } cases[] = {
        {{R::ShrinkToSmallest}, {}, {{20, 20}, {20, 40}, {20, 10}}},
        {{R::GrowToLargest}, {}, {{50, 20}, {50, 40}, {50, 10}}},
        {{}, {R::ShrinkToSmallest}, {{50, 10}, {30, 10}, {20, 10}}},
        {{}, {R::GrowToLargest}, {{50, 40}, {30, 40}, {20, 40}}},
        {{R::Exactly, 64}, {R::Exactly, 16}, {{64, 16}, {64, 16}, {64, 16}}},
        {{R::Exactly, -5}, {}, {{0, 20}, {0, 40}, {0, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Width.Rule) << "/" << static_cast<int>(c.Height.Rule));
        TDesignSurface surface = ThreeSelected();
        SizeSelection(surface, c.Width, c.Height);
        EXPECT_EQ(Sizes(surface), c.Sizes);
    }
}

TEST(DesignArrange, SizesChangeOnlyWhatTheBlockCarries)
{
    // A label sizes to its caption, an edit takes its font's height: neither is written to the block.
    TDesignSurface surface = SurfaceOf({"Label=Name:,0,0", "Edit=e,0,0,100,x", "Memo=m,0,0,60,50,x"});
    surface.SetSnapToGrid(false);
    // The label's line holds no size, so the test supplies the measured one that the surface would
    // show.
    surface.SetShownSize(surface.Ids()[0], 40, 13);
    surface.SelectAll();
    // The widest is the edit's 100, which the memo takes. For the height the label's 13 and the
    // edit's 21 do not count, as neither is stored: the memo's own 50 is the smallest, so it
    // stays.
    SizeSelection(surface, {TSizeRule::GrowToLargest}, {TSizeRule::ShrinkToSmallest});
    EXPECT_EQ(Sizes(surface), (std::vector<TPlace>{{40, 13}, {100, 21}, {100, 50}}));
    // The same rule holds for dragging edges: the edit grows in width alone, the memo in both
    // directions, the label in neither.
    ResizeSelection(surface, kRightEdge | kBottomEdge, 5, 5);
    EXPECT_EQ(Sizes(surface), (std::vector<TPlace>{{40, 13}, {105, 21}, {105, 55}}));
}

TEST(DesignArrange, LockedControlsNeitherMoveNorSize)
{
    const struct {
        const char* What;
        // Runs with A, B and C selected and B locked. Each action has to change C as well, or the
        // last check of the loop fails. C's left is already where End puts it, 40, so the align
        // case needs its vertical rule to move C to 20.
        std::function<void(TDesignSurface&)> Do;
    } cases[] = {
        {"drag", [](TDesignSurface& s) { MoveSelection(s, 7, 9); }},
        {"grab handle", [](TDesignSurface& s) { ResizeSelection(s, kLeftEdge | kTopEdge, -3, -3); }},
        {"arrow", [](TDesignSurface& s) { ArrowKey(s, TArrowKey::Down, false, false); }},
        {"Shift+arrow", [](TDesignSurface& s) { ArrowKey(s, TArrowKey::Right, true, false); }},
        {"align", [](TDesignSurface& s) { AlignSelection(s, TAlignRule::End, TAlignRule::End); }},
        {"centre in window", [](TDesignSurface& s) { AlignSelection(s, TAlignRule::CentreInWindow, TAlignRule::None); }},
        {"size", [](TDesignSurface& s) { SizeSelection(s, {TSizeRule::GrowToLargest}, {TSizeRule::Exactly, 3}); }},
        {"align to grid", [](TDesignSurface& s) { AlignSelectionToGrid(s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDesignSurface surface = ThreeSelected();
        const TControlId a = surface.Ids()[0];
        const TControlId b = surface.Ids()[1];
        const TControlId cc = surface.Ids()[2];
        // Locking works on the selection, so B is selected alone first. Afterwards the selection
        // is built again in the order A, B, C, to keep A as the reference and have the locked
        // control among the others.
        surface.Select(b);
        surface.SetSelectionLocked(true);
        EXPECT_TRUE(surface.SelectionLocked());
        surface.Select(a);
        surface.ToggleSelected(b);
        surface.ToggleSelected(cc);
        // Looks the control up again at each call, so after the action it reads the new state.
        const auto bounds = [&](TControlId id) { return Fields(*surface.Find(id)); };
        // Copies, not references: a reference would show the state after the action and the
        // comparison would prove nothing.
        const TDesignControl before = *surface.Find(b);
        const TDesignControl unlocked = *surface.Find(cc);
        c.Do(surface);
        EXPECT_TRUE(bounds(b) == Fields(before));
        // Without this check an action that did nothing at all would pass as respecting the lock.
        EXPECT_FALSE(bounds(cc) == Fields(unlocked)) << "the unlocked control changed";
    }
}

// Snapping is worked out once, for the reference, and the resulting distance is used for all. A
// drag by 5,3 becomes 6,6, so B goes from 100,40 to 106,46. A drag by 1,1 brings A to 11,11, whose
// nearest grid lines are 8,8: the selection moves back by 2.
TEST(DesignArrange, DragsSnapTheReferenceAndKeepDistances)
{
    const struct {
        bool Snap;
        int32_t Dx;
        int32_t Dy;
        std::vector<TPlace> Places;
    } cases[] = {
        {true, 5, 3, {{16, 16}, {106, 46}, {46, 106}}},  // A from 15,13 to the grid line nearest
        {true, 1, 1, {{8, 8}, {98, 38}, {38, 98}}},
        {false, 5, 3, {{15, 13}, {105, 43}, {45, 103}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy << (c.Snap ? " snapping" : ""));
        TDesignSurface surface = ThreeSelected();
        surface.SetSnapToGrid(c.Snap);
        MoveSelection(surface, c.Dx, c.Dy);
        EXPECT_EQ(Places(surface), c.Places);
    }
}

// As with drags, the snapped distance of the reference's edge is used for the others: A's right
// edge goes from 60 to 64, so B widens by 4 too. The stop at size 0 is applied to each control by
// itself: with the left edge pulled by 100, A ends at 60 and B at 130.
TEST(DesignArrange, GrabHandlesMoveEdges)
{
    const struct {
        bool Snap;
        // Edge flags joined by a bitwise or, so a corner handle is two edges at once.
        uint8_t Edges;
        int32_t Dx;
        int32_t Dy;
        TDialogBounds A;
        TDialogBounds B;
    } cases[] = {
        {true, kRightEdge, 5, 0, {10, 10, 54, 20}, {100, 40, 34, 40}},  // A's right edge from 65 to 64
        {true, kLeftEdge, -3, 0, {8, 10, 52, 20}, {98, 40, 32, 40}},
        {false, kBottomEdge, 0, -100, {10, 10, 50, 0}, {100, 40, 30, 0}},
        {false, kLeftEdge | kTopEdge, 100, 4, {60, 14, 0, 16}, {130, 44, 0, 36}},  // the left edge stops at the right
    };
    for (const auto& c : cases) {
        // The edges are a uint8_t, which a stream would print as a character; int makes it a
        // number.
        SCOPED_TRACE(testing::Message() << int{c.Edges} << " by " << c.Dx << "," << c.Dy);
        TDesignSurface surface = ThreeSelected();
        surface.SetSnapToGrid(c.Snap);
        ResizeSelection(surface, c.Edges, c.Dx, c.Dy);
        EXPECT_EQ(Rect(surface.Find(surface.Ids()[0])->Bounds), Rect(c.A));
        EXPECT_EQ(Rect(surface.Find(surface.Ids()[1])->Bounds), Rect(c.B));
    }
}

// A plain arrow goes one pixel even while snapping. Ctrl goes one grid step of 8, or with snapping
// to the next grid line in that direction: from 10, Left gives 8 and Right gives 16, while without
// snapping Right gives 18. Shift moves the right or bottom edge instead of the control.
TEST(DesignArrange, ArrowKeys)
{
    const struct {
        TArrowKey Key;
        bool Shift;
        bool Ctrl;
        bool Snap;
        TDialogBounds A;  // from 10,10 50x20, grid 8
    } cases[] = {
        {TArrowKey::Right, false, false, true, {11, 10, 50, 20}},
        {TArrowKey::Up, false, false, true, {10, 9, 50, 20}},
        {TArrowKey::Left, false, true, true, {8, 10, 50, 20}},
        {TArrowKey::Right, false, true, true, {16, 10, 50, 20}},
        {TArrowKey::Right, false, true, false, {18, 10, 50, 20}},
        {TArrowKey::Down, true, false, true, {10, 10, 50, 21}},
        {TArrowKey::Left, true, false, true, {10, 10, 49, 20}},
        {TArrowKey::Right, true, true, true, {10, 10, 54, 20}},  // the right edge to the grid line at 64
        {TArrowKey::Up, true, true, false, {10, 10, 50, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Key) << (c.Shift ? " Shift" : "") << (c.Ctrl ? " Ctrl" : "")
                                        << (c.Snap ? " snapping" : ""));
        TDesignSurface surface = ThreeSelected();
        surface.Select(surface.Ids()[0]);
        surface.SetSnapToGrid(c.Snap);
        // True means that the designer took the key; with nothing selected, below, it is false and
        // nothing is done.
        EXPECT_TRUE(ArrowKey(surface, c.Key, c.Shift, c.Ctrl));
        EXPECT_EQ(Rect(surface.Find(surface.Ids()[0])->Bounds), Rect(c.A));
    }
    TDesignSurface surface = ThreeSelected();
    surface.ClearSelection();
    EXPECT_FALSE(ArrowKey(surface, TArrowKey::Left, false, false)) << "without a selection the key is not the designer's";
}

TEST(DesignArrange, ControlsOnPagesGoWithTheirBook)
{
    // A tab book at 100,50 (its page from 104,74) with a button D at 10,10 on its page, and a button A.
    const std::vector<std::string> body{
        "Button=A,10,10,50,20,1", "TabBook=t,100,50,200,150,0", "TabPage=P", "Button=D,10,10,40,20,2", "EndTabBook",
    };
    TDesignSurface surface = SurfaceOf(body);
    surface.SetSnapToGrid(false);
    const TControlId book = IdOf(surface, "zivTabBook1");
    // Buttons are numbered through the whole block, pages included, so D is the second button.
    const TControlId d = IdOf(surface, "zivButton2");
    surface.Select(book);
    surface.ToggleSelected(d);
    MoveSelection(surface, 10, 0);
    EXPECT_EQ(surface.Find(book)->Bounds.Left, 110);
    // D's bounds count from its page, so the book carries it along. Moving D as well would make
    // this 20 and shift it twice on the form.
    EXPECT_EQ(surface.Find(d)->Bounds.Left, 10) << "moved once, with its book";

    // Aligned to A across parents: D's place on the form becomes A's.
    surface.Select(IdOf(surface, "zivButton1"));
    surface.ToggleSelected(d);
    AlignSelection(surface, TAlignRule::Start, TAlignRule::Start);
    EXPECT_EQ(surface.FormBounds(d).Left, 10);
    EXPECT_EQ(surface.FormBounds(d).Top, 10);
    // The book now stands at 110 and its page begins 4 further right, at 114, so form place 10 is
    // -104 on the page.
    EXPECT_EQ(surface.Find(d)->Bounds.Left, 10 - 114);
    // With its book aligned too, D is placed within where the book now stands.
    surface.ToggleSelected(book);
    // D was selected before its book, yet its place has to be worked out from where the book ends
    // up: the book goes to 10, its page then begins at 14, and D needs -4 there.
    AlignSelection(surface, TAlignRule::Start, TAlignRule::None);
    EXPECT_EQ(surface.Find(book)->Bounds.Left, 10);
    EXPECT_EQ(surface.FormBounds(d).Left, 10);

    // A tab book that fills the form keeps its bounds.
    TDesignSurface filling = SurfaceOf({"TabBook=t,5,5,50,50,1", "TabPage=P"});
    filling.SelectAll();
    MoveSelection(filling, 10, 10);
    // Bounds holds the stored numbers, which the move leaves alone, while FormBounds gives the
    // area the book really covers, here the full client width.
    EXPECT_EQ(filling.Find(filling.Ids()[0])->Bounds.Left, 5);
    EXPECT_EQ(filling.FormBounds(filling.Ids()[0]).Width, 400);
}

} // namespace
