// The find dialogs over a real script memo: their windows and controls, Find Next from one occurrence to the next, Replace with its question, Replace All in one undo step (with the prompt, and over a 1 MB script), the faults refused, and the histories in the data folder's history file.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "authoring/find/edit_history.h"
#include "authoring/find/find_dialog_ids.h"
#include "authoring/find/find_dialogs.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/control_test_form.h"
#include "ui/application.h"
#include "ui/combo_box_items.h"
#include "ui/script_memo.h"

namespace {

using namespace FindDialogIds;

// Drives the Find and Replace dialogs as a user would, against a live memo in a test form. A test
// sets the memo's text and caret, opens a dialog through the fixture, which fills in its controls,
// and sends it button clicks; the results are read back from the memo's text and selection, the
// recorded message boxes and the history file. The fixture ties these together and has an answer
// ready for message boxes before a test starts. Answers for particular boxes must be given before
// the click that raises them.
constexpr int kMemoId = 100;
constexpr RECT kMemoBounds{10, 10, 600, 400};

std::string WindowTextOf(HWND window)
{
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(window)) + 1, '\0');
    // The buffer has one extra byte because GetWindowTextA also writes a closing zero; the text is
    // then cut to the count it returns, which leaves the zero out.
    text.resize(static_cast<size_t>(::GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string ClassOf(HWND window)
{
    // Zeroed, so a failed call gives an empty string instead of stray bytes.
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the CR LF pairs that the tests compare; text mode would turn them into
    // single line feeds. A file that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The editor as the dialogs see it: a form holding the memo, with the dialogs' history in a scratch folder.
class FindDialogsTest : public ::testing::Test {
protected:
    FindDialogsTest()
        : form_(application_), memo_(form_.Handle(), kMemoId, kMemoBounds),
          dialogs_(TFindDialogsContext{application_, folder_.Path(), form_.Handle()}, memo_)
    {
        // The memo's notifications arrive at its parent, the form. They are handed back to the
        // control named by idFrom, so that the memo can handle its own events as it does in a real
        // window.
        form_.OnNotify = [](const NMHDR& header, LRESULT& result) {
            return ReflectToControl(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header), result);
        };
        memo_.SetVisible(true);
        Answer();
    }

    // Every box is answered (so that none waits for ever): from `answers`, then with its first button.
    TMessageAnswers& Answer(std::vector<std::string> answers = {})
    {
        // Ends the previous object, so a reference returned by an earlier Answer call is dead from
        // here on. A test that calls Answer again must read the old texts first or take the new
        // reference.
        answers_.reset();
        return answers_.emplace(application_, std::move(answers));
    }

    std::string HistoryPath() const { return folder_.Path() + "/" + kHistoryFileName; }

    static void SetText(HWND dialog, int id, const std::string& text) { ::SetDlgItemTextA(dialog, id, text.c_str()); }
    // BM_SETCHECK changes the button's state without sending the dialog a click. Callers may pass
    // a masked flag, as any value but zero turns the box on.
    static void Check(HWND dialog, int id, bool on)
    {
        ::SendDlgItemMessageA(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // A click of a button as the dialog receives it.
    static void Click(HWND dialog, int id)
    {
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    static std::vector<std::string> ComboItems(HWND dialog, int id) { return ComboItemTexts(::GetDlgItem(dialog, id)); }

    // Shows the dialog, then overwrites whatever text and options it opened with, so earlier
    // searches do not leak into the case. With options 0 the boxes are off and the direction is
    // forward.
    HWND OpenFind(const std::string& findText, uint16_t options = 0)
    {
        // Must come first: FindHandle is null until a dialog has been made.
        dialogs_.ShowFind();
        const HWND dialog = dialogs_.FindHandle();
        SetOptions(dialog, findText, options);
        return dialog;
    }
    HWND OpenReplace(const std::string& findText, const std::string& replacement, uint16_t options = 0)
    {
        dialogs_.ShowReplace();
        const HWND dialog = dialogs_.ReplaceHandle();
        SetOptions(dialog, findText, options);
        // Set apart from SetOptions, which serves both dialogs, because the Find dialog has no
        // replacement box.
        SetText(dialog, ReplHistoryBox, replacement);
        return dialog;
    }
    void SetOptions(HWND dialog, const std::string& findText, uint16_t options)
    {
        SetText(dialog, FindHistoryBox, findText);
        Check(dialog, UseCaseBox, options & SearchOptions::MatchCase);
        Check(dialog, RegExBox, options & SearchOptions::RegularExpression);
        Check(dialog, WholeWordBox, options & SearchOptions::WholeWords);
        // The two directions exclude each other, so one of them is clicked and the dialog's own
        // handling does the rest. Setting a single check mark could leave both on.
        Click(dialog, options & SearchOptions::Backwards ? BackDirection : FwdDirection);
    }
    TTextRange Selection() const
    {
        return {static_cast<size_t>(memo_.SelectionStart()), static_cast<size_t>(memo_.SelectionLength())};
    }

    // Members are built in this order and destroyed in reverse, so the dialogs go before the memo
    // and form they refer to, and the application goes last. Moving a member changes what the
    // constructor may use: dialogs_ takes the folder's path, the form's handle and the memo.
    TApplication application_{"Kolvex"};
    // Outlives the dialogs: their release may still ask.
    std::optional<TMessageAnswers> answers_;
    ScratchFolder folder_;
    TControlTestForm form_;
    TScriptMemo memo_;
    TFindDialogs dialogs_;
};

TEST_F(FindDialogsTest, DialogsShowTheirClassesCaptionsAndControls)
{
    const HWND find = OpenFind("");
    const HWND replace = OpenReplace("", "");
    EXPECT_EQ(ClassOf(find), kFindDialogClass);
    EXPECT_EQ(ClassOf(replace), kReplaceDialogClass);
    EXPECT_EQ(WindowTextOf(find), "Find");
    EXPECT_EQ(WindowTextOf(replace), "Find and Replace");
    EXPECT_EQ(::GetWindow(find, GW_OWNER), form_.Handle());
    EXPECT_TRUE(::IsWindowVisible(find) && ::IsWindowVisible(replace));
    // The captions include the & that marks the access key. OKButton is the same id in both
    // dialogs but reads "&Find Next" in one and "&OK" in the other, so each row names its dialog.
    const struct {
        HWND Dialog;
        int Id;
        const char* Caption;
    } controls[] = {
        {find, UseCaseBox, "Case &sensitive"}, {find, WholeWordBox, "&Whole words"},
        {find, RegExBox, "&Regular expressions"}, {find, FwdDirection, "Forwar&d"}, {find, BackDirection, "&Back"},
        {find, OKButton, "&Find Next"}, {find, CancelButton, "&Cancel"},
        {replace, PromptOnReplBox, "&Prompt on Replace"}, {replace, OKButton, "&OK"},
        {replace, ReplaceAllButton, "Replace &All"}, {replace, CancelButton, "&Cancel"},
    };
    for (const auto& control : controls) {
        EXPECT_EQ(WindowTextOf(::GetDlgItem(control.Dialog, control.Id)), control.Caption);
    }
    EXPECT_EQ(::GetDlgItem(find, ReplHistoryBox), nullptr);
    for (const auto& [dialog, id] : {std::pair{find, FindHistoryBox}, {replace, FindHistoryBox}, {replace, ReplHistoryBox}})
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, id))) << id;
    EXPECT_EQ(::SendDlgItemMessageA(find, FwdDirection, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Cancel hides the dialog; it is kept until the editor releases it.
    Click(find, CancelButton);
    EXPECT_FALSE(::IsWindowVisible(find));
    EXPECT_EQ(dialogs_.FindHandle(), find);
    dialogs_.Release();
    EXPECT_FALSE(::IsWindow(find));
    EXPECT_EQ(dialogs_.FindHandle(), nullptr);
}

struct TFindNextCase {
    const char* Name;
    std::string Text;
    std::string FindText;
    uint16_t Options;
    int32_t Caret;
    // Ranges are a start and a length in the memo's text, where a line break counts as two
    // characters: in "let a\r\nLET b" the second word starts at 5 + 2 = 7.
    TTextRange First;
    TTextRange Second;
};

class FindNextCases : public FindDialogsTest, public ::testing::WithParamInterface<TFindNextCase> {};

// After Find Next found and selected a text, Find Next again finds the next occurrence, through the
// dialog's button and through the editor's Find Next alike.
TEST_P(FindNextCases, FindNextTwiceFindsTheNextOccurrence)
{
    const TFindNextCase& c = GetParam();
    TMessageAnswers& answers = Answer();
    memo_.SetText(c.Text);
    memo_.SetCaretIndex(c.Caret);
    const HWND dialog = OpenFind(c.FindText, c.Options);
    Click(dialog, OKButton);
    EXPECT_EQ(Selection(), c.First);
    EXPECT_TRUE(dialogs_.Searched());
    Click(dialog, OKButton);
    EXPECT_EQ(Selection(), c.Second);

    // Drops the selection and returns to the starting point, so that the editor's command has to
    // repeat the same two finds without help from the dialog's clicks.
    memo_.SetCaretIndex(c.Caret);
    dialogs_.FindNext();
    EXPECT_EQ(Selection(), c.First);
    dialogs_.FindNext();
    EXPECT_EQ(Selection(), c.Second);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{});
}

// Backward starts at 19, the text's end, and finds 14, then 7. In "ababx" the second search must
// start right at 2, where the first match ends; one character later would miss it. The "^" row
// starts at 1 and finds the line starts at 4 and 8: after an empty match the search has to step
// forward, or it would stay at 4.
INSTANTIATE_TEST_SUITE_P(FindDialogs, FindNextCases, ::testing::Values(
    TFindNextCase{"Forward", "let a\r\nLET b\r\nlet c", "let", 0, 0, {0, 3}, {7, 3}},
    TFindNextCase{"MatchCase", "let a\r\nLET b\r\nlet c", "let", SearchOptions::MatchCase, 0, {0, 3}, {14, 3}},
    TFindNextCase{"Backward", "let a\r\nlet b\r\nlet c", "let", SearchOptions::Backwards, 19, {14, 3}, {7, 3}},
    TFindNextCase{"AdjacentOccurrences", "ababx", "ab", 0, 0, {0, 2}, {2, 2}},
    TFindNextCase{"WholeWords", "sendkeys send x send", "send", SearchOptions::WholeWords, 0, {9, 4}, {16, 4}},
    TFindNextCase{"Expression", "a1 b22 c333", "[0-9]+", SearchOptions::RegularExpression, 0, {1, 1}, {4, 2}},
    TFindNextCase{"EmptyMatchesMoveOn", "ab\r\ncd\r\nef", "^", SearchOptions::RegularExpression, 1, {4, 0}, {8, 0}}),
    [](const ::testing::TestParamInfo<TFindNextCase>& info) { return std::string(info.param.Name); });

TEST_F(FindDialogsTest, FindNextSaysWhatItDidNotFindAndWhatIsWrong)
{
    memo_.SetText("let a");
    TMessageAnswers& answers = Answer();
    const HWND dialog = OpenFind("zz");
    Click(dialog, OKButton);
    SetOptions(dialog, "a(", SearchOptions::RegularExpression);
    Click(dialog, OKButton);
    SetOptions(dialog, "", 0);
    Click(dialog, OKButton);
    const std::vector<std::string> texts = answers.Texts();
    // Stops the test when the count is wrong, since the lines below index the list.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\"zz\" not found");
    EXPECT_NE(texts[1].find("regular expression is not valid"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("no text to find"), std::string::npos) << texts[2];
    // None of the three refused or failed searches may move the caret or select anything.
    EXPECT_EQ(Selection(), (TTextRange{0, 0}));
}

// The dialogs open on the memo's selection, or on the last search when nothing is selected.
TEST_F(FindDialogsTest, DialogsOpenOnTheSelectionOrTheLastSearch)
{
    memo_.SetText("alpha beta");
    const HWND find = OpenFind("alpha", SearchOptions::WholeWords);
    Click(find, OKButton);
    EXPECT_EQ(Selection(), (TTextRange{0, 5}));
    Click(find, CancelButton);
    // Six characters in, four long: "beta". It replaces "alpha" as the text shown, while the
    // whole-word option still comes from the last search.
    memo_.Select(6, 4);
    dialogs_.ShowFind();
    EXPECT_EQ(WindowTextOf(::GetDlgItem(find, FindHistoryBox)), "beta");
    EXPECT_EQ(::SendDlgItemMessageA(find, WholeWordBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    memo_.SetCaretIndex(0);
    dialogs_.ShowReplace();
    // "beta" was shown but not searched for, so with nothing selected the last search is still
    // "alpha". Replace opens on it although the search was made in Find: the two dialogs share it.
    EXPECT_EQ(WindowTextOf(::GetDlgItem(dialogs_.ReplaceHandle(), FindHistoryBox)), "alpha");
    // Forgets the last search. With no selection either, Find then opens with an empty text and
    // its options off, even though its window still exists.
    dialogs_.Reset();
    EXPECT_FALSE(dialogs_.Searched());
    dialogs_.ShowFind();
    EXPECT_EQ(WindowTextOf(::GetDlgItem(find, FindHistoryBox)), "");
    EXPECT_EQ(::SendDlgItemMessageA(find, WholeWordBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(FindDialogsTest, ReplaceTakesTheSelectedOccurrenceThenTheNext)
{
    memo_.SetText("x1 x2 x3");
    TMessageAnswers& answers = Answer({"No", "Yes", "Cancel"});
    // The group makes the replacement depend on the match: "y$1" turns x2 into y2. The question
    // quotes both texts as typed, not the expanded result.
    const HWND dialog = OpenReplace("x(\\d)", "y$1", SearchOptions::RegularExpression);
    Check(dialog, PromptOnReplBox, true);
    Click(dialog, OKButton);  // x1: No
    Click(dialog, OKButton);  // x2: Yes
    Click(dialog, OKButton);  // x3: Cancel, left selected
    EXPECT_EQ(memo_.Text(), "x1 y2 x3");
    // x3 stands at 6, after two words of two characters and two spaces. Because Cancel leaves it
    // selected, the next click without the prompt replaces that very occurrence.
    EXPECT_EQ(Selection(), (TTextRange{6, 2}));
    EXPECT_EQ(answers.Texts(), std::vector<std::string>(3, "Replace this instance of \"x(\\d)\" with \"y$1\" ?"));
    Check(dialog, PromptOnReplBox, false);
    Click(dialog, OKButton);
    EXPECT_EQ(memo_.Text(), "x1 y2 y3");
    Click(dialog, OKButton);
    EXPECT_EQ(answers.Texts().back(), "\"x(\\d)\" not found");
}

struct TPromptedReplaceAllCase {
    const char* Name;
    std::vector<std::string> Answers;
    std::string Expected;
};

class PromptedReplaceAll : public FindDialogsTest, public ::testing::WithParamInterface<TPromptedReplaceAllCase> {};

// Replace All asks at each occurrence from the text's start; what was replaced before a Cancel stays,
// and one undo takes all of it back.
TEST_P(PromptedReplaceAll, KeepsTheAnsweredReplacementsAndUndoesThemInOneStep)
{
    const TPromptedReplaceAllCase& c = GetParam();
    const std::string text = "x x x x";
    memo_.SetText(text);
    // Neither the caret in the middle nor the backward direction set below may matter: the run
    // starts at the beginning and goes forward.
    memo_.SetCaretIndex(5);
    TMessageAnswers& answers = Answer(c.Answers);
    const HWND dialog = OpenReplace("x", "yy", SearchOptions::Backwards);
    Check(dialog, PromptOnReplBox, true);
    Click(dialog, ReplaceAllButton);
    EXPECT_EQ(memo_.Text(), c.Expected);
    // As many questions as answers: after Cancel on the third, the fourth "x" is not asked about.
    EXPECT_EQ(answers.Texts().size(), c.Answers.size());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, PromptOnReplBox)));
    memo_.Undo();
    EXPECT_EQ(memo_.Text(), text);
}

// The replacement is longer than the match, so later positions shift: after the first Yes the text
// is "yy x x x" and the next "x" is at 3, not 2. In the second row, No leaves that one and the run
// goes on behind it.
INSTANTIATE_TEST_SUITE_P(FindDialogs, PromptedReplaceAll, ::testing::Values(
    TPromptedReplaceAllCase{"CancelOnTheThird", {"Yes", "Yes", "Cancel"}, "yy yy x x"},
    TPromptedReplaceAllCase{"NoSkips", {"Yes", "No", "Yes", "Yes"}, "yy x yy yy"}),
    [](const ::testing::TestParamInfo<TPromptedReplaceAllCase>& info) { return std::string(info.param.Name); });

// A memo that refuses changes (read-only) keeps each occurrence: Replace All asks about each once and
// goes on past it, and Replace goes on to the next.
TEST_F(FindDialogsTest, AMemoThatRefusesTheChangeIsAskedAboutEachOccurrenceOnce)
{
    const std::string text = "x x x";
    memo_.SetText(text);
    memo_.SetReadOnly(true);
    // Three answers are needed; the fourth, Cancel, ends the run if it should ask about the same
    // occurrence again, so a failure shows as a wrong count and not as an endless loop.
    TMessageAnswers& answers = Answer({"Yes", "Yes", "Yes", "Cancel"});
    // With an empty replacement, a run that went on from where the replaced text would end, at 0,
    // would meet the same unchanged "x" again. It has to go on from the end of the match.
    const HWND dialog = OpenReplace("x", "");
    Check(dialog, PromptOnReplBox, true);
    Click(dialog, ReplaceAllButton);
    EXPECT_EQ(answers.Texts().size(), 3u) << "one question for each occurrence, then the end";
    EXPECT_EQ(memo_.Text(), text);

    Answer({"Yes", "Yes"});
    memo_.SetCaretIndex(0);
    Click(dialog, OKButton);
    Click(dialog, OKButton);
    // The second "x" covers position 2, so the caret behind it is at 3 with nothing selected.
    EXPECT_EQ(Selection(), (TTextRange{3, 0})) << "the second Replace went past the second occurrence";
    memo_.SetReadOnly(false);
}

struct TReplaceAllCase {
    const char* Name;
    std::string Text;
    std::string FindText;
    uint16_t Options;
    std::string Replacement;
    std::string Expected;
    std::vector<std::string> Boxes;  // a part of each box's text
};

class ReplaceAllCases : public FindDialogsTest, public ::testing::WithParamInterface<TReplaceAllCase> {};

TEST_P(ReplaceAllCases, ReplacesForwardOverTheWholeTextOrRefuses)
{
    const TReplaceAllCase& c = GetParam();
    memo_.SetText(c.Text);
    // With the caret at the end, a run that began there and went forward would find nothing, so
    // the expected texts show that it starts at the beginning.
    memo_.SetCaretIndex(static_cast<int32_t>(c.Text.size()));
    TMessageAnswers& answers = Answer();
    const HWND dialog = OpenReplace(c.FindText, c.Replacement, c.Options);
    Click(dialog, ReplaceAllButton);
    EXPECT_EQ(memo_.Text(), c.Expected);
    const std::vector<std::string> texts = answers.Texts();
    ASSERT_EQ(texts.size(), c.Boxes.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_NE(texts[i].find(c.Boxes[i]), std::string::npos) << texts[i];
}

// "x*" matches the empty string before a, before b and at the end of "ab", which gives "-a-b-". A
// search that finds nothing raises no box here, unlike Find Next. The refused rows leave the text
// as it was; "${" opens a group reference without closing it.
INSTANTIATE_TEST_SUITE_P(FindDialogs, ReplaceAllCases, ::testing::Values(
    TReplaceAllCase{"UpChosenStillForward", "a b a", "a", SearchOptions::Backwards, "c", "c b c", {}},
    TReplaceAllCase{"NothingFoundSaysNothing", "a b a", "z", 0, "c", "a b a", {}},
    TReplaceAllCase{"EmptyMatchesEnd", "ab", "x*", SearchOptions::RegularExpression, "-", "-a-b-", {}},
    TReplaceAllCase{"EmptyFindTextRefused", "ab", "", 0, "-", "ab", {"no text to find"}},
    TReplaceAllCase{"BadExpressionReported", "ab", "(", SearchOptions::RegularExpression, "-", "ab", {"not valid"}},
    TReplaceAllCase{"BadReplacementReported", "ab", "b", SearchOptions::RegularExpression, "${", "ab", {"replacement"}}),
    [](const ::testing::TestParamInfo<TReplaceAllCase>& info) { return std::string(info.param.Name); });

// A 1 MB script with 10,000 occurrences: replaced in one step, and one undo brings the text back.
TEST_F(FindDialogsTest, ReplaceAllOverAMegabyteUndoesInOneStep)
{
    std::string script;
    for (int line = 0; script.size() < 1'000'000; ++line)
        script += line % 9 == 0 ? "Let>counter=counter+1\r\n" : "Wait>1 // nothing here to find in this line\r\n";
    memo_.SetText(script);
    TMessageAnswers& answers = Answer();
    const HWND dialog = OpenReplace("counter", "tally");
    Click(dialog, ReplaceAllButton);
    const auto count = [](const std::string& text, const std::string& word) {
        size_t found = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
        return found;
    };
    const size_t occurrences = count(script, "counter");
    // Nine lines take 383 bytes and hold the word twice, so the script has a little over 5,200
    // occurrences. The lower limit keeps the comparisons below from passing on a script with next
    // to none.
    ASSERT_GE(occurrences, 4000u);
    const std::string replaced = memo_.Text();
    EXPECT_EQ(count(replaced, "counter"), 0u);
    EXPECT_EQ(count(replaced, "tally"), occurrences);
    // "tally" is two letters shorter than "counter", so the text shrinks by two for each
    // replacement and by nothing else.
    EXPECT_EQ(replaced.size(), script.size() - occurrences * 2);
    EXPECT_TRUE(memo_.Modified());
    memo_.Undo();
    EXPECT_EQ(memo_.Text(), script);
    // Nothing is left to undo: the whole run was one step, and setting the text at the start did
    // not add another.
    EXPECT_FALSE(memo_.CanUndo());
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{});
}

// Each dialog stores its histories when it closes, merged with what the other stored meanwhile; a dialog
// made anew lists them.
TEST_F(FindDialogsTest, HistoriesAreWrittenToTheDataFolderAndMerged)
{
    memo_.SetText("alpha beta gamma\r\ndelta");
    TMessageAnswers& answers = Answer();
    const HWND find = OpenFind("alpha");
    EXPECT_EQ(FileText(HistoryPath()), "");  // made empty with the dialog
    Click(find, OKButton);
    SetText(find, FindHistoryBox, "beta");
    Click(find, OKButton);
    const HWND replace = OpenReplace("gamma", "GAMMA");
    Click(replace, OKButton);
    Click(find, CancelButton);
    // The most recent search comes first. "gamma" is not here yet, because the Replace dialog is
    // still open and stores its list on closing.
    EXPECT_EQ(FileText(HistoryPath()), "[FindHistory]\r\nbeta\r\nalpha\r\n\r\n");
    Click(replace, CancelButton);
    EXPECT_EQ(FileText(HistoryPath()),
              "[FindHistory]\r\ngamma\r\nbeta\r\nalpha\r\n\r\n[ReplaceHistory]\r\nGAMMA\r\n\r\n");

    // A multi-line find text (the selection the dialog opens on) keeps its first line.
    ASSERT_EQ(memo_.Text(), "alpha beta GAMMA\r\ndelta");
    // 17 characters from 6: "beta GAMMA" is 10, the line break 2 and "delta" 5.
    memo_.Select(6, 17);
    dialogs_.ShowFind();
    Click(find, CancelButton);
    // Texts that were searched for stand first, the latest on top. The selection was shown and not
    // searched for, so its first line goes to the end.
    const std::vector<std::string> stored{"gamma", "beta", "alpha", "beta GAMMA"};
    EXPECT_EQ(HistorySection(HistoryLines(FileText(HistoryPath())), kFindHistoryHeader), stored);
    // Destroys the dialogs, so the lists checked below have to come from the file and not from a
    // window that was kept.
    dialogs_.Release();
    memo_.SetCaretIndex(0);
    dialogs_.ShowReplace();
    EXPECT_EQ(ComboItems(dialogs_.ReplaceHandle(), FindHistoryBox), stored);
    EXPECT_EQ(ComboItems(dialogs_.ReplaceHandle(), ReplHistoryBox), std::vector<std::string>{"GAMMA"});
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{});
}

// The modeless dialog gets its dialog keys through the application's loop: Enter presses Find Next,
// Escape closes the dialog, which stores its history.
TEST_F(FindDialogsTest, EnterFindsAndEscapeClosesThroughTheMessageLoop)
{
    memo_.SetText("one two one");
    TMessageAnswers& answers = Answer();
    const HWND dialog = OpenFind("one");
    // The combo box holds an edit control of its own, which has the keyboard focus while the user
    // types, so the keys are aimed at it.
    const HWND edit = ::FindWindowExA(::GetDlgItem(dialog, FindHistoryBox), nullptr, "Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    // Posted, not sent: a sent message goes straight to the edit's window procedure and skips the
    // loop, where Enter and Escape are turned into button presses.
    const auto press = [edit](WPARAM key) {
        ::PostMessageA(edit, WM_KEYDOWN, key, 1);
        ::PostMessageA(edit, WM_KEYUP, key, 0xC0000001);
    };
    press(VK_RETURN);
    EXPECT_TRUE(PumpUntil(application_, [this] { return Selection() == TTextRange{0, 3}; }));
    press(VK_RETURN);
    EXPECT_TRUE(PumpUntil(application_, [this] { return Selection() == TTextRange{8, 3}; }));
    press(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil(application_, [dialog] { return !::IsWindowVisible(dialog); }));
    // Two searches for the same text leave one entry.
    EXPECT_EQ(HistorySection(HistoryLines(FileText(HistoryPath())), kFindHistoryHeader), std::vector<std::string>{"one"});
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{});
}

// Find opened again while its dialog is open keeps the texts this visit searched for.
TEST_F(FindDialogsTest, ShowingAnOpenDialogAgainKeepsItsList)
{
    memo_.SetText("alpha beta");
    const HWND find = OpenFind("alpha");
    Click(find, OKButton);
    memo_.Select(6, 4);
    dialogs_.ShowFind();
    // "beta" joins below "alpha" because it was taken from the selection and not searched for.
    // Reading the list from the file again would lose "alpha", which is not stored until the
    // dialog closes.
    EXPECT_EQ(ComboItems(find, FindHistoryBox), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(WindowTextOf(::GetDlgItem(find, FindHistoryBox)), "beta");
}

// Twenty-five searches in one visit of the Find dialog leave the twenty most recent.
TEST_F(FindDialogsTest, TwentyFiveSearchesKeepTheTwentyMostRecent)
{
    memo_.SetText("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w20 w21 w22 w23 w24 w25");
    const HWND find = OpenFind("");
    for (int i = 1; i <= 25; ++i) {
        SetText(find, FindHistoryBox, "w" + std::to_string(i));
        Click(find, OKButton);
    }
    Click(find, CancelButton);
    std::vector<std::string> expected;
    // From w25 down to w6, twenty entries with the latest first; w1 to w5 have dropped out.
    for (int i = 25; i > 5; --i) expected.push_back("w" + std::to_string(i));
    EXPECT_EQ(HistorySection(HistoryLines(FileText(HistoryPath())), kFindHistoryHeader), expected);
}

// A picture of the Find and Replace dialog with its histories and options, for anyone to look at
// (KOLVEX_SCREENS_DIR, else the temporary folder).
TEST_F(FindDialogsTest, PictureOfTheReplaceDialog)
{
    const std::string shots = ScreensFolder();
    memo_.SetText("Let>name=Weekly Report\r\nSend>%name%");
    const HWND dialog = OpenReplace("%name%", "Monthly", SearchOptions::WholeWords);
    // Replaces the occurrence while the prompt is still off, so no question comes up, and puts
    // both texts into the lists. The prompt is ticked afterwards, for the picture.
    Click(dialog, OKButton);
    Check(dialog, PromptOnReplBox, true);
    // Gives the window time to handle its paint messages before its picture is taken.
    PumpFor(application_, std::chrono::milliseconds(200));
    EXPECT_TRUE(SaveWindowPng(dialog, shots + "find-replace-dialog.png"));
    // Loading the picture again shows that the file holds a readable image, not just that it was
    // written.
    EXPECT_TRUE(LoadImageFile(shots + "find-replace-dialog.png").has_value());
}

} // namespace
