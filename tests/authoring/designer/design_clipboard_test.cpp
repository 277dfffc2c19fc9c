// Tests of cut, copy and paste on the design surface: where the paste lands, the names it takes, tab books with their pages, and a clipboard that holds no controls.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/design_clipboard.h"
#include "tests/authoring/designer/designer_test_support.h"

namespace {

// The edit is selected before the button, yet the paste lists the button first: the order of
// selection does not reach the copied text.
TEST(DesignClipboard, CopyPastesFourPixelsOffUnderNewNames)
{
    TDesignSurface surface = SurfaceOf({"Button=OK,10,20,75,25,1", "Edit=edName,10,60,100,Smith", "Label=L,5,6"});
    surface.Select(IdOf(surface, "edName"));
    surface.ToggleSelected(IdOf(surface, "zivButton1"));
    const std::string text = CopySelection(surface);

    const TPasteResult pasted = PasteFormText(surface, text);
    // Stops the test on a failed paste, before the list of pasted controls is indexed below.
    ASSERT_EQ(pasted.Error, "");
    // The extra parentheses are needed: the preprocessor would take the comma between the braces
    // as the end of a macro argument.
    EXPECT_EQ(NamesOf(surface, pasted.Pasted), (std::vector<std::string>{"zivButton2", "zivEdit1"}))
        << "component order, names that were taken made new";
    // The pasted controls replace the old selection, so the user can move them at once.
    EXPECT_EQ(surface.Selection(), pasted.Pasted);
    const TDesignControl& button = *surface.Find(pasted.Pasted[0]);
    const TDesignControl& edit = *surface.Find(pasted.Pasted[1]);
    // Both coordinates are 4 more than the original 10,20. Caption and number come over unchanged;
    // the component name is what has to differ.
    EXPECT_EQ((std::tie(button.Bounds.Left, button.Bounds.Top, button.Caption, button.Number)),
              (std::make_tuple(14, 24, std::string("OK"), 1)));
    EXPECT_EQ((std::tie(edit.Bounds.Left, edit.Bounds.Top, edit.Text)), (std::make_tuple(14, 64, std::string("Smith"))));
    // The copies follow the form's own controls in the tab order, in their copied order.
    EXPECT_EQ(NamesOf(surface, surface.TabOrder({})),
              (std::vector<std::string>{"zivButton1", "edName", "zivButton2", "zivEdit1"}));

    // Pasting the same text again lands in the same place, under still newer names.
    EXPECT_EQ(NamesOf(surface, PasteFormText(surface, text).Pasted), (std::vector<std::string>{"zivButton3", "zivEdit2"}));
}

TEST(DesignClipboard, CutPastesInPlaceUnderItsOwnNames)
{
    TDesignSurface surface = SurfaceOf({"Button=OK,10,20,75,25,1", "Edit=edName,10,60,100,Smith"});
    surface.Select(IdOf(surface, "edName"));
    // The cut takes the control off the surface, which frees its name. So the paste can keep
    // edName, where a paste beside the original would have to rename it, and the left edge stays
    // at 10 rather than 14.
    const std::string text = CutSelection(surface);
    EXPECT_EQ(ComponentNames(surface), std::vector<std::string>{"zivButton1"});
    const TPasteResult pasted = PasteFormText(surface, text);
    ASSERT_EQ(pasted.Pasted.size(), 1u);
    EXPECT_EQ(surface.Find(pasted.Pasted[0])->Name, "edName");
    EXPECT_EQ(surface.Find(pasted.Pasted[0])->Bounds.Left, 10);
}

TEST(DesignClipboard, ATabBookTravelsWithItsPages)
{
    TDesignSurface surface = SurfaceOf({
        "TabBook=t,20,30,200,150,0", "TabPage=One", "Edit=e1,5,6,50,x", "TabPage=Two", "Label=On two,7,8", "EndTabBook",
    });
    surface.Select(IdOf(surface, "zivTabBook1"));
    // The copy is an argument and so is finished before the paste begins to change the surface.
    const TPasteResult pasted = PasteFormText(surface, CopySelection(surface));
    ASSERT_EQ(pasted.Pasted.size(), 1u) << "the book is pasted, its pages' controls come with it";
    const TControlId book = pasted.Pasted[0];
    EXPECT_EQ(surface.Find(book)->Pages, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(surface.Find(book)->Bounds.Left, 24);
    // Three controls were loaded and three pasted, so the new ones follow from index 3: the book,
    // then its edit at 4 and its label at 5.
    ASSERT_EQ(surface.Ids().size(), 6u);
    for (const TControlId id : {surface.Ids()[4], surface.Ids()[5]}) EXPECT_EQ(surface.BookOf(id), book);
    EXPECT_EQ(surface.Find(surface.Ids()[4])->Name, "zivEdit1");
    EXPECT_EQ(surface.Find(surface.Ids()[4])->Bounds.Left, 5) << "inside the book nothing moves";
    // Pages count from 0, so the label is still on the second page, Two.
    EXPECT_EQ(surface.Find(surface.Ids()[5])->Parent.Page, 1);
}

TEST(DesignClipboard, PasteGoesToTheSelectionsParent)
{
    TDesignSurface surface = SurfaceOf({
        "Button=B,0,0,10,10,1", "TabBook=t,20,30,200,150,0", "TabPage=One", "Edit=e1,5,6,50,x", "EndTabBook",
    });
    // Both texts are copied first, because from here on the selection serves to choose where a
    // paste goes.
    surface.Select(IdOf(surface, "zivButton1"));
    const std::string buttonText = CopySelection(surface);
    surface.Select(IdOf(surface, "zivTabBook1"));
    const std::string bookText = CopySelection(surface);

    surface.Select(IdOf(surface, "e1"));
    // A failed paste leaves the list empty, and at(0) then throws and fails the test, where an
    // index would read past the end.
    const TControlId onPage = PasteFormText(surface, buttonText).Pasted.at(0);
    EXPECT_EQ(surface.BookOf(onPage), IdOf(surface, "zivTabBook1"));
    // The paste before left its own control selected, so the page is selected again to make it the
    // target. The next step does the same.
    surface.SelectPage(IdOf(surface, "zivTabBook1"));
    EXPECT_EQ(surface.BookOf(PasteFormText(surface, buttonText).Pasted.at(0)), IdOf(surface, "zivTabBook1"));
    surface.SelectPage(IdOf(surface, "zivTabBook1"));
    // The selected page cannot hold a book, so the paste goes to the form instead of failing.
    EXPECT_EQ(surface.BookOf(PasteFormText(surface, bookText).Pasted.at(0)), std::nullopt) << "tab books do not nest";
    surface.ClearSelection();
    EXPECT_EQ(surface.BookOf(PasteFormText(surface, buttonText).Pasted.at(0)), std::nullopt);
}

TEST(DesignClipboard, PastedControlsKeepTheBlockWhole)
{
    // A caption that would end the block, a name no component can have, items with a line break inside.
    const std::string text = "object TLabel\r\n  Name = 'my name'\r\n  Caption = 'a'#13#10'EndDialog>D'\r\nend\r\n"
                             "object TListBox\r\n  Name = 'lb'\r\n  Items = (\r\n    'x'#10'y'\r\n    'z'\r\n  )\r\nend\r\n";
    TDesignSurface surface = SurfaceOf({});
    const TPasteResult pasted = PasteFormText(surface, text);
    ASSERT_EQ(pasted.Pasted.size(), 2u) << pasted.Error;
    EXPECT_EQ(surface.Find(pasted.Pasted[0])->Name, "zivLabel1");
    // A real line break would put EndDialog>D on a line of its own within the block, so the break
    // is kept as the %CRLF% mark.
    EXPECT_EQ(surface.Find(pasted.Pasted[0])->Caption, "a%CRLF%EndDialog>D");
    // Items are written one to a line, so the break inside the first item makes two items of it.
    EXPECT_EQ(surface.Find(pasted.Pasted[1])->Items, (std::vector<std::string>{"x", "y", "z"}));
    // Writing and reading again shows that the block is not cut short: both controls come back.
    const TDialogDesignRead reread = ReadDialogDesign(WriteDialogDesign(surface.Design(), {}));
    ASSERT_TRUE(reread.Design);
    EXPECT_EQ(reread.Design->Controls.size(), 2u);
}

TEST(DesignClipboard, ANonControlClipboardChangesNothing)
{
    TDesignSurface surface = SurfaceOf({"Button=OK,10,20,75,25,1"});
    // A dialog block, a known control class with a text where a number belongs, and nothing at
    // all. The three run on one surface, so the checks after the loop cover them together.
    for (const std::string text : {"Dialog>D\r\nEndDialog>D\r\n", "object TBitBtn\r\n  Left = 'x'\r\nend\r\n", ""}) {
        SCOPED_TRACE(text);
        const TPasteResult pasted = PasteFormText(surface, text);
        EXPECT_NE(pasted.Error, "");
        EXPECT_TRUE(pasted.Pasted.empty());
    }
    EXPECT_EQ(surface.Ids().size(), 1u);
    // A refused paste must not mark the dialog as changed, or the user would be asked to save
    // nothing new.
    EXPECT_FALSE(surface.Modified());
    surface.ClearSelection();
    EXPECT_EQ(CopySelection(surface), "") << "nothing selected, nothing copied";
}

} // namespace
