// Tests of TScriptMemo on a real Scintilla window: lines under every kind of break, line edits, caret places, block indent, undo, the modified mark and the change notice, keys, dropped files, auto indent, and the colouring that reaches the styler with the state carried from line to line.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/script_memo.h"

namespace {

constexpr int kMemoId = 100;
constexpr RECT kMemoBounds{10, 10, 600, 400};

// A form that hands the memo its notifications, as the dialogs that hold it do.
class ScriptMemoTest : public ::testing::Test {
protected:
    // The memo is created as a child of the form, so `form_` must be built first; the order of the
    // members below ensures that.
    ScriptMemoTest() : form_(application_), memo_(form_.Handle(), kMemoId, kMemoBounds)
    {
        // Scintilla sends its notifications to the parent window. They are passed back to the
        // control by its id, which is how the memo hears of changes to its own text.
        form_.OnNotify = [](const NMHDR& header, LRESULT& result) {
            return ReflectToControl(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header), result);
        };
        memo_.SetVisible(true);
        memo_.OnChange = [this] { ++changes_; };
    }

    void Type(const std::string& text)
    {
        // The cast keeps bytes above 0x7F, such as E9, from being sign-extended into a huge key
        // code. The messages are sent, not posted, so each character is handled before the next.
        for (const char c : text) ::SendMessageA(memo_.Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    // Sent messages do not pass through TranslateMessage, so no WM_CHAR follows: the key press
    // alone has to make the new line.
    void PressEnter()
    {
        ::SendMessageA(memo_.Handle(), WM_KEYDOWN, VK_RETURN, 0);
        ::SendMessageA(memo_.Handle(), WM_KEYUP, VK_RETURN, 0);
    }

    TApplication application_{"Kolvex"};
    TControlTestForm form_;
    TScriptMemo memo_;
    // Change notices received so far. GoogleTest builds a new fixture for each test, so the count
    // starts at zero.
    int changes_ = 0;
};

// ---- Lines.

struct TLinesCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters
    // and digits. The same holds for the other case tables.
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;
};

class ScriptMemoLines : public ScriptMemoTest, public ::testing::WithParamInterface<TLinesCase> {};

TEST_P(ScriptMemoLines, BreaksOfEveryKindSeparateLines)
{
    const TLinesCase& c = GetParam();
    memo_.SetText(c.Text);
    EXPECT_EQ(memo_.Lines(), c.Lines);
    EXPECT_EQ(memo_.LineCount(), static_cast<int32_t>(c.Lines.size()));
    // The bytes come back as they were given, breaks included.
    EXPECT_EQ(memo_.Text(), c.Text);
}

// CR LF counts as one break, so "a\r\nb\nc\rd" has four lines. A break at the end opens one more,
// empty line, and an empty text still has one line.
INSTANTIATE_TEST_SUITE_P(
    Breaks, ScriptMemoLines,
    ::testing::Values(TLinesCase{"Empty", "", {""}},
                      TLinesCase{"CrLf", "Let>a=1\r\nLet>b=2", {"Let>a=1", "Let>b=2"}},
                      TLinesCase{"Lf", "one\ntwo\nthree", {"one", "two", "three"}},
                      TLinesCase{"Cr", "one\rtwo", {"one", "two"}},
                      TLinesCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                      TLinesCase{"TrailingBreak", "a\r\n", {"a", ""}},
                      TLinesCase{"BlankLines", "\r\n\r\nx", {"", "", "x"}},
                      TLinesCase{"AnsiBytes", "Message>caf\xE9 \xFC", {"Message>caf\xE9 \xFC"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScriptMemoTest, SetLinesJoinsWithCrLfAndLineReadsOne)
{
    // Breaks go between the lines only; none follows the last.
    memo_.SetLines({"Label>start", "Goto>start"});
    EXPECT_EQ(memo_.Text(), "Label>start\r\nGoto>start");
    EXPECT_EQ(memo_.Line(1), "Goto>start");
    // An index past the end or below zero reads as an empty line.
    EXPECT_EQ(memo_.Line(2), "");
    EXPECT_EQ(memo_.Line(-1), "");
}

// ---- Line edits.

enum class TLineEdit { Replace, Insert, Delete };

struct TLineEditCase {
    const char* Name;
    std::string Text;
    TLineEdit Edit;
    // For Insert, the line the new one goes in front of; an index equal to the line count appends.
    int32_t Index;
    // Not used by Delete.
    std::string NewText;
    std::string Expected;
};

class ScriptMemoLineEdits : public ScriptMemoTest, public ::testing::WithParamInterface<TLineEditCase> {};

TEST_P(ScriptMemoLineEdits, ChangeOneLineAndUndoAsOneStep)
{
    const TLineEditCase& c = GetParam();
    memo_.SetText(c.Text);
    switch (c.Edit) {
    case TLineEdit::Replace: memo_.ReplaceLine(c.Index, c.NewText); break;
    case TLineEdit::Insert: memo_.InsertLine(c.Index, c.NewText); break;
    case TLineEdit::Delete: memo_.DeleteLine(c.Index); break;
    }
    EXPECT_EQ(memo_.Text(), c.Expected);
    // A case whose text stays the same stands for an index out of range: it must send no notice
    // and leave the memo unmodified.
    const bool changed = c.Expected != c.Text;
    EXPECT_EQ(changes_, changed ? 1 : 0);
    EXPECT_EQ(memo_.Modified(), changed);
    if (!changed) return;
    ASSERT_TRUE(memo_.CanUndo());
    memo_.Undo();
    EXPECT_EQ(memo_.Text(), c.Text);
    // SetText left nothing to undo, so if one Undo empties the history, the edit was a single
    // step.
    EXPECT_FALSE(memo_.CanUndo());
}

// Deleting the last line also takes the break before it, so "a\r\nb\r\nc" becomes "a\r\nb" with no
// empty line left over. Inserting at 2 into "a\r\nb" puts the new break in front of "x" for the
// same reason. An empty text has one empty line, so inserting at 0 puts "x" and a break before it.
INSTANTIATE_TEST_SUITE_P(
    Edits, ScriptMemoLineEdits,
    ::testing::Values(
        TLineEditCase{"ReplaceMiddle", "a\r\nb\r\nc", TLineEdit::Replace, 1, "Wait>1", "a\r\nWait>1\r\nc"},
        TLineEditCase{"ReplaceKeepsLfBreak", "a\nb\nc", TLineEdit::Replace, 1, "x", "a\nx\nc"},
        TLineEditCase{"ReplaceLastWithEmpty", "a\r\nb", TLineEdit::Replace, 1, "", "a\r\n"},
        TLineEditCase{"ReplaceOutside", "a\r\nb", TLineEdit::Replace, 2, "x", "a\r\nb"},
        TLineEditCase{"InsertFirst", "a\r\nb", TLineEdit::Insert, 0, "x", "x\r\na\r\nb"},
        TLineEditCase{"InsertMiddle", "a\r\nb", TLineEdit::Insert, 1, "x", "a\r\nx\r\nb"},
        TLineEditCase{"InsertAfterLast", "a\r\nb", TLineEdit::Insert, 2, "x", "a\r\nb\r\nx"},
        TLineEditCase{"InsertIntoEmpty", "", TLineEdit::Insert, 0, "x", "x\r\n"},
        TLineEditCase{"InsertOutside", "a", TLineEdit::Insert, 3, "x", "a"},
        TLineEditCase{"DeleteFirst", "a\r\nb\r\nc", TLineEdit::Delete, 0, "", "b\r\nc"},
        TLineEditCase{"DeleteMiddle", "a\r\nb\r\nc", TLineEdit::Delete, 1, "", "a\r\nc"},
        TLineEditCase{"DeleteLastTakesBreakBefore", "a\r\nb\r\nc", TLineEdit::Delete, 2, "", "a\r\nb"},
        TLineEditCase{"DeleteOnlyLine", "abc", TLineEdit::Delete, 0, "", ""},
        TLineEditCase{"DeleteOutside", "a", TLineEdit::Delete, 1, "", "a"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Caret places.

struct TCaretCase {
    const char* Name;
    // Line first, then column, both counted from zero.
    TMemoPlace Place;  // asked for
    int32_t Index;     // where it lands, as a byte index
    TMemoPlace Landed;
};

class ScriptMemoCaret : public ScriptMemoTest, public ::testing::WithParamInterface<TCaretCase> {};

// "ab" CR LF "cd" LF "e": line starts at 0, 4 and 7.
TEST_P(ScriptMemoCaret, PlaceAndIndexAgree)
{
    const TCaretCase& c = GetParam();
    memo_.SetText("ab\r\ncd\ne");
    memo_.SetCaret(c.Place);
    EXPECT_EQ(memo_.CaretIndex(), c.Index);
    EXPECT_EQ(memo_.Caret(), c.Landed);
    // Takes the caret away from where SetCaret left it, so that the index call has to place it.
    memo_.SetCaret({});
    memo_.SetCaretIndex(c.Index);
    EXPECT_EQ(memo_.Caret(), c.Landed);
}

INSTANTIATE_TEST_SUITE_P(Places, ScriptMemoCaret,
                         ::testing::Values(TCaretCase{"Start", {0, 0}, 0, {0, 0}},
                                           TCaretCase{"FirstLineEnd", {0, 2}, 2, {0, 2}},
                                           TCaretCase{"AfterCrLf", {1, 0}, 4, {1, 0}},
                                           TCaretCase{"AfterLf", {2, 1}, 8, {2, 1}},
                                           TCaretCase{"ColumnPastEndStaysOnLine", {0, 9}, 2, {0, 2}},
                                           TCaretCase{"LinePastLastGoesToLast", {7, 0}, 7, {2, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScriptMemoTest, SelectionReadsAndReplaces)
{
    memo_.SetText("Send>hello\r\nWait>1");
    // Takes a start and a length, not an end: bytes 5 to 9 are "hello".
    memo_.Select(5, 5);
    EXPECT_EQ(memo_.SelectionStart(), 5);
    EXPECT_EQ(memo_.SelectionLength(), 5);
    EXPECT_EQ(memo_.SelectedText(), "hello");
    memo_.ReplaceSelection("world!");
    EXPECT_EQ(memo_.Line(0), "Send>world!");
    // The caret ends up behind the new text: 5 + 6 = 11.
    EXPECT_EQ(memo_.CaretIndex(), 11);
    EXPECT_EQ(memo_.SelectionLength(), 0);
    // Removing the old text and inserting the new counts as one change.
    EXPECT_EQ(changes_, 1);
    memo_.SelectAll();
    EXPECT_EQ(memo_.SelectedText(), memo_.Text());
}

TEST_F(ScriptMemoTest, CutCopyAndPasteCarryAnsiTextThroughTheClipboard)
{
    memo_.SetText("Message>caf\xE9\r\nExit");
    // Fourteen bytes are the 12 of the first line and its CR LF, so the cut leaves "Exit" with no
    // empty line before it.
    memo_.Select(0, 14);
    memo_.Cut();
    EXPECT_EQ(memo_.Text(), "Exit");
    memo_.SetCaretIndex(4);
    memo_.Paste();
    EXPECT_EQ(memo_.Text(), "ExitMessage>caf\xE9\r\n");
    // One notice for the cut and one for the paste; the copy below adds none.
    EXPECT_EQ(changes_, 2);
    memo_.Select(0, 4);
    memo_.Copy();
    EXPECT_EQ(changes_, 2);
    memo_.SetCaretIndex(static_cast<int32_t>(memo_.Text().size()));
    memo_.Paste();
    EXPECT_EQ(memo_.Line(1), "Exit");
}

TEST_F(ScriptMemoTest, CaretMovesAreToldOnceTheMemoIsRedrawn)
{
    memo_.SetText("Wait>1\r\nExit");
    int moves = 0;
    memo_.OnCaretMove = [&moves] { ++moves; };
    // Scintilla reports caret movement when it updates its window, so the test forces a repaint
    // before looking at the counter.
    memo_.SetCaret({1, 2});
    ::RedrawWindow(memo_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GE(moves, 1);
    moves = 0;
    ::RedrawWindow(memo_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // A repaint without a move in between must tell nothing.
    EXPECT_EQ(moves, 0);
}

// ---- Block indent.

struct TIndentCase {
    const char* Name;
    std::string Text;
    // Start and Length count bytes of the text before the step, breaks included.
    int32_t Start;
    int32_t Length;
    bool Indent;
    std::string Expected;
    std::string Selected;  // after the step
};

class ScriptMemoIndent : public ScriptMemoTest, public ::testing::WithParamInterface<TIndentCase> {};

TEST_P(ScriptMemoIndent, WorksOnTheSelectedLinesAsOneStep)
{
    const TIndentCase& c = GetParam();
    memo_.SetText(c.Text);
    memo_.Select(c.Start, c.Length);
    if (c.Indent) memo_.IndentSelection();
    else memo_.UnindentSelection();
    EXPECT_EQ(memo_.Text(), c.Expected);
    EXPECT_EQ(memo_.SelectedText(), c.Selected);
    // Where there is no indent to take away, no notice may come.
    EXPECT_EQ(changes_, c.Expected != c.Text ? 1 : 0);
    // Also run when nothing changed; the history is empty then, and Undo must leave the text
    // alone.
    memo_.Undo();
    EXPECT_EQ(memo_.Text(), c.Text);
}

// A selection that ends at the very start of a line leaves that line out: 0 to 8 indents two
// lines, not "c3". A selection that begins at a line start grows to include the new tab, while one
// that begins inside a line keeps its first character. Unindenting takes one tab or up to four
// spaces from each line: six spaces become two, two become none, and a line without indent stays
// as it is.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ScriptMemoIndent,
    ::testing::Values(
        // "a1" CR LF "b2" CR LF "c3": line starts at 0, 4 and 8.
        TIndentCase{"TwoWholeLines", "a1\r\nb2\r\nc3", 0, 8, true, "\ta1\r\n\tb2\r\nc3", "\ta1\r\n\tb2\r\n"},
        TIndentCase{"PartOfTwoLines", "a1\r\nb2\r\nc3", 1, 4, true, "\ta1\r\n\tb2\r\nc3", "1\r\n\tb"},
        TIndentCase{"WithinOneLine", "a1\r\nb2", 0, 1, true, "\ta1\r\nb2", "\ta"},
        TIndentCase{"CaretOnly", "a1\r\nb2", 5, 0, true, "a1\r\n\tb2", ""},
        TIndentCase{"UnindentTab", "\ta1\r\n\tb2", 0, 9, false, "a1\r\nb2", "a1\r\nb2"},
        TIndentCase{"UnindentSpacesUpToATab", "      a1\r\n  b2", 0, 14, false, "  a1\r\nb2", "  a1\r\nb2"},
        TIndentCase{"UnindentOneTabOfTwo", "\t\ta1", 0, 4, false, "\ta1", "\ta1"},
        TIndentCase{"UnindentMixedLines", "\ta1\r\nb2\r\n c3", 0, 12, false, "a1\r\nb2\r\nc3", "a1\r\nb2\r\nc3"},
        TIndentCase{"UnindentNothingToTake", "a1", 0, 2, false, "a1", "a1"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Modified mark and the change notice.

// A file of the test's own in the temporary folder, removed at the end.
class TTempFile {
public:
    // GetTempFileNameA, given zero as its number, picks a free name and creates the file, which is
    // then reopened and filled. The bytes are written as given, with no conversion of breaks.
    explicit TTempFile(const std::string& bytes)
    {
        char folder[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, folder);
        char name[MAX_PATH] = {};
        ::GetTempFileNameA(folder, "kvm", 0, name);
        path_ = name;
        // Opened without sharing, so the handle has to be closed before the memo can read the
        // file.
        HANDLE file = ::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    ~TTempFile() { ::DeleteFileA(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

TEST_F(ScriptMemoTest, SetTextTellsNoOneAndClearsUndoAndModified)
{
    // Gives the memo a change, an undo step and the modified mark, so there is something to clear.
    Type("x");
    ASSERT_EQ(changes_, 1);
    ASSERT_TRUE(memo_.Modified());
    memo_.SetText("Wait>1");
    memo_.SetLines({"a", "b"});
    const std::string bytes = "Message>caf\xE9\r\nLabel>end\n";
    const TTempFile file(bytes);
    ASSERT_TRUE(memo_.LoadFromFile(file.Path()));
    EXPECT_EQ(memo_.Text(), bytes);
    // Still the one notice from typing, after three ways of setting the text.
    EXPECT_EQ(changes_, 1);
    EXPECT_FALSE(memo_.Modified());
    EXPECT_FALSE(memo_.CanUndo());
    // No notice is left to come later either.
    PumpFor(application_, std::chrono::milliseconds(50));
    EXPECT_EQ(changes_, 1);
}

// The window's text as other code of the process sets and reads it, in either width.
TEST_F(ScriptMemoTest, WindowTextCallsOfEitherWidthSetAndReadTheWholeText)
{
    const std::string text = "Message>caf\xE9\r\nWait>1";
    // The same text as `text` only under a code page such as 1252, where byte E9 is U+00E9.
    const std::wstring wide = L"Message>caf\u00E9\r\nWait>1";
    const struct {
        const char* Name;
        std::function<void(HWND)> Set;
    } cases[] = {
        {"SetWindowTextA", [&](HWND memo) { ::SetWindowTextA(memo, text.c_str()); }},
        {"WM_SETTEXT A", [&](HWND memo) { ::SendMessageA(memo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }},
        {"SetWindowTextW", [&](HWND memo) { ::SetWindowTextW(memo, wide.c_str()); }},
    };
    for (const auto& c : cases) {
        // Clears what the case before left, so that its text cannot make this one pass.
        memo_.SetText("");
        c.Set(memo_.Handle());
        EXPECT_EQ(memo_.Text(), text) << c.Name;
        char read[64] = {};
        ::GetWindowTextA(memo_.Handle(), read, sizeof(read));
        EXPECT_EQ(std::string(read), text) << c.Name;
        wchar_t readWide[64] = {};
        ::GetWindowTextW(memo_.Handle(), readWide, 64);
        EXPECT_EQ(std::wstring(readWide), wide) << c.Name;
    }
}

TEST_F(ScriptMemoTest, TypedTextNotifiesOncePerKeyAndStaysModifiedAfterUndo)
{
    memo_.SetText("Wait>");
    memo_.SetCaretIndex(5);
    Type("12");
    // Two keys give two notices, but the single Undo below takes both characters back and adds a
    // third notice.
    EXPECT_EQ(memo_.Text(), "Wait>12");
    EXPECT_EQ(changes_, 2);
    EXPECT_TRUE(memo_.Modified());
    memo_.Undo();
    EXPECT_EQ(memo_.Text(), "Wait>");
    EXPECT_EQ(changes_, 3);
    // Undo back to the text as it was set does not clear the mark; here only SetModified(false)
    // does.
    EXPECT_TRUE(memo_.Modified());
    memo_.SetModified(false);
    EXPECT_FALSE(memo_.Modified());
}

TEST_F(ScriptMemoTest, UpdateGathersChangesIntoOneNoticeAndOneUndoStep)
{
    memo_.SetText("a\r\nb\r\nc");
    memo_.BeginUpdate();
    // Each index refers to the text as the edits before it left it: a, b, c becomes x, b, c, then
    // x, c, then first, x, c.
    memo_.ReplaceLine(0, "x");
    memo_.DeleteLine(1);
    memo_.InsertLine(0, "first");
    // Nothing is told while the update is open; EndUpdate sends the one notice.
    EXPECT_EQ(changes_, 0);
    memo_.EndUpdate();
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(memo_.Text(), "first\r\nx\r\nc");
    memo_.Undo();
    EXPECT_EQ(memo_.Text(), "a\r\nb\r\nc");
}

TEST_F(ScriptMemoTest, LoadFromFileOfAMissingFileKeepsTheText)
{
    memo_.SetText("keep");
    // A failed load returns false before the old text is touched.
    EXPECT_FALSE(memo_.LoadFromFile("Z:\\no such folder\\none.scp"));
    EXPECT_EQ(memo_.Text(), "keep");
}

// ---- Keys.

TEST_F(ScriptMemoTest, OnKeySeesKeysFirstAndMaySwallowThem)
{
    std::vector<WPARAM> seen;
    memo_.OnKey = [&seen](UINT message, WPARAM key) {
        if (message == WM_CHAR) seen.push_back(key);
        // Returning true swallows the key: 'q' is recorded in `seen` but does not reach the text.
        return key == 'q';
    };
    Type("aqb");
    EXPECT_EQ(memo_.Text(), "ab");
    EXPECT_EQ(seen, (std::vector<WPARAM>{'a', 'q', 'b'}));
}

TEST_F(ScriptMemoTest, NewLineTakesTheIndentOfTheLineBefore)
{
    memo_.SetText("\t  If>a=1");
    // Index 9 is the end of the line: a tab, two spaces and six characters.
    memo_.SetCaretIndex(9);
    PressEnter();
    Type("Wait>1");
    // The indent is copied as it stands, tab and spaces, not turned into one or the other.
    EXPECT_EQ(memo_.Text(), "\t  If>a=1\r\n\t  Wait>1");
    // A line without indent gives none; Enter inside a line moves its rest down, indented.
    memo_.SetText("ab");
    memo_.SetCaretIndex(1);
    PressEnter();
    EXPECT_EQ(memo_.Text(), "a\r\nb");
    memo_.SetText("  ab");
    memo_.SetCaretIndex(3);
    PressEnter();
    EXPECT_EQ(memo_.Text(), "  a\r\n  b");
}

// ---- Dropped files.

// A drop handle as the shell hands one over: the DROPFILES header, then the paths, each ended by a
// zero, and one more zero.
HGLOBAL DropOf(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& path : paths) list.append(path).push_back('\0');
    // The extra zero gives the list its double zero at the end, by which a reader knows that no
    // further path follows.
    list.push_back('\0');
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The offset from the start of the header to the first path.
    header->pFiles = sizeof(DROPFILES);
    // Marks the paths as single-byte text; with TRUE they would be read as UTF-16.
    header->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size());
    ::GlobalUnlock(memory);
    // Not freed here: by the shell's convention the receiver of WM_DROPFILES releases the memory
    // with DragFinish.
    return memory;
}

TEST_F(ScriptMemoTest, DroppedFilesArriveWithTheirPaths)
{
    // Windows offers dropped files only to windows that have this style.
    EXPECT_NE(::GetWindowLongA(memo_.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    std::vector<std::string> dropped;
    memo_.OnFilesDropped = [&dropped](const std::vector<std::string>& files) { dropped = files; };
    const std::vector<std::string> paths{"C:\\scripts\\one.scp", "C:\\My Scripts\\two caf\xE9.txt"};
    ::SendMessageA(memo_.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(paths)), 0);
    EXPECT_EQ(dropped, paths);
    // The paths go to the handler only and are not inserted as text.
    EXPECT_EQ(memo_.Text(), "");
}

// ---- Colouring.

// Records the lines it is given with their incoming state; a line "/*" opens state 1, "*/" closes it.
// Every byte gets the state it starts in plus one.
class TRecordingStyler : public TLineStyler {
public:
    struct TCall {
        std::string Line;
        int32_t State;
        // Lets the tests compare whole vectors of calls, order included.
        bool operator==(const TCall&) const = default;
    };

    // Returns the state the line ends in, which the memo hands to the next line as its `state`.
    int32_t StyleLine(std::string_view line, int32_t state, std::span<uint8_t> styles) override
    {
        // Copied into a string, because the view need not stay valid after the call.
        Calls.push_back({std::string(line), state});
        EXPECT_EQ(styles.size(), line.size());
        for (uint8_t& style : styles) style = static_cast<uint8_t>(state + 1);
        if (line == "/*") return 1;
        if (line == "*/") return 0;
        return state;
    }

    std::vector<TCall> Calls;
};

TEST_F(ScriptMemoTest, ColourAllGivesEveryLineTheStateTheLineBeforeEndedIn)
{
    TRecordingStyler styler;
    memo_.SetText("a\r\n/*\r\nb\r\n*/\r\nc");
    memo_.SetStyler(&styler);
    memo_.ColourAll();
    using TCall = TRecordingStyler::TCall;
    EXPECT_EQ(styler.Calls, (std::vector<TCall>{{"a", 0}, {"/*", 0}, {"b", 1}, {"*/", 1}, {"c", 0}}));
    // Coloured already: nothing is asked again.
    styler.Calls.clear();
    memo_.ColourAll();
    EXPECT_TRUE(styler.Calls.empty());
}

TEST_F(ScriptMemoTest, AnEditColoursFromItsLineOnWithTheStateCarriedIn)
{
    TRecordingStyler styler;
    memo_.SetText("a\r\nb\r\nc\r\nd");
    memo_.SetStyler(&styler);
    memo_.ColourAll();
    styler.Calls.clear();
    memo_.ReplaceLine(1, "/*");
    memo_.ColourAll();
    using TCall = TRecordingStyler::TCall;
    EXPECT_EQ(styler.Calls, (std::vector<TCall>{{"/*", 0}, {"c", 1}, {"d", 1}}));
    // Lines inserted above move the kept states with their lines.
    styler.Calls.clear();
    memo_.InsertLine(3, "x");
    memo_.ColourAll();
    // "x" goes in before "d" and takes 1, the state kept from "c". Neither "c" nor the lines above
    // it are asked again.
    EXPECT_EQ(styler.Calls, (std::vector<TCall>{{"x", 1}, {"d", 1}}));
}

TEST_F(ScriptMemoTest, PaintingAsksTheStylerForTheLinesShown)
{
    TRecordingStyler styler;
    memo_.SetStyler(&styler);
    // Far more lines than the window can show, so that colouring the whole text would be noticed.
    std::vector<std::string> lines(2000, "Wait>1");
    memo_.SetLines(lines);
    // Drops anything asked while the text was being set; what follows comes from painting.
    styler.Calls.clear();
    ::RedrawWindow(memo_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(styler.Calls.empty());
    // The lines on screen, not the whole text.
    EXPECT_GE(static_cast<int32_t>(styler.Calls.size()), memo_.VisibleLineCount());
    // Painting may ask for a few lines beyond the visible ones, so the count is only bounded on
    // both sides.
    EXPECT_LT(styler.Calls.size(), lines.size());
    // A typed key colours its line again when it is painted.
    memo_.SetCaretIndex(0);
    styler.Calls.clear();
    Type("x");
    ::RedrawWindow(memo_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(styler.Calls.empty());
    EXPECT_EQ(styler.Calls.front(), (TRecordingStyler::TCall{"xWait>1", 0}));
}

// ---- Marks and look.

TEST_F(ScriptMemoTest, LineMarksFollowTheirLinesAndStayApart)
{
    memo_.SetText("a\r\nb\r\nc");
    // Two marks on the same line, to show that they are set and cleared independently of each
    // other.
    memo_.SetLineMark(1, 0, true);
    memo_.SetLineMark(1, 3, true);
    memo_.SetCurrentLineMarker(1);
    memo_.InsertLine(0, "new");
    EXPECT_TRUE(memo_.HasLineMark(2, 0));
    EXPECT_TRUE(memo_.HasLineMark(2, 3));
    EXPECT_FALSE(memo_.HasLineMark(1, 0));
    EXPECT_EQ(memo_.CurrentLineMarker(), 2);
    memo_.SetLineMark(2, 0, false);
    EXPECT_FALSE(memo_.HasLineMark(2, 0));
    EXPECT_TRUE(memo_.HasLineMark(2, 3));
    // The current-line marker is on one line at most.
    memo_.SetCurrentLineMarker(0);
    EXPECT_EQ(memo_.CurrentLineMarker(), 0);
    // -1 takes the marker away and is also what is read back when no line has it.
    memo_.SetCurrentLineMarker(-1);
    EXPECT_EQ(memo_.CurrentLineMarker(), -1);
    // Numbers outside the caller's marks are refused: the focus line's and the current line's are the memo's.
    for (const int32_t mark : {23, 24}) {
        memo_.SetLineMark(0, mark, true);
        EXPECT_FALSE(memo_.HasLineMark(0, mark)) << mark;
    }
}

TEST_F(ScriptMemoTest, SwitchesOfTheLookReadBack)
{
    EXPECT_FALSE(memo_.WordWrap());
    EXPECT_FALSE(memo_.ShowAllCharacters());
    memo_.SetWordWrap(true);
    memo_.SetShowAllCharacters(true);
    EXPECT_TRUE(memo_.WordWrap());
    EXPECT_TRUE(memo_.ShowAllCharacters());
    // The text is empty from the start, so it stays empty only if the typed character is refused.
    memo_.SetReadOnly(true);
    Type("x");
    EXPECT_EQ(memo_.Text(), "");
}

TEST_F(ScriptMemoTest, AMemoWhoseWindowWentWithItsParentAnswersEmpty)
{
    // A parent of its own, so that it can be destroyed without touching the fixture's form and
    // memo.
    TControlTestForm parent(application_);
    TScriptMemo orphan(parent.Handle(), kMemoId, kMemoBounds);
    orphan.SetText("Wait>1");
    ::DestroyWindow(parent.Handle());
    // Destroying the parent destroys its child windows before the call returns, and the memo must
    // have dropped its handle by then.
    EXPECT_EQ(orphan.Handle(), nullptr);
    EXPECT_EQ(orphan.Text(), "");
    // With the window gone these calls have nothing to act on and must simply return.
    orphan.SetCaret({0, 3});
    orphan.ReplaceLine(0, "x");
    // Zero tells a memo without a window from an empty one, which has one line.
    EXPECT_EQ(orphan.LineCount(), 0);
}

} // namespace
