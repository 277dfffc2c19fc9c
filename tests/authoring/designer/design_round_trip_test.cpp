// Tests of the designer's round trip with the dialog block: a block loaded onto the surface and saved again, and a dialog designed on the surface saved and loaded again.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/design_controls.h"
#include "authoring/designer/design_tab_order.h"
#include "tests/authoring/designer/designer_test_support.h"

namespace {

using K = TDialogControlKind;

std::string SavedThroughTheSurface(const std::string& block)
{
    const TDialogDesignRead read = ReadDialogDesign(block);
    EXPECT_TRUE(read.Design) << read.Error;
    const TDesignSurface surface(read.Design.value_or(TDialogDesign{}));
    return WriteDialogDesign(surface.Design(), {});
}

TEST(DesignRoundTrip, ABlockLoadedAndSavedIsUnchanged)
{
    const std::vector<std::string> header{"Dialog>Order", "   Caption=Order, please", "   Width=400", "   Height=300"};
    const struct {
        const char* What;
        std::vector<std::string> Body;
    } cases[] = {
        {"tab books, pages and their tab order",
         {"   Top=10", "   Left=20", "   Button=Outside,0,0,10,10,1",
          "   TabBook=zivTabBook1,10,10,380,250,0", "      TabPage=General", "         Label=Name:,8,8",
          "         Edit=edName,60,8,120,Smith", "         CheckBox=ckVip,VIP,60,40,80,True", "      TabPage=Empty",
          "      TabPage=Lists", "         ComboBox=cbKind,120,8,100,a%CRLF%b", "   EndTabBook",
          "   TabBook=zivTabBook2,0,0,0,0,1", "      TabPage=Filling", "   EndTabBook", "   Edit=edLast,0,0,10,x"}},
        {"centred, the kept numbers and the kept lines",
         {"   Top=CENTER", "   Left=CENTER", "   Max=0", "   Min=1", "   Close=0", "   Resize=%R%",
          "   Label=x,1,2,true", "   Font=Arial,10", "   Default=OK", "   MainMenu=File,Open(1),Quit(2)",
          "   FileBrowse=...,edFile,Text|*.txt,SAVE"}},
        {"a list box line",
         {"   Top=0", "   Left=0", "   ListBox=lbPick,8,8,100,80,red%CRLF%green,true",
          "   ListBox=lbOther,8,8,100,80,red,TRUE,false"}},
        {"an edit text with a comma",
         {"   Top=0", "   Left=0", "   Edit=edPass,1,2,3,secret, word", "   Edit=edEnd,1,2,3,text,"}},
        {"pictures and marks",
         {"   Top=0", "   Left=0", "   Button=Go,1,2,3,4,5,GO_DATA,Press it, now", "   Button=Tip,1,2,3,4,5,,only a tip",
          "   Image=LOGO_DATA,300,270,32,32,imLogo,5", "   Memo=mmNotes,1,2,3,4,one%CRLF%two, three",
          "   RadioGroup=rgSize,Size,1,2,3,4,S%CRLF%M%CRLF%L,2", "   CheckBox=ckOn,On,1,2,3,%STATE%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> lines = header;
        lines.insert(lines.end(), c.Body.begin(), c.Body.end());
        lines.push_back("EndDialog>Order");
        const std::string block = BlockText(lines);
        EXPECT_EQ(SavedThroughTheSurface(block), block);
    }
}

// Buttons, labels and tab books are named by the reader in the order of their lines: a control is known
// by its caption, a tab book by being one (the design has one), any other control by its name.
std::string KnownAs(const TDesignControl& c)
{
    if (c.Kind == K::Button || c.Kind == K::Label) return c.Caption;
    return c.Kind == K::TabBook ? "the tab book" : c.Name;
}

// What a block carries of a control: its kind, its parent (the form or a page), tab order, place, the
// dimensions it keeps, and its texts.
auto Carried(const TDesignControl& c)
{
    return std::make_tuple(c.Kind, KnownAs(c), c.Parent.OnForm(), c.Parent.Page, c.TabOrder, c.Bounds.Left,
                           c.Bounds.Top, BlockKeepsWidth(c.Kind) ? c.Bounds.Width : 0,
                           BlockKeepsHeight(c.Kind) ? c.Bounds.Height : 0, c.Caption, c.Text, c.Items, c.Pages);
}

TEST(DesignRoundTrip, ADesignedDialogSurvivesTheBlock)
{
    TDesignSurface surface = SurfaceOf({});
    surface.SetSnapToGrid(false);
    int32_t top = 0;
    for (const TPalettePage& page : PalettePages())
        for (const K kind : page.Kinds)
            if (kind != K::TabBook) surface.Place(kind, {290, top += 2});
    const TControlId book = *surface.Place(K::TabBook, {0, 0});
    surface.AddPage();
    surface.AddPage();
    surface.Place(K::Edit, {30, 40});
    surface.ShowPage(book, 0);
    surface.Place(K::Button, {30, 40});
    surface.Place(K::Label, {50, 60});
    surface.Place(K::Edit, {70, 80});

    // The form's tab order turned round; then the page's first edit and button swapped.
    std::vector<TControlId> order = surface.TabOrder({});
    std::reverse(order.begin(), order.end());
    ASSERT_TRUE(surface.SetTabOrder({}, order));
    surface.Select(surface.Ids().back());
    TTabOrderList pageOrder(surface);
    pageOrder.MoveDown(0);
    ASSERT_TRUE(pageOrder.Apply(surface));

    const std::string block = WriteDialogDesign(surface.Design(), {});
    const TDialogDesignRead read = ReadDialogDesign(block);
    ASSERT_TRUE(read.Design) << read.Error;
    const TDesignSurface reread(*read.Design);
    const std::vector<TDesignControl>& before = surface.Design().Controls;
    const std::vector<TDesignControl>& after = reread.Design().Controls;
    ASSERT_EQ(after.size(), before.size()) << block;
    // The block orders a parent's windowed controls by their tab order and puts a page's labels first:
    // each control is compared with the one it became.
    for (const TDesignControl& control : before) {
        SCOPED_TRACE(KnownAs(control));
        const auto same = std::find_if(after.begin(), after.end(), [&](const TDesignControl& other) {
            return other.Kind == control.Kind && KnownAs(other) == KnownAs(control);
        });
        ASSERT_NE(same, after.end());
        EXPECT_EQ(Carried(*same), Carried(control)) << block;
    }
}

} // namespace
