// Tests of the form text: every field of a control and a tab book's pages read back as written, texts with any byte, and damaged or hostile texts refused or left out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/form_text.h"
#include "tests/authoring/designer/designer_test_support.h"

namespace {

using K = TDialogControlKind;

// A control with every field away from its default.
TDesignControl EveryField(K kind, std::string name)
{
    // Each field set here differs from its default, so one lost in writing or reading fails the
    // comparison after the round trip. Parent, Pages, ActivePage and FillsForm stay at their
    // defaults; the round-trip test sets those where they apply.
    TDesignControl c;
    c.Kind = kind;
    c.Name = std::move(name);
    c.TabOrder = 3;
    c.Bounds = {-7, 8, 90, 100};
    c.Caption = "Say 'hi', then\r\ngo";
    // The %CRLF% here is plain text and must come back as those characters, not as a line break.
    c.Text = "one%CRLF%two, three";
    // The empty item in the middle checks that a list keeps its places; the others bring in a
    // quote and a tab.
    c.Items = {"red", "", "it's\tgreen"};
    c.Picture = "LOGO_DATA";
    c.Hint = "a tip, with a comma";
    c.Number = -12;
    c.MultiSelect = true;
    c.Transparent = true;
    c.Checked = true;
    c.CheckedText = "%STATE%";
    return c;
}

TEST(FormText, EveryFieldReadsBackAsWritten)
{
    TDesignControl book = EveryField(K::TabBook, "zivTabBook1");
    // The unnamed page must still count, or the third page and the active page 2 would move down
    // by one.
    book.Pages = {"First", "", "Third"};
    book.ActivePage = 2;
    book.FillsForm = true;
    TDesignControl onFirst = EveryField(K::Memo, "mm");
    // The first number is the book's index in the piece below, the second the page counted from 0.
    // So {1, 0} is the page "First" and {1, 2} is "Third".
    onFirst.Parent = {1, 0};
    TDesignControl onThird = EveryField(K::Label, "zivLabel1");
    onThird.Parent = {1, 2};
    TDesignControl plain;  // all defaults: only the bounds are written
    plain.Kind = K::ProgressBar;
    // The book must stay at index 1, because the parents of the two controls after it name that
    // position.
    const std::vector<TDesignControl> piece{EveryField(K::Button, "zivButton1"), book, onFirst, onThird, plain};

    const std::string written = WriteFormText(piece);
    const TFormTextRead read = ReadFormText(written);
    ASSERT_EQ(read.Error, "");
    // This stops the test before the loop indexes a shorter list.
    ASSERT_EQ(read.Controls.size(), piece.size()) << written;
    for (size_t index = 0; index < piece.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Fields(read.Controls[index]) == Fields(piece[index])) << WriteFormText({read.Controls[index]});
    }
    EXPECT_EQ(read.Skipped, 0u);
    EXPECT_EQ(WriteFormText({plain}), "object TProgressBar\r\n  Left = 0\r\n  Top = 0\r\n  Width = 0\r\n  Height = 0\r\nend\r\n");
}

