// Tests of the designer's dialog blocks: what a block reads as, the block written back, and the parents and tab order that survive a round trip.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/dialog_design.h"

namespace {

// Puts CR LF after each line, the last one included. WriteDialogDesign is expected to end its
// lines the same way, so a text made here can be compared with the written one as it stands.
std::string Block(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// For blocks that have to read. A failed read is recorded with the reader's own error text, and an
// empty design comes back so that the calling test goes on without dereferencing an empty
// optional.
TDialogDesign Read(const std::string& text)
{
    TDialogDesignRead read = ReadDialogDesign(text);
    EXPECT_TRUE(read.Design) << read.Error;
    return read.Design ? *read.Design : TDialogDesign{};
}

// The body lines of a written block: its lines between the header and the EndDialog> line.
std::vector<std::string> WrittenBody(const TDialogDesign& design)
{
    // The second argument is the editor's text, which serves to name an unnamed dialog. The
    // designs passed here carry the name D, so it can stay empty.
    const std::string text = WriteDialogDesign(design, {});
    std::vector<std::string> lines;
    size_t start = 0;
    // Cuts at each CR LF and moves start behind it. Text after the last break is not collected;
    // the check below catches that case, because start then stops short of the size. For
    // "a\r\nb\r\n" the lines are a and b, and start ends at 6, the size.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
    // Dialog>, Caption, Width, Height, Top and Left, which are written even when empty or 0. A
    // design that also sets Min, Close or Resize has a longer header, and those lines would turn
    // up here as body lines.
    constexpr size_t kHeaderLines = 6;
    // Six header lines and the EndDialog> line are the least the range below can work on. With
    // exactly seven lines it is empty; with six its start would already lie behind its end.
    if (lines.size() < kHeaderLines + 1) return {};
    return {lines.begin() + kHeaderLines, lines.end() - 1};
}

// The input is out of the writer's order and holds two lines that the reader drops, so the first
// pass changes the text. A second pass over the written text must change nothing more.
TEST(DialogDesign, WritesTheBlockItRead)
{
    const std::string text = Block({
        "Dialog>Order Form ",
        "   Caption=Order, please",
        "   Left=CENTER",
        "   Width=300",
        "   Height=200",
        "   Top=40",
        "   Font=Arial,10",
        "   Unknown=1",
        "   Min=0",
        "   Close=1",
        "   Button=OK,10,150,75,25,1",
        "   Default=OK",
        "   Width =999",
        "   Label=Name:,10,12",
        "   Edit=edName,60,10,120,Smith",
        "   MainMenu=File,Open(1),Quit(2)",
        "EndDialog>Order Form ",
    });
    // The writer keeps an order of its own: header values first, with Left behind Top, then the
    // controls as they were read, then Font, Default and MainMenu. Unknown=1 and "Width =999" are
    // gone, and the width stays 300.
    const std::string expected = Block({
        "Dialog>Order Form ",
        "   Caption=Order, please",
        "   Width=300",
        "   Height=200",
        "   Top=40",
        "   Left=CENTER",
        "   Min=0",
        "   Close=1",
        "   Button=OK,10,150,75,25,1",
        "   Label=Name:,10,12",
        "   Edit=edName,60,10,120,Smith",
        "   Font=Arial,10",
        "   Default=OK",
        "   MainMenu=File,Open(1),Quit(2)",
        "EndDialog>Order Form ",
    });
    const TDialogDesign design = Read(text);
    EXPECT_EQ(ReadDialogDesign(text).DroppedLines, (std::vector<size_t>{8, 13}));
    EXPECT_EQ(WriteDialogDesign(design, {}), expected);
    ASSERT_EQ(design.Controls.size(), 3u);
    // Button and Label lines carry a caption but no name, so the reader makes one up from the kind
    // and a number counted per kind. The edit brings its own name in its first field.
    EXPECT_EQ(design.Controls[0].Name, "zivButton1");
    EXPECT_EQ(design.Controls[1].Name, "zivLabel1");
    EXPECT_EQ(WriteDialogDesign(Read(expected), {}), expected);
}

// One line of a block as given and as the writer returns it, with its three blanks of indent.
struct TLineCase {
    const char* Read;
    const char* Written;  // empty: the line writes nothing
};

TEST(DialogDesign, ControlLinesReadAndWrittenBack)
{
    // A number that does not read becomes 0 and a $ marks hexadecimal, so "x,$10" comes back as
    // 0,16. In "Yes, No,10,20,75,25,1" the caption is Yes, " No" becomes the left edge 0, and the
    // final 1 lands where a picture name would stand. The ListBox text "red,TRUE,FALSE" loses its
    // last field as the flag; ",false" must be written again, or the next read would take TRUE for
    // the flag.
    const TLineCase cases[] = {
        {"Button=OK,10,20,75,25,1", "   Button=OK,10,20,75,25,1"},
        {"  button=OK,x,$10,3,4,5", "   Button=OK,0,16,3,4,5"},
        // A comma in the caption shifts every field after it.
        {"Button=Yes, No,10,20,75,25,1", "   Button=Yes,0,10,20,75,25,1"},
        {"Button=Go,1,2,3,4,5,pic.bmp", "   Button=Go,1,2,3,4,5,pic.bmp"},
        {"Button=Go,1,2,3,4,5,,a tip, with a comma", "   Button=Go,1,2,3,4,5,,a tip, with a comma"},
        {"Button=Go,1,2,3,4,5,pic.bmp,tip", "   Button=Go,1,2,3,4,5,pic.bmp,tip"},
        {"Button=Go,1,2,3,4,5,", "   Button=Go,1,2,3,4,5"},
        // The designer keeps an edit's text whole, the password part included.
        {"Edit=edPass,1,2,3,secret, word", "   Edit=edPass,1,2,3,secret, word"},
        {"Edit=edText,1,2,3,text,", "   Edit=edText,1,2,3,text,"},
        {"Memo=mmNotes,1,2,3,4,one%CRLF%two, three", "   Memo=mmNotes,1,2,3,4,one%CRLF%two, three"},
        {"ListBox=lbPick,1,2,3,4,red%CRLF%green,true", "   ListBox=lbPick,1,2,3,4,red%CRLF%green,true"},
        {"ListBox=lbPick,1,2,3,4,red%crlf%green,False", "   ListBox=lbPick,1,2,3,4,red%CRLF%green"},
        {"ListBox=lbPick,1,2,3,4,red,green", "   ListBox=lbPick,1,2,3,4,red,green"},
        // An item that ends like the flag keeps it as its own text.
        {"ListBox=lbPick,1,2,3,4,red,TRUE,FALSE", "   ListBox=lbPick,1,2,3,4,red,TRUE,false"},
        {"ComboBox=cbKind,1,2,3,a%CRLF%b, c", "   ComboBox=cbKind,1,2,3,a%CRLF%b, c"},
        // An empty last item keeps the break that brings it back.
        {"ComboBox=cbKind,1,2,3,a%CRLF%%CRLF%", "   ComboBox=cbKind,1,2,3,a%CRLF%%CRLF%"},
        {"ComboBox=cbKind,1,2,3,a%CRLF%", "   ComboBox=cbKind,1,2,3,a"},
        {"RadioGroup=rgSize,Size,1,2,3,4,S%CRLF%M%CRLF%L,2", "   RadioGroup=rgSize,Size,1,2,3,4,S%CRLF%M%CRLF%L,2"},
        {"Label=Hello,5,6", "   Label=Hello,5,6"},
        {"Label=Hello,5,6,TRUE", "   Label=Hello,5,6,true"},
        {"Label=Hello,5,6,yes", "   Label=Hello,5,6"},
        {"CheckBox=ckOn,Turn on,1,2,3,TRUE", "   CheckBox=ckOn,Turn on,1,2,3,True"},
        {"CheckBox=ckOn,Turn on,1,2,3,false", "   CheckBox=ckOn,Turn on,1,2,3,False"},
        {"CheckBox=ckOn,Turn on,1,2,3,%STATE%", "   CheckBox=ckOn,Turn on,1,2,3,%STATE%"},
        {"CheckBox=ckOn,Turn on,1,2,3,", "   CheckBox=ckOn,Turn on,1,2,3,False"},
        {"Image=logo.bmp,1,2,3,4,imLogo,7", "   Image=logo.bmp,1,2,3,4,imLogo,7"},
        {"Image=logo.bmp,1,2,3,4", "   Image=logo.bmp,1,2,3,4,,0"},
        {"ProgressBar=pbDone,1,2,3,4,50", "   ProgressBar=pbDone,1,2,3,4,50"},
        {"Button =OK,1,2,3,4,5", ""},
        {"Slider=x,1,2,3,4", ""},
        {"Button", ""},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.Read);
        const std::vector<std::string> body = WrittenBody(Read(Block({"Dialog>D", c.Read, "EndDialog>D"})));
        // An empty Written means no body line at all. Without this choice the expected list would
        // hold one blank line and the dropped lines would fail to match.
        const std::vector<std::string> expected =
            *c.Written ? std::vector<std::string>{c.Written} : std::vector<std::string>{};
        EXPECT_EQ(body, expected);
    }
}

// A text set in code can hold real line breaks, which would split the one Memo line of a block. CR
// LF and a lone LF both become the mark, and the break at the very end leaves none.
TEST(DialogDesign, MemoLineBreaksAreWrittenAsMarks)
{
    TDialogDesign design;
    design.Name = "D";
    TDesignControl memo;
    memo.Kind = TDialogControlKind::Memo;
    memo.Name = "mmNotes";
    memo.Text = "one\r\ntwo\nthree\r\n";
    design.Controls.push_back(memo);
    EXPECT_EQ(WrittenBody(design), std::vector<std::string>{"   Memo=mmNotes,0,0,0,0,one%CRLF%two%CRLF%three"});
}

TEST(DialogDesign, HeaderValues)
{
    // Covers repeated keys, values that are no numbers and a key with a blank before its equals
    // sign.
    const TDialogDesign design = Read(Block({
        "Dialog>D",
        "Left=center",
        "Top=CENTER",
        "Top=70",
        "Width=abc",
        "Height= 120",
        "Max=",
        "Resize=%R%",
        "Caption =ignored",
        "EndDialog>D",
    }));
    // The word counts in capitals alone. "center" is taken for a number, fails to read as one and
    // leaves 0.
    EXPECT_FALSE(design.CenteredLeft);
    EXPECT_EQ(design.Left, 0);
    // A later number does not undo CENTER: Top=70 is stored beside the flag, and the writer below
    // gives the flag precedence.
    EXPECT_TRUE(design.CenteredTop);
    EXPECT_EQ(design.Top, 70);
    EXPECT_EQ(design.Width, 0);
    EXPECT_EQ(design.Height, 120);
    EXPECT_EQ(design.Caption, "");
    // The empty Max= writes nothing, while Resize keeps its text %R% unchanged, so a script
    // variable outlives the round trip.
    EXPECT_EQ(WriteDialogDesign(design, {}), Block({
                                                 "Dialog>D",
                                                 "   Caption=",
                                                 "   Width=0",
                                                 "   Height=120",
                                                 "   Top=CENTER",
                                                 "   Left=0",
                                                 "   Resize=%R%",
                                                 "EndDialog>D",
                                             }));
}

TEST(DialogDesign, ReadsOnlyAWholeBlock)
{
    // The first line must open the block and the last must close it under the same name, compared
    // with letter case and trailing blanks included. Nothing may follow the closing line. The
    // keywords take any letter case, lines may end in CR LF, LF or CR, and the last break may be
    // missing.
    const struct {
        std::string Text;
        bool Read;
    } cases[] = {
        {"Dialog>D", false},
        {"Dialog>D\r\n", false},
        {"", false},
        {"Caption=x\r\nEndDialog>D\r\n", false},
        {"Dialog>D\r\nCaption=x\r\nEndDialog>E\r\n", false},
        {"Dialog>D\r\nEndDialog>d", false},
        {"Dialog>D\r\nEndDialog>D ", false},
        {"Dialog>D\r\nEndDialog>D\r\nCaption=x", false},
        {"EndDialog>D\r\nEndDialog>D", false},
        {"Dialog>D\r\nEndDialog>D", true},
        {"  dialog>D\nCaption=x\nENDDIALOG>D\n", true},
        {"Dialog>D\rEndDialog>D\r", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TDialogDesignRead read = ReadDialogDesign(c.Text);
        EXPECT_EQ(read.Design.has_value(), c.Read);
        // Error is filled exactly when there is no design, so a caller may test either one.
        EXPECT_EQ(read.Error.empty(), c.Read);
    }
}

TEST(DialogDesign, SystemNamesSkipNamesInUse)
{
    // The first edit blocks zivButton1 although its letter case differs. The second does not block
    // zivButton3, because names are compared as text and "03" is not "3". So button A skips 1 and
    // gets 2, and B gets 3.
    const TDialogDesign design = Read(Block({
        "Dialog>D",
        "Edit=ZIVBUTTON1,1,2,3,x",
        "Edit=zivButton03,1,2,3,x",
        "Button=A,1,2,3,4,1",
        "Button=B,1,2,3,4,2",
        "Label=L,1,2",
        "TabBook=Pages,1,2,3,4,1",
        "TabBook=Pages,1,2,3,4,0",
        "EndDialog>D",
    }));
    ASSERT_EQ(design.Controls.size(), 7u);
    EXPECT_EQ(design.Controls[2].Name, "zivButton2");
    EXPECT_EQ(design.Controls[3].Name, "zivButton3");
    EXPECT_EQ(design.Controls[4].Name, "zivLabel1");
    // The first field of a TabBook line is not used as its name: both lines say Pages, yet the
    // books are numbered 1 and 2. The last field, 1 or 0, sets FillsForm.
    EXPECT_EQ(design.Controls[5].Name, "zivTabBook1");
    EXPECT_TRUE(design.Controls[5].FillsForm);
    EXPECT_EQ(design.Controls[6].Name, "zivTabBook2");
    EXPECT_FALSE(design.Controls[6].FillsForm);
}

TEST(DialogDesign, TabBooksAndPagesTakeTheirControls)
{
    // Tab books do not nest: a new one goes on the form and closes the one before it. Controls
    // still go to the page opened last until the next TabPage line, which is why StillOnTwo
    // belongs to the first book. The numbers beside the lines are indexes into Controls.
    const TDialogDesign design = Read(Block({
        "Dialog>D",
        "TabPage=Stray",              // no tab book yet: ignored
        "Button=OnForm,1,2,3,4,1",    // 0
        "TabBook=x,1,2,3,4,0",        // 1
        "Button=BeforePage,1,2,3,4,1",// 2: no page open yet: the form
        "TabPage=One",
        "Button=OnOne,1,2,3,4,1",     // 3
        "TabPage=Two",
        "Label=OnTwo,1,2",            // 4
        "TabBook=y,1,2,3,4,0",        // 5: opened while the first is open
        "Button=StillOnTwo,1,2,3,4,1",// 6
        "TabPage=Three",
        "Edit=OnThree,1,2,3,x",       // 7
        "  endtabbook  ",
        "Button=BackOnForm,1,2,3,4,1",// 8
        "EndTabBook",                 // no tab book open: nothing
        "TabBook=z,1,2,3,4,0",        // 9: left open
        "TabPage=Four",
        "TabPage=Five",
        "EndDialog>D",
    }));
    ASSERT_EQ(design.Controls.size(), 10u);
    const TDesignParent form{};
    // A parent is the index of its tab book in Controls and the page within that book, both from
    // 0: {1, 1} is page Two of the first book. A default parent is the form.
    const TDesignParent expected[] = {form, form, form, {1, 0}, {1, 1}, form, {1, 1}, {5, 0}, form, form};
    for (size_t index = 0; index < design.Controls.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(design.Controls[index].Parent, expected[index]);
    }
    EXPECT_EQ(design.Controls[1].Pages, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(design.Controls[1].ActivePage, 1) << "closed by the next tab book: its last page stays active";
    EXPECT_EQ(design.Controls[5].ActivePage, 0) << "EndTabBook shows the first page";
    EXPECT_EQ(design.Controls[9].ActivePage, 1) << "left open: the last page stays active";
    // Tab order counts the windowed controls of one parent: buttons, edits and tab books alike.
    EXPECT_EQ(design.Controls[2].TabOrder, 2);
    // The label OnTwo comes first on this page but takes no number, so the button starts at 0.
    EXPECT_EQ(design.Controls[6].TabOrder, 0);
    // On the form, controls 0, 1, 2 and 5 take the numbers 0 to 3 before this one.
    EXPECT_EQ(design.Controls[8].TabOrder, 4);
    EXPECT_EQ(design.Controls[4].TabOrder, -1);
}

// What a round trip must keep of a control: what it is, where it sits and its place in the tab order.
struct TPlace {
    std::string Caption;
    // Places clears this before it returns, having put the parent into Caption.
    TDesignParent Parent;
    int32_t TabOrder;
    bool operator==(const TPlace&) const = default;
};

// GoogleTest finds this function through the namespace of TPlace and uses it for failure output in
// place of a byte dump.
void PrintTo(const TPlace& place, std::ostream* out) { *out << place.Caption << " #" << place.TabOrder; }

// Describes a design without control indexes, since writing and reading again may reorder the
// controls. The captions must be distinct, and a tab book needs at least one page because its
// first page caption serves as its name.
std::vector<TPlace> Places(const TDialogDesign& design)
{
    std::vector<TPlace> places;
    for (const TDesignControl& control : design.Controls) {
        // Tab books and the pages of a parent are named by the book's first page caption.
        const bool systemNamed =
            control.Kind == TDialogControlKind::Button || control.Kind == TDialogControlKind::Label;
        TPlace place{systemNamed ? control.Caption : control.Name, control.Parent, control.TabOrder};
        if (control.Kind == TDialogControlKind::TabBook) place.Caption = "book " + control.Pages[0];
        // Adds the parent's book and page number: P2a on the second page of the book P1 becomes
        // "P2a@P1/1".
        if (!control.Parent.OnForm())
            place.Caption += "@" + design.Controls[static_cast<size_t>(control.Parent.TabBook)].Pages[0] + "/" +
                             std::to_string(control.Parent.Page);
        // The index differs between two equal designs when their controls stand in another order,
        // so it must not take part in the comparison.
        place.Parent = {};
        places.push_back(place);
    }
    // Both lists are compared element by element, so they need one common order.
    std::sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) { return a.Caption < b.Caption; });
    return places;
}

// Name and Caption get the same text, because a block keeps the caption of a button or label but
// the name of other kinds. Places finds the text whichever of the two came through.
TDesignControl Control(TDialogControlKind kind, std::string caption, TDesignParent parent, int32_t tabOrder)
{
    TDesignControl control;
    control.Kind = kind;
    // The copy must come before the move on the next line, which empties the parameter.
    control.Name = caption;
    control.Caption = std::move(caption);
    control.Parent = parent;
    control.TabOrder = tabOrder;
    return control;
}

TEST(DialogDesign, RoundTripKeepsParentsAndTabOrder)
{
    using K = TDialogControlKind;
    TDialogDesign design;
    design.Name = "D";
    TDesignControl book = Control(K::TabBook, "", {}, 1);
    book.Pages = {"P1", "P2"};
    // Listed out of tab order on purpose. The reader numbers controls by their position, so the
    // writer has to put out A, the book, Z, B and C in that order for 0 to 4 to come back.
    design.Controls = {
        Control(K::Button, "C", {}, 4),
        Control(K::Label, "L1", {}, -1),
        Control(K::Button, "B", {}, 3),
        book,                                   // index 3
        Control(K::Edit, "A", {}, 0),
        Control(K::CheckBox, "P1c", {3, 0}, 2),
        Control(K::Image, "P1img", {3, 0}, -1),
        Control(K::Memo, "P1a", {3, 0}, 0),
        Control(K::Button, "P1b", {3, 0}, 1),
        Control(K::ProgressBar, "Z", {}, 2),
        Control(K::ComboBox, "P2a", {3, 1}, 0),
        Control(K::Label, "Lost", {7, 0}, -1),  // its parent is no tab book: the form
    };
    const std::string written = WriteDialogDesign(design, {});
    const TDialogDesign reread = Read(written);

    TDialogDesign expected = design;
    // Index 7 is the memo P1a, which has no pages. The parent must be reset before Places looks up
    // the first page of that index.
    expected.Controls.back().Parent = {};
    EXPECT_EQ(Places(reread), Places(expected)) << written;
    EXPECT_EQ(WriteDialogDesign(reread, {}), written);
}

TEST(DialogDesign, UnnamedDialogIsNamedAfterTheEditorsBlocks)
{
    TDialogDesign design;
    design.Caption = "Mine";
    // The text "dialog>" occurs three times here, letter case aside: in the opening line, within
    // EndDialog> and in the show line. The next number is 4; an empty editor gives 1.
    const std::string editor = "Dialog>First\r\n  Caption=x\r\nEndDialog>First\r\nLet>A=1\r\nshow>dialog>x";
    EXPECT_EQ(NewDialogName(editor), "Dialog4");
    EXPECT_EQ(NewDialogName({}), "Dialog1");
    const std::string text = WriteDialogDesign(design, editor);
    // The caption Mine gives way to the new name as well. The text is cut before Width to leave
    // just the first two lines.
    EXPECT_EQ(text.substr(0, text.find("   Width")), "Dialog>Dialog4\r\n   Caption=Dialog4\r\n");
    EXPECT_TRUE(text.ends_with("\r\nEndDialog>Dialog4\r\n"));
}

} // namespace
