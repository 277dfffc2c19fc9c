// Tests of the design surface: names and places of placed controls, the selection, delete, front and back, pages, tab order, the caption and what counts as a change.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/design_surface.h"
#include "authoring/designer/design_tab_order.h"
#include "tests/authoring/designer/designer_test_support.h"

namespace {

using K = TDialogControlKind;

// The number is the smallest one free for that class. With zivEdit2 taken, two placed edits become
// 1 and 3. The comparison is by the whole name, so zivMemo01 does not stand in the way of
// zivMemo1.
TEST(DesignSurface, PlacedControlsTakeTheSmallestFreeName)
{
    const struct {
        std::vector<std::string> Body;
        std::vector<K> Placed;
        std::vector<std::string> Names;
    } cases[] = {
        {{}, {K::Label, K::Label, K::Button, K::TabBook, K::Edit, K::Image},
         {"zivLabel1", "zivLabel2", "zivButton1", "zivPageControl1", "zivEdit1", "zivImage1"}},
        // The block's label took zivLabel2 beside an edit named ZIVLABEL1: names compare in any case.
        {{"Edit=ZIVLABEL1,0,0,10,x", "Label=L,0,0"}, {K::Label}, {"zivLabel3"}},
        {{"Edit=zivEdit2,0,0,10,x"}, {K::Edit, K::Edit}, {"zivEdit1", "zivEdit3"}},
        {{"Memo=zivMemo01,0,0,10,10,x"}, {K::Memo}, {"zivMemo1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Names));
        TDesignSurface surface = SurfaceOf(c.Body);
        std::vector<std::string> names;
        for (const K kind : c.Placed) {
            const std::optional<TControlId> id = surface.Place(kind, {5, 5});
            // Place gives no id when it refuses a kind, so this has to hold before the id is used.
            ASSERT_TRUE(id);
            EXPECT_EQ(surface.Selection(), std::vector<TControlId>{*id}) << "a placed control is selected alone";
            names.push_back(surface.Find(*id)->Name);
        }
        EXPECT_EQ(names, c.Names);
    }
}

TEST(DesignSurface, AFreedNameIsGivenAgain)
{
    TDesignSurface surface;
    const TControlId first = *surface.Place(K::Label, {0, 0});
    surface.Place(K::Label, {0, 0});
    surface.Select(first);
    surface.DeleteSelection();
    // The second label still has zivLabel2, so the name freed by the deletion is the smallest one
    // again.
    EXPECT_EQ(surface.Find(*surface.Place(K::Label, {0, 0}))->Name, "zivLabel1");
    EXPECT_FALSE(surface.Place(K::TabPage, {0, 0})) << "pages are added to a tab book, not placed";
}

// Each coordinate goes to the nearest grid line by itself: with a grid of 8, 13 goes up to 16 and
// 11 goes down to 8. With a grid of 5, 2 gives 0 and 3 gives 5. A grid of 1 changes nothing even
// while snapping.
TEST(DesignSurface, PlacingSnapsTheTopLeftToTheGrid)
{
    const struct {
        int32_t Grid;
        bool Snap;
        TDesignPoint Click;
        TDesignPoint Placed;
    } cases[] = {
        {8, true, {13, 11}, {16, 8}},
        {8, true, {12, 4}, {16, 8}},  // halves go up
        {8, true, {3, 3}, {0, 0}},
        {8, false, {13, 11}, {13, 11}},
        {5, true, {2, 3}, {0, 5}},
        {1, true, {13, 11}, {13, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Grid << (c.Snap ? " snapping" : "") << " at " << c.Click.X << "," << c.Click.Y);
        TDesignSurface surface = SurfaceOf({});
        surface.SetGridSize(c.Grid);
        surface.SetSnapToGrid(c.Snap);
        const TDialogBounds b = surface.Find(*surface.Place(K::Button, c.Click))->Bounds;
        // The parentheses keep the comma between the braces from splitting the macro's arguments.
        EXPECT_EQ((TDesignPoint{b.Left, b.Top}), c.Placed);
    }
}

// The place is turned from form to page coordinates: a click at 150,120 is 46,46 from the page's
// corner at 104,74. A click on the tab strip at 110,60 would give 6,-14, and the negative top is
// raised to 0.
TEST(DesignSurface, PlacingGoesOnThePageUnderTheClick)
{
    // A tab book at 100,50 (its pages' client area from 104,74), a button on the form over it, and a
    // tab book without pages.
    const std::vector<std::string> body{
        "TabBook=x,100,50,200,150,0", "TabPage=One", "TabPage=Two", "EndTabBook",
        "Button=Over,250,60,40,30,1", "TabBook=y,0,250,50,40,0", "EndTabBook",
    };
    const TDesignParent form{};
    // The first number is the index of the tab book in the design's list of controls, the second
    // the page within it, both from 0.
    const TDesignParent pageTwo{0, 1};
    const struct {
        K Kind;
        TDesignPoint Click;
        TDesignParent Parent;
        TDesignPoint Placed;
    } cases[] = {
        {K::Edit, {150, 120}, pageTwo, {46, 46}},
        {K::Edit, {110, 60}, pageTwo, {6, 0}},  // on the tab strip: at the page's top
        {K::Edit, {260, 70}, form, {260, 70}},  // on the button in front of the book
        {K::Edit, {10, 10}, form, {10, 10}},
        {K::Edit, {20, 260}, form, {20, 260}},  // a tab book without pages takes nothing
        {K::TabBook, {150, 120}, form, {150, 120}},  // tab books do not nest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Click.X << "," << c.Click.Y);
        TDesignSurface surface = SurfaceOf(body);
        surface.SetSnapToGrid(false);
        // A new control goes on the page that is showing, so the second page is shown to tell it
        // from the default.
        surface.ShowPage(IdOf(surface, "zivTabBook1"), 1);
        const TDesignControl& placed = *surface.Find(*surface.Place(c.Kind, c.Click));
        EXPECT_EQ(placed.Parent, c.Parent);
        EXPECT_EQ((TDesignPoint{placed.Bounds.Left, placed.Bounds.Top}), c.Placed);
    }
}

TEST(DesignSurface, APaletteClassPlacesOnTheNextClickOnly)
{
    TDesignSurface surface = SurfaceOf({"Button=B,10,10,50,20,1"});
    surface.Select(IdOf(surface, "zivButton1"));
    // Choosing a class drops the selection, which matters because a click with something selected
    // is not taken as a placing click.
    surface.ChoosePaletteKind(K::CheckBox);
    EXPECT_TRUE(surface.Selection().empty()) << "the palette click clears the selection";

    const TPlaceClick placed = surface.PlaceClick({100, 100});
    EXPECT_TRUE(placed.Handled);
    ASSERT_TRUE(placed.Placed);
    EXPECT_EQ(surface.Find(*placed.Placed)->Kind, K::CheckBox);
    // One choice places one control: the class is dropped after use, so the next click is free to
    // select.
    EXPECT_FALSE(surface.PaletteKind()) << "the arrow is down again";
    EXPECT_FALSE(surface.PlaceClick({150, 150}).Handled);

    surface.ChoosePaletteKind(std::nullopt);
    EXPECT_FALSE(surface.PlaceClick({150, 150}).Handled) << "the arrow places nothing";
    // The order matters: choosing the class clears the selection, so the button has to be selected
    // afterwards to have both at once.
    surface.ChoosePaletteKind(K::Label);
    surface.Select(IdOf(surface, "zivButton1"));
    EXPECT_FALSE(surface.PlaceClick({150, 150}).Handled) << "a selection keeps the click for itself";
    // The loaded button and the check box: the clicks that were not handled added nothing.
    EXPECT_EQ(surface.Ids().size(), 2u);
}

TEST(DesignSurface, ClicksSelect)
{
    // Two buttons and an edit on the form; a tab book at 200,100 whose page (client from 204,124)
    // holds a button at 214,134.
    TDesignSurface surface = SurfaceOf({
        "Button=A,10,10,50,20,1", "Button=B,100,10,50,20,1", "Edit=edC,10,100,80,x",
        "TabBook=t,200,100,150,100,0", "TabPage=P", "Button=D,10,10,40,20,1", "EndTabBook",
    });
    // The steps run in order on one surface, each starting from the selection the one before left.
    // Moving or removing a step changes what the later ones expect.
    const struct {
        TDesignPoint Point;
        bool Shift;
        std::vector<std::string> Selected;
        // A selected page is kept apart from the selected controls. Clicking the page's own area
        // empties the control selection, and Shift with the button on it then selects the button
        // and drops the page.
        bool PageSelected;
    } steps[] = {
        {{15, 15}, false, {"zivButton1"}, false},
        {{105, 15}, true, {"zivButton1", "zivButton2"}, false},
        {{15, 15}, false, {"zivButton1", "zivButton2"}, false},  // a selected control keeps the selection
        {{15, 15}, true, {"zivButton2"}, false},
        {{5, 250}, false, {}, false},
        {{15, 105}, false, {"edC"}, false},
        {{5, 250}, true, {"edC"}, false},
        {{300, 180}, false, {}, true},  // the page's own area
        {{220, 140}, true, {"zivButton3"}, false},
        {{210, 110}, false, {"zivTabBook1"}, false},  // the tab strip
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.Point.X << "," << step.Point.Y << (step.Shift ? " with Shift" : ""));
        // A plain click on a control already selected must keep the others, so that a drag can
        // start from any of them. Shift on empty ground keeps the selection too, where a plain
        // click there clears it.
        surface.Click(step.Point, step.Shift);
        EXPECT_EQ(NamesOf(surface, surface.Selection()), step.Selected);
        EXPECT_EQ(surface.SelectedPageBook().has_value(), step.PageSelected);
    }
    surface.SelectAll();
    // Controls on pages are included, and the order is that of Ids.
    EXPECT_EQ(surface.Selection(), surface.Ids());
}

TEST(DesignSurface, DeletingATabBookDeletesItsPagesControls)
{
    TDesignSurface surface = SurfaceOf({
        "Edit=e1,0,0,10,x", "TabBook=b,0,0,100,100,0", "TabPage=P", "Edit=e2,0,0,10,x", "Edit=e3,0,0,10,x",
        "EndTabBook", "Edit=e4,0,0,10,x", "TabBook=b,0,0,100,100,0", "TabPage=Q", "Edit=e5,0,0,10,x", "EndTabBook",
    });
    surface.Select(IdOf(surface, "zivTabBook1"));
    surface.DeleteSelection();

    // The edits e2 and e3 go though they were not selected: their page went with the book.
    EXPECT_EQ(ComponentNames(surface), (std::vector<std::string>{"e1", "e4", "zivTabBook2", "e5"}));
    // Parents are held as indexes, so the deletion has to renumber them. Otherwise e5 would point
    // at another control or past the end.
    EXPECT_EQ(surface.BookOf(IdOf(surface, "e5")), IdOf(surface, "zivTabBook2"));
    EXPECT_EQ(NamesOf(surface, surface.TabOrder({})), (std::vector<std::string>{"e1", "e4", "zivTabBook2"}));
    // The tab order closes up as well: e1 is 0, e4 is 1 and the second book moves up to 2.
    EXPECT_EQ(surface.Find(IdOf(surface, "zivTabBook2"))->TabOrder, 2);
    EXPECT_TRUE(surface.Selection().empty());

    const TDialogDesign reread = *ReadDialogDesign(WriteDialogDesign(surface.Design(), {})).Design;
    ASSERT_EQ(reread.Controls.size(), 4u);
    // The same link after saving and loading: the remaining book is at index 2, and e5 is on its
    // first page.
    EXPECT_EQ(reread.Controls[3].Parent, (TDesignParent{2, 0}));
}

// A control later in the list is in front. To front, the last selected, zivLabel1, is moved to the
// end first and zivLabel2 after it, which leaves zivLabel2 foremost. To back, both go to the
// beginning in the same turn, so zivLabel2 ends up hindmost.
TEST(DesignSurface, FrontAndBackReorderSiblingsLastSelectedFirst)
{
    const struct {
        bool Front;
        std::vector<std::string> Order;
    } cases[] = {
        {true, {"zivButton1", "zivTabBook1", "zivLabel1", "zivLabel2", "zivLabel3"}},
        {false, {"zivLabel2", "zivLabel1", "zivButton1", "zivTabBook1", "zivLabel3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Front ? "to front" : "to back");
        TDesignSurface surface = SurfaceOf({
            "Label=a,0,0", "Button=b,0,0,10,10,1", "Label=c,0,0", "TabBook=t,0,0,50,50,0", "TabPage=P", "Label=d,0,0",
        });
        surface.Select(IdOf(surface, "zivLabel2"));
        surface.ToggleSelected(IdOf(surface, "zivLabel1"));
        if (c.Front)
            surface.BringSelectionToFront();
        else
            surface.SendSelectionToBack();
        EXPECT_EQ(ComponentNames(surface), c.Order);
        // Bringing to front moves the book from index 3 to 1, so the label on its page needs its
        // parent index changed with it.
        EXPECT_EQ(surface.BookOf(IdOf(surface, "zivLabel3")), IdOf(surface, "zivTabBook1"));
    }
}

TEST(DesignSurface, Pages)
{
    TDesignSurface surface = SurfaceOf({"Button=B,300,10,50,20,1"});
    surface.SetSnapToGrid(false);
    const TControlId book = *surface.Place(K::TabBook, {10, 10});
    // Placing selected the book, and the page commands work on the book that the selection gives.
    EXPECT_EQ(surface.PageBook(), book);
    for (int added = 0; added < 3; ++added) surface.AddPage();
    const TDesignControl& control = *surface.Find(book);
    EXPECT_EQ(control.Pages, (std::vector<std::string>{"Page1", "Page2", "Page3"}));
    EXPECT_EQ(control.ActivePage, 2) << "an added page is shown";
    // Three steps back from index 2 are one more than there are pages before it: the last has no
    // effect, as the pages do not wrap round. The same holds for going forward.
    for (int step = 0; step < 3; ++step) surface.PreviousPage();
    EXPECT_EQ(surface.Find(book)->ActivePage, 0);
    for (int step = 0; step < 3; ++step) surface.NextPage();
    EXPECT_EQ(surface.Find(book)->ActivePage, 2);

    // A label on the second and one on the third page; the second page deleted with its label.
    surface.ShowPage(book, 1);
    // The click lies inside the book's page area, so the label goes on the page shown just before.
    const TControlId onSecond = *surface.Place(K::Label, {50, 60});
    surface.ShowPage(book, 2);
    const TControlId onThird = *surface.Place(K::Label, {50, 60});
    surface.ShowPage(book, 1);
    // Placing the labels moved the selection to them. Selecting the page makes the deletion take
    // the shown page with its controls and leave the book.
    surface.SelectPage(book);
    surface.DeleteSelection();
    EXPECT_EQ(surface.Find(book)->Pages, (std::vector<std::string>{"Page1", "Page3"}));
    EXPECT_EQ(surface.Find(onSecond), nullptr);
    // Pages behind the deleted one move up by one, and the page number kept in their controls has
    // to follow, here from 2 to 1.
    EXPECT_EQ(surface.Find(onThird)->Parent.Page, 1);
    // The index stays 1 and now stands for Page3, which moved into the gap.
    EXPECT_EQ(surface.Find(book)->ActivePage, 1);

    surface.Select(IdOf(surface, "zivButton1"));
    EXPECT_FALSE(surface.PageBook()) << "the page items act on tab books and pages only";
}

TEST(DesignSurface, TabOrderDialogReordersAndWritesBack)
{
    TDesignSurface surface = SurfaceOf({
        "Edit=e1,0,0,10,x", "Label=L,0,0", "Edit=e2,0,0,10,x", "Button=B,0,0,10,10,1", "CheckBox=c,C,0,0,10,False",
    });
    // The list works on an order of its own, and the surface gets it with Apply. The label is
    // missing from it, as labels take no part in the tab order.
    TTabOrderList list(surface);
    EXPECT_EQ(list.Texts(), (std::vector<std::string>{"e1: TEdit", "e2: TEdit", "zivButton1: TBitBtn", "c: TCheckBox"}));
    // A move returns the row where the item now stands, so that the dialog can keep it selected.
    // At either end it stays put, and a row past the end, such as 7, comes back unchanged.
    EXPECT_EQ(list.MoveUp(0), 0u);
    EXPECT_EQ(list.MoveDown(0), 1u);
    EXPECT_EQ(list.MoveUp(3), 2u);
    EXPECT_EQ(list.MoveDown(3), 3u);
    EXPECT_EQ(list.MoveDown(7), 7u);
    ASSERT_TRUE(list.Apply(surface));

    // The first two swapped, then the last two, by the two moves that had an effect.
    const std::vector<std::string> order{"e2", "e1", "c", "zivButton1"};
    EXPECT_EQ(NamesOf(surface, surface.TabOrder({})), order);
    const TDesignSurface reread(*ReadDialogDesign(WriteDialogDesign(surface.Design(), {})).Design);
    EXPECT_EQ(NamesOf(reread, reread.TabOrder({})), order);

    // A list that leaves out a control is refused as a whole, and the order stays as it was.
    EXPECT_FALSE(surface.SetTabOrder({}, {IdOf(surface, "e1")})) << "every control of the parent, once";
    EXPECT_EQ(NamesOf(surface, surface.TabOrder({})), order);
}

TEST(DesignSurface, TabOrderDialogShowsTheParentOfTheSelection)
{
    TDesignSurface surface = SurfaceOf({
        "Edit=e1,0,0,10,x", "TabBook=b,0,0,100,100,0", "TabPage=P", "Edit=p1,0,0,10,x", "Edit=p2,0,0,10,x",
    });
    surface.Select(IdOf(surface, "p2"));
    // The list follows the selected control's parent, here the page, so e1 on the form is not
    // offered.
    EXPECT_EQ(TTabOrderList(surface).Texts(), (std::vector<std::string>{"p1: TEdit", "p2: TEdit"}));
    surface.ClearSelection();
    // With nothing selected it shows the form's own controls: the book counts as one entry and the
    // edits on its page are left out.
    EXPECT_EQ(TTabOrderList(surface).Texts(), (std::vector<std::string>{"e1: TEdit", "zivTabBook1: TPageControl"}));
}

TEST(DesignSurface, CaptionShowsTheFirstSelectedControl)
{
    TDesignSurface surface = SurfaceOf({"Button=OK,10,20,75,25,1", "Label=L,5,6"});
    EXPECT_EQ(SelectionCaption(surface), "[no selected components]");
    surface.Select(IdOf(surface, "zivButton1"));
    // The label joins as the second selected, and the caption must go on showing the button.
    surface.ToggleSelected(IdOf(surface, "zivLabel1"));
    EXPECT_EQ(SelectionCaption(surface), "Name: zivButton1; Class: TBitBtn; Left: 10; Top: 20; Width: 75; Height: 25");
}

TEST(DesignSurface, WhatCountsAsAChange)
{
    // The actions rely on the three controls loaded in the loop: index 0 is the button at 10,20
    // sized 75 by 25, index 1 the edit, index 2 the label. Changing those lines can turn the same
    // bounds case into a real change.
    const struct {
        const char* What;
        std::function<void(TDesignSurface&)> Do;
        bool Changes;
    } cases[] = {
        {"place", [](TDesignSurface& s) { s.Place(K::Memo, {1, 1}); }, true},
        {"delete", [](TDesignSurface& s) { s.SelectAll(); s.DeleteSelection(); }, true},
        {"move", [](TDesignSurface& s) { s.SetBounds(s.Ids()[0], {1, 2, 75, 25}); }, true},
        {"edit", [](TDesignSurface& s) { s.Edit(s.Ids()[0])->Caption = "Go"; }, true},
        {"resize the form", [](TDesignSurface& s) { s.EditHeader([](TDialogDesign& d) { d.Width = 500; }); }, true},
        {"tab order", [](TDesignSurface& s) { s.SetTabOrder({}, {s.Ids()[1], s.Ids()[0]}); }, true},
        {"select", [](TDesignSurface& s) { s.SelectAll(); s.Click({12, 22}, false); }, false},
        {"same bounds", [](TDesignSurface& s) { s.SetBounds(s.Ids()[0], {10, 20, 75, 25}); }, false},
        {"measured size", [](TDesignSurface& s) { s.SetShownSize(s.Ids()[2], 40, 13); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDesignSurface surface = SurfaceOf({"Button=OK,10,20,75,25,1", "Edit=e,0,80,10,x", "Label=L,5,6"});
        // Loading a design does not count as changing it.
        EXPECT_FALSE(surface.Modified());
        c.Do(surface);
        EXPECT_EQ(surface.Modified(), c.Changes);
        // Saving makes the present state the unchanged one, whatever was done before.
        surface.MarkSaved();
        EXPECT_FALSE(surface.Modified());
    }
}

TEST(DesignSurface, HeaderEditsLeaveTheControlsAlone)
{
    TDesignSurface surface = SurfaceOf({"Button=OK,10,20,75,25,1"});
    surface.EditHeader([](TDialogDesign& design) {
        // The function is handed a design without its controls, so header code can neither read
        // nor alter them.
        EXPECT_TRUE(design.Controls.empty());
        design.Caption = "Order";
        design.CenteredLeft = true;
        // A control added here is dropped, while the header fields set beside it are kept.
        design.Controls.emplace_back();
    });
    EXPECT_EQ(surface.Design().Caption, "Order");
    EXPECT_TRUE(surface.Design().CenteredLeft);
    EXPECT_EQ(ComponentNames(surface), std::vector<std::string>{"zivButton1"});
}

TEST(DesignSurface, DamagedParentsAndPagesAreMended)
{
    TDialogDesign design;
    TDesignControl button;
    button.Kind = K::Button;
    button.Parent = {5, 0};  // no such tab book
    TDesignControl book;
    book.Kind = K::TabBook;
    book.Pages = {"P"};
    // There is one page, so 7 is out of range and falls back to the first page, 0.
    book.ActivePage = 7;
    // Index 0 is the button, which is no tab book, and a book may not stand on a page anyway, so
    // it goes to the form.
    book.Parent = {0, 0};
    TDesignControl page;
    page.Kind = K::TabPage;
    design.Controls = {button, book, page};
    // The mending is done by the constructor, so a damaged design is put right before other code
    // follows its indexes.
    const TDesignSurface surface(design);
    // Stops here on a wrong count, as the checks below index the first two controls.
    ASSERT_EQ(surface.Design().Controls.size(), 2u) << "a page is no control of its own";
    EXPECT_TRUE(surface.Design().Controls[0].Parent.OnForm());
    EXPECT_TRUE(surface.Design().Controls[1].Parent.OnForm());
    EXPECT_EQ(surface.Design().Controls[1].ActivePage, 0);
}

} // namespace
