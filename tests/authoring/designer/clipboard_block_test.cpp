// Tests of the first look Load from Clipboard takes: what counts as a dialog block, and the message for what does not.
#include <string>

#include <gtest/gtest.h>

#include "authoring/designer/clipboard_block.h"

namespace {

using O = TClipboardBlockOutcome;

TEST(ClipboardBlock, TellsABlockFromWhatIsNot)
{
    const struct {
        const char* Text;
        O Outcome;
        const char* Name;
        const char* Message;
    } cases[] = {
        {"", O::TooShort, "", ""},
        {"Dialog>One\r\n", O::TooShort, "", ""},
        {"Dialog>One\r\nEndDialog>One\r\n", O::Block, "One", ""},
        {"  \tdialog>One\nCaption=x\rENDDIALOG>One", O::Block, "One", ""},
        {"Caption=x\r\nEndDialog>One\r\n", O::NoDialog, "", "No dialog data in clipboard"},
        {"DialogX>One\r\nEndDialog>One\r\n", O::NoDialog, "", "No dialog data in clipboard"},
        {"Dialog>One\r\nEndDialog>Two\r\n", O::NoEnd, "One", "Clipboard does not end with EndDialog>One"},
        // The name after the end mark must be the same exactly, and the end line is the last one.
        {"Dialog>One\r\nEndDialog>one\r\n", O::NoEnd, "One", "Clipboard does not end with EndDialog>One"},
        {"Dialog>One\r\nEndDialog>One\r\n\r\n", O::NoEnd, "One", "Clipboard does not end with EndDialog>One"},
        // An indented block, as the editor copies one from a script.
        {"   Dialog>One\r\n     Caption=x\r\n   EndDialog>One\r\n", O::Block, "One", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TClipboardBlockCheck check = CheckClipboardBlock(c.Text);
        EXPECT_EQ(check.Outcome, c.Outcome);
        EXPECT_EQ(check.Name, c.Name);
        EXPECT_EQ(check.Message, c.Message);
    }
}

}  // namespace