TEST(FormText, TextsTakeAnyByte)
{
    // Printable bytes and those from 0x80 up stand between quotes, with a quote doubled. Control
    // bytes and 127 stand outside as # and their decimal value, so "a\r\nb" becomes 'a'#13#10'b'.
    // The text with a zero byte needs its length given, or it would end at that byte.
    const struct {
        std::string Text;
        std::string Written;
    } cases[] = {
        {"OK", "'OK'"},
        {"it's", "'it''s'"},
        {"'", "''''"},
        {"a\r\nb", "'a'#13#10'b'"},
        {"\t", "#9"},
        {std::string("\0x", 2), "#0'x'"},
        {"\x7f\xe9t\xe9", "#127'\xe9t\xe9'"},
        {"  padded  ", "'  padded  '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        TDesignControl label;
        label.Caption = c.Text;
        const std::string written = WriteFormText({label});
        // The indent and the line break are part of the search, so a longer value that merely
        // contains the expected one does not pass.
        EXPECT_NE(written.find("  Caption = " + c.Written + "\r\n"), std::string::npos) << written;
        const TFormTextRead read = ReadFormText(written);
        ASSERT_EQ(read.Controls.size(), 1u) << read.Error;
        EXPECT_EQ(read.Controls[0].Caption, c.Text);
    }
}

TEST(FormText, DamagedTextsAreRefused)
{
    // A control on a page is the third level: book, page, control. This text is balanced but opens
    // a fourth.
    const std::string tooDeep = "object TPageControl\nobject TTabSheet\nobject TBitBtn\nobject TBitBtn\nend\nend\nend\nend\n";
    std::string tooMany;
    // Counting from 0 with <= gives one object more than the limit. Each object is complete, so
    // the count is the only fault; the fields and items below exceed their limits in the same way.
    for (size_t object = 0; object <= kMaxFormTextObjects; ++object) tooMany += "object TLabel\nend\n";
    std::string tooManyFields = "object TLabel\n";
    for (size_t field = 0; field <= kMaxFormTextFields; ++field) tooManyFields += "Left=1\n";
    std::string tooManyItems = "object TListBox\nItems = (\n";
    for (size_t item = 0; item <= kMaxFormTextItems; ++item) tooManyItems += "'a'\n";
    // The numbers sit just past their ranges: #256 is one above a byte, 2147483648 one above the
    // largest signed 32-bit value. The field and item texts get their closing lines here, so that
    // they too are whole apart from their size.
    const std::string cases[] = {
        "",
        "just some words",
        "object TLabel\n  Left = 1\n",                    // no end
        "end\n",
        "  Left = 1\nobject TLabel\nend\n",               // a field outside an object
        "object\nend\n",
        "object T-Label\nend\n",
        "object TLabel\n  Caption = 'open\nend\n",        // an unclosed text
        "object TLabel\n  Caption = 'a' 'b'\nend\n",
        "object TLabel\n  Caption = #\nend\n",
        "object TLabel\n  Caption = #256\nend\n",
        "object TLabel\n  Left = 2147483648\nend\n",
        "object TLabel\n  Left = 12px\nend\n",
        "object TLabel\n  Left = 'x'\nend\n",             // a value of the wrong kind
        "object TLabel\n  Caption = 7\nend\n",
        "object TLabel\n  Checked = 1\nend\n",
        "object TListBox\n  Items = (\n    'a'\nend\n",    // a list without its end
        "object TListBox\n  Items = (\n    a\n  )\nend\n",
        "object TLabel\n  Left 1\nend\n",
        "object TLabel\n  = 1\nend\n",
        tooDeep,
        tooMany,
        tooManyFields + "end\n",
        tooManyItems + ")\nend\n",
        std::string(kMaxFormTextBytes + 1, ' '),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        const TFormTextRead read = ReadFormText(text);
        EXPECT_NE(read.Error, "");
        // A refusal is total: the text with a field before its first object goes on to a complete
        // label, and even that is not handed back.
        EXPECT_TRUE(read.Controls.empty());
    }
}

TEST(FormText, ObjectsOutOfPlaceAreLeftOut)
{
    // A refused object counts once together with what it holds: the button with an edit inside
    // gives 1, not 2. In the tab book, the edit outside a page and the book within a page make 2,
    // while the memo on the page stays.
    const struct {
        std::string Text;
        std::vector<std::string> Kept;
        size_t Skipped;
    } cases[] = {
        {"object TSpeedButton\nend\nobject TEdit\n Name = 'e'\nend\n", {"e"}, 1},
        {"object TTabSheet\n Caption = 'P'\nend\n", {}, 1},
        {"object TBitBtn\n Name = 'b'\n object TEdit\n end\nend\n", {}, 1},
        {"object TPageControl\n Name = 't'\n object TEdit\n end\n object TTabSheet\n  object TPageControl\n  end\n"
         "  object TMemo\n   Name = 'm'\n  end\n end\nend\n",
         {"t", "m"}, 2},
        // Names of no field are passed over; letter case of field names does not count.
        {"object TEdit\n Name = 'e'\n Colour = 'red'\n left = 5\nend\n", {"e"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TFormTextRead read = ReadFormText(c.Text);
        // Skipping alone is no error as long as one control remains; both sides are true or both
        // false.
        EXPECT_EQ(read.Error.empty(), !c.Kept.empty()) << "an error when nothing is left";
        std::vector<std::string> kept;
        for (const TDesignControl& control : read.Controls) kept.push_back(control.Name);
        EXPECT_EQ(kept, c.Kept);
        EXPECT_EQ(read.Skipped, c.Skipped);
    }
    // The table compares names only, so this checks that the lower-case field really set the
    // value.
    EXPECT_EQ(ReadFormText("object TEdit\n left = 5\nend\n").Controls[0].Bounds.Left, 5);
}

} // namespace
