// The open windows viewer's texts: node texts, handles and captions read back, the search that does not wrap.
#include "manager/main_window/window_list_text.h"

#include <gtest/gtest.h>

TEST(WindowNodeText, FormsHandleClassAndQuotedCaption)
{
    const std::string text = WindowNodeText(1234, "Notepad", "Untitled - Notepad");
    EXPECT_EQ(text, "1234 - Notepad \"Untitled - Notepad\"");
    // The handle is read back from the node's text itself, so the form above and the reader must
    // change together.
    EXPECT_EQ(StrToHandle(text), 1234u);
    EXPECT_EQ(NodeCaption(text), "Untitled - Notepad");
    EXPECT_EQ(NodeCaption(WindowNodeText(7, "Static", "")), "");
}

TEST(WindowNodeText, HandleReadBack)
{
    struct Case {
        const char* text;
        uint64_t handle;
    };
    // The number must be followed directly by the separator: "12x" gives 0 and not 12. A class
    // that holds " - " itself does not disturb the handle in front. 0 stands for no handle.
    for (const Case& c : {Case{"65552 - #32769 \"\"", 65552}, Case{"12 - A - B \"x\"", 12}, Case{"abc - X \"\"", 0},
                          Case{"", 0}, Case{" - X \"\"", 0}, Case{"12x - X", 0}})
        EXPECT_EQ(StrToHandle(c.text), c.handle) << c.text;
}

TEST(WindowNodeText, CaptionWithoutAQuoteIsEmpty) { EXPECT_EQ(NodeCaption("12 - X"), ""); }

TEST(FindNextNode, StartsAfterTheSelectionAndDoesNotWrap)
{
    const std::vector<std::string> nodes = {"1 - Desk \"\"", "2 - Notepad \"Untitled\"", "3 - Edit \"\"",
                                            "4 - notepad \"Other\""};
    // Without a selection the search starts at the first node. With one it starts at the node
    // after it: from 1 it passes over the selected match and finds 3.
    EXPECT_EQ(FindNextNode(nodes, std::nullopt, "NOTEPAD"), 1u);
    EXPECT_EQ(FindNextNode(nodes, 1, "notepad"), 3u);
    EXPECT_EQ(FindNextNode(nodes, 3, "notepad"), std::nullopt);
    // "Untitled" stands at 1, before the start, so a search that wrapped round would find it.
    EXPECT_EQ(FindNextNode(nodes, 2, "untitled"), std::nullopt);
}
