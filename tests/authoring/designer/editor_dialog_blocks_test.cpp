// Tests of the editor's dialog blocks: the block at the caret, its clipboard text, the popup items, the clipboard's block of a dialog, and what Update From ClipBoard replaces.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/editor_dialog_blocks.h"
#include "tests/authoring/designer/designer_test_support.h"

namespace {

// The tests use the indexes in the trailing comments as caret lines and as expected block bounds,
// so inserting or removing a line here shifts the numbers in every test that reads this script.
// The mixed case of the keywords, the indents and the blank after "Second" are deliberate input:
// the block is still expected to be found, under the name "Second" without the blank.
const std::vector<std::string> kScript{
    "Let>A=1",               // 0
    "  dialog>Dialog1",      // 1
    "     Caption=One",      // 2
    "EndDialog>Dialog1",     // 3
    "Let>B=2",               // 4
    "Dialog>Second ",        // 5
    "   Caption=Two",        // 6
    "EndDialog>Other",       // 7: another dialog's name ends nothing here
    "enddialog>Second",      // 8
    "Message>done",          // 9
    "Dialog>NoEnd",          // 10
    "  Caption=x",           // 11
    "Dialog>Last",           // 12
    "  Caption=y",           // 13
};

// Lines count from 0 and Last is inclusive. An empty Name means that no block is expected at
// Caret; the other fields then keep their defaults and are not compared.
struct TBlockCase {
    size_t Caret;
    std::optional<std::string> Name;
    size_t First = 0;
    size_t Last = 0;
    bool HasEnd = false;
};

TEST(EditorDialogBlocks, TheBlockAtTheCaret)
{
    const TBlockCase cases[] = {
        {0, std::nullopt},
        {1, "Dialog1", 1, 3, true},  // on the Dialog> line
        {2, "Dialog1", 1, 3, true},
        {3, "Dialog1", 1, 3, true},  // on the EndDialog> line
        {4, std::nullopt},           // between two blocks
        {7, "Second", 5, 8, true},
        {9, std::nullopt},
        {10, "NoEnd", 10, 11, false},  // without an end: up to the next block
        {11, "NoEnd", 10, 11, false},
        {13, "Last", 12, 13, false},  // or to the end of the text
        {99, std::nullopt},
    };
    const std::string text = BlockText(kScript);
    for (const TBlockCase& c : cases) {
        SCOPED_TRACE(c.Caret);
        const std::optional<TEditorDialogBlock> block = DialogBlockAt(text, c.Caret);
        // Must stay fatal and come before the dereference of c.Name: once both sides agree, a
        // block that was found guarantees an expected name.
        ASSERT_EQ(block.has_value(), c.Name.has_value());
        if (!block) continue;
        EXPECT_EQ(block->Name, *c.Name);
        EXPECT_EQ((std::tie(block->FirstLine, block->LastLine, block->HasEnd)), (std::tie(c.First, c.Last, c.HasEnd)));
    }
    EXPECT_FALSE(DialogBlockAt("", 0));
    EXPECT_FALSE(DialogBlockFrom(text, 2)) << "no Dialog> line there";
}

TEST(EditorDialogBlocks, TheBlockGoesToTheClipboardWithCrLf)
{
    // Joined with bare LF, so the CRLF expected below can't simply be copied from the text.
    std::string text;
    for (const std::string& line : kScript) text += line + "\n";
    const TEditorDialogBlock block = *DialogBlockAt(text, 2);
    EXPECT_EQ(DialogBlockClipboardText(text, block), "  dialog>Dialog1\r\n     Caption=One\r\nEndDialog>Dialog1\r\n");
    const std::string unended = text.substr(0, text.size() - 1);
    EXPECT_EQ(DialogBlockClipboardText(unended, *DialogBlockAt(unended, 13)), "Dialog>Last\r\n  Caption=y\r\n");
    EXPECT_EQ(EditDialogItemText(block.Name), "Edit Dialog1");
    EXPECT_EQ(UpdateDialogItemText(block.Name), "Update Dialog1 From ClipBoard");
}

TEST(EditorDialogBlocks, TheClipboardHoldsTheBlockOfOneDialog)
{
    // Names match whole and without regard to case: DIALOG1 fits Dialog1, Dialog10 doesn't. LF
    // breaks, a missing last break and trailing blank lines are accepted, but the EndDialog> line
    // must be there and carry the same name.
    const struct {
        std::string Clipboard;
        const char* Name;
        bool Holds;
    } cases[] = {
        {"Dialog>Dialog1\r\n   Caption=x\r\nEndDialog>Dialog1\r\n", "Dialog1", true},
        {"Dialog>Dialog1\r\nEndDialog>Dialog1\r\n", "DIALOG1", true},
        {"  Dialog>Dialog1 \nEndDialog>Dialog1", "Dialog1", true},
        {"Dialog>Dialog1\r\nEndDialog>Dialog1\r\n\r\n  \r\n", "Dialog1", true},
        {"Dialog>Dialog10\r\nEndDialog>Dialog10\r\n", "Dialog1", false},
        {"Dialog>Other\r\nEndDialog>Other\r\n", "Dialog1", false},
        {"Dialog>Dialog1\r\nEndDialog>Other\r\n", "Dialog1", false},
        {"Dialog>Dialog1\r\n   Caption=x\r\n", "Dialog1", false},
        {"Dialog>Dialog1", "Dialog1", false},
        {"", "Dialog1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Clipboard);
        EXPECT_EQ(ClipboardHoldsDialog(c.Clipboard, c.Name), c.Holds);
    }
}

// Start and End are offsets into the text the update was computed from, with End exclusive, so
// pass that same text here.
std::string Applied(const std::string& text, const TDialogUpdate& update)
{
    return text.substr(0, update.Start) + update.Text + text.substr(update.End);
}

TEST(EditorDialogBlocks, UpdateReplacesTheBlockThroughItsEnd)
{
    const std::string text = BlockText(kScript);
    // Has no line break at its end; were none added, EndDialog>Dialog1 would run into Let>B=2.
    const std::string designed = "Dialog>Dialog1\r\n   Caption=New\r\nEndDialog>Dialog1";
    const TDialogUpdate update = DialogBlockUpdate(text, 1, designed);
    ASSERT_EQ(update.Outcome, TDialogUpdateOutcome::Replace);
    std::vector<std::string> expected = kScript;
    expected.erase(expected.begin() + 1, expected.begin() + 4);
    expected.insert(expected.begin() + 1, {"Dialog>Dialog1", "   Caption=New", "EndDialog>Dialog1"});
    EXPECT_EQ(Applied(text, update), BlockText(expected)) << "the clipboard's block gets its line break";

    EXPECT_EQ(DialogBlockUpdate(text, 1, "Dialog>Second\r\nEndDialog>Second\r\n").Outcome,
              TDialogUpdateOutcome::NotOnClipboard);
    EXPECT_EQ(DialogBlockUpdate(text, 2, designed).Outcome, TDialogUpdateOutcome::NoBlock);
}

TEST(EditorDialogBlocks, UpdateOfABlockWithoutEndAsksFirst)
{
    const std::string text = BlockText(kScript);
    const std::string designed = "Dialog>NoEnd\r\n   Caption=New\r\nEndDialog>NoEnd\r\n";
    const TDialogUpdate asked = DialogBlockUpdate(text, 10, designed);
    ASSERT_EQ(asked.Outcome, TDialogUpdateOutcome::NoEnd);
    // The question counts lines from 1, so the block at indexes 10 to 11 reads as 11 to 12.
    EXPECT_EQ(asked.Question,
              "The dialog block NoEnd has no line EndDialog>NoEnd. Replace lines 11 to 12 with the dialog on the clipboard?");

    // The same call with the last argument true stands for the user's consent and yields the
    // replacement instead of the question.
    const TDialogUpdate agreed = DialogBlockUpdate(text, 10, designed, true);
    ASSERT_EQ(agreed.Outcome, TDialogUpdateOutcome::Replace);
    // Keeps indexes 0 to 9; the two lines of NoEnd give way to three, and the block Last follows
    // unchanged.
    std::vector<std::string> expected(kScript.begin(), kScript.begin() + 10);
    expected.insert(expected.end(), {"Dialog>NoEnd", "   Caption=New", "EndDialog>NoEnd", "Dialog>Last", "  Caption=y"});
    EXPECT_EQ(Applied(text, agreed), BlockText(expected)) << "the next block and what follows stay";
}

} // namespace
