// TEdFindDlg and TEdReplDlg: their layout, the option word to and from the controls, Find Next, Replace with its prompt, Replace All in one undo step, and the histories stored on close.
#include "authoring/find/find_dialog_forms.h"

#include <algorithm>
#include <utility>

#include "authoring/find/find_dialog_ids.h"
#include "interpreter/translation.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/form_translation.h"
#include "ui/script_memo.h"

namespace {

using namespace FindDialogIds;

// The layout in dialog units: the text rows, then the two groups side by side, then the buttons.
constexpr int kRowHeight = 18;
constexpr int kOptionRow = 12;
constexpr int kGroupGap = 8;
constexpr int kClientWidth = 260;

int GroupsTop(bool replacing) { return 8 + kRowHeight * (replacing ? 2 : 1); }
int OptionsHeight(bool replacing) { return 16 + kOptionRow * (replacing ? 4 : 3); }
int ButtonsTop(bool replacing) { return GroupsTop(replacing) + OptionsHeight(replacing) + kGroupGap; }
int OptionTop(bool replacing, int row) { return GroupsTop(replacing) + 12 + kOptionRow * row; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Puts `text` at the top of the combo's list when the list does not hold it yet.
void PutOnTopWhenNew(TEditComboBox& combo, const std::string& text)
{
    if (text.empty() || combo.IndexOf(text) >= 0) return;
    combo.InsertItem(0, text);
}

// The start text is added at the end of the list when new, and selected.
void ShowStartText(TEditComboBox& combo, const std::string& startText)
{
    if (!startText.empty() && combo.IndexOf(startText) < 0) combo.AddItem(startText);
    const int index = combo.IndexOf(startText);
    if (index >= 0) combo.SelectItem(index);
    else combo.SetText(startText);
}

// Where the next search of a Replace starts after it dealt with an occurrence: past the replacement or
// the skipped text, and one character further after an empty one.
size_t AfterOccurrence(std::string_view text, size_t end, bool empty)
{
    return std::min(NextSearchStart(text, end, empty), text.size());
}

// Replaces the occurrence in the memo; the end of what stands in its place now. A memo that refused
// the change (read-only) still holds the occurrence, and the end is the occurrence's.
size_t ReplaceOccurrence(TScriptMemo& memo, const TTextRange& found, const std::string& replacement)
{
    const size_t before = memo.TextView().size();
    memo.ReplaceRange(static_cast<int32_t>(found.Start), static_cast<int32_t>(found.Length), replacement);
    return found.End() + memo.TextView().size() - before;
}

} // namespace

TEdSearchDlg::TEdSearchDlg(TSearchDialogContext context, const char* className, const char* caption, bool replacing)
    : TDialogForm(context.Application, {className, caption, context.Editor}), context_(std::move(context)),
      history_(context_.HistoryPath, context_.Files),
      FindLabel_(Handle(), -1, "&Text to find", DialogRect(7, 10, 56, 8), Font()),
      FindHistoryBox_(Handle(), FindHistoryBox, DialogRect(66, 8, 186, 12), Font()),
      OptionsGroup_(Handle(), -1, "Options", DialogRect(7, GroupsTop(replacing), 120, OptionsHeight(replacing)), Font()),
      UseCaseBox_(Handle(), UseCaseBox, "Case &sensitive", DialogRect(15, OptionTop(replacing, 0), 104, 10), Font(), false),
      WholeWordBox_(Handle(), WholeWordBox, "&Whole words", DialogRect(15, OptionTop(replacing, 1), 104, 10), Font(), false),
      RegExBox_(Handle(), RegExBox, "&Regular expressions", DialogRect(15, OptionTop(replacing, 2), 104, 10), Font(), false),
      DirectionGroup_(Handle(), -1, "Direction", DialogRect(133, GroupsTop(replacing), 119, 40), Font()),
      FwdDirection_(Handle(), FwdDirection, "Forwar&d", DialogRect(141, OptionTop(replacing, 0), 100, 10), Font()),
      BackDirection_(Handle(), BackDirection, "&Back", DialogRect(141, OptionTop(replacing, 1), 100, 10), Font()),
      OKButton_(Handle(), OKButton, replacing ? "&OK" : "&Find Next",
                DialogRect(replacing ? 90 : 146, ButtonsTop(replacing), 50, 14), Font(), true),
      CancelButton_(Handle(), CancelButton, "&Cancel", DialogRect(202, ButtonsTop(replacing), 50, 14), Font())
{
    if (replacing) {
        ReplLabel_.emplace(Handle(), -1, "Replace with", DialogRect(7, 10 + kRowHeight, 56, 8), Font());
        ReplHistoryBox_.emplace(Handle(), ReplHistoryBox, DialogRect(66, 8 + kRowHeight, 186, 12), Font());
        PromptOnReplBox_.emplace(Handle(), PromptOnReplBox, "&Prompt on Replace",
                                 DialogRect(15, OptionTop(replacing, 3), 104, 10), Font(), false);
        ReplaceAllButton_.emplace(Handle(), ReplaceAllButton, "Replace &All", DialogRect(146, ButtonsTop(replacing), 50, 14),
                                  Font());
        // The tab order follows the rows: the replacement's box right after the find text's.
        ::SetWindowPos(ReplLabel_->Handle(), FindHistoryBox_.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowPos(ReplHistoryBox_->Handle(), ReplLabel_->Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowPos(PromptOnReplBox_->Handle(), RegExBox_.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowPos(ReplaceAllButton_->Handle(), OKButton_.Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    SetDefaultButton(OKButton);
    SetClientSize(DialogX(kClientWidth), DialogY(ButtonsTop(replacing) + 22));
    CentreOnScreen();
    if (!history_.Opened().Succeeded()) SayError(history_.Opened().Message);
    TranslateForm(*this);
}

TEdSearchDlg::~TEdSearchDlg() = default;

void TEdSearchDlg::CentreOnScreen()
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    ::SetWindowPos(Handle(), nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shown anew, the lists take the histories as the file holds them now; shown again while open, they keep
// what this visit added.
void TEdSearchDlg::ShowOn(const std::string& startText, uint16_t options)
{
    if (!Visible()) {
        memoShowedSelection_ = Memo().SelectionShownUnfocused();
        history_.Reload();
        FindHistoryBox_.SetItems(history_.GetFindHistory());
        if (ReplHistoryBox_) ReplHistoryBox_->SetItems(history_.GetReplaceHistory());
    }
    Memo().SetSelectionShownUnfocused(true);
    // The Replace dialog keeps the find text it shows when it is given none.
    if (!startText.empty() || !ReplHistoryBox_) ShowStartText(FindHistoryBox_, startText);
    FlagsToControls(options);
    Show();
    ::SetFocus(FindHistoryBox_.Handle());
    FindHistoryBox_.SelectText();
}

bool TEdSearchDlg::RunDialogMessage(MSG& message)
{
    if (!Visible() || (message.hwnd != Handle() && !::IsChild(Handle(), message.hwnd))) return false;
    return ::IsDialogMessageA(Handle(), &message) != FALSE;
}

uint16_t TEdSearchDlg::ControlsToFlags() const
{
    uint16_t options = 0;
    if (UseCaseBox_.State() == TCheckState::Checked) options |= SearchOptions::MatchCase;
    if (RegExBox_.State() == TCheckState::Checked) options |= SearchOptions::RegularExpression;
    if (WholeWordBox_.State() == TCheckState::Checked) options |= SearchOptions::WholeWords;
    if (!FwdDirection_.Checked()) options |= SearchOptions::Backwards;
    return options;
}

void TEdSearchDlg::FlagsToControls(uint16_t options)
{
    const auto state = [options](uint16_t bit) { return options & bit ? TCheckState::Checked : TCheckState::Unchecked; };
    UseCaseBox_.SetState(state(SearchOptions::MatchCase));
    RegExBox_.SetState(state(SearchOptions::RegularExpression));
    WholeWordBox_.SetState(state(SearchOptions::WholeWords));
    FwdDirection_.SetChecked(!(options & SearchOptions::Backwards));
    BackDirection_.SetChecked((options & SearchOptions::Backwards) != 0);
}

void TEdSearchDlg::ChooseDirection(int id)
{
    FwdDirection_.SetChecked(id == FwdDirection);
    BackDirection_.SetChecked(id == BackDirection);
}

bool TEdSearchDlg::PromptOnReplace() const
{
    return PromptOnReplBox_ && PromptOnReplBox_->State() == TCheckState::Checked;
}

void TEdSearchDlg::AllowReplacing(bool allowed)
{
    if (!ReplaceAllButton_) return;
    ::EnableWindow(OKButton_.Handle(), allowed ? TRUE : FALSE);
    ::EnableWindow(ReplaceAllButton_->Handle(), allowed ? TRUE : FALSE);
}

void TEdSearchDlg::SetPromptEnabled(bool enabled)
{
    if (PromptOnReplBox_) ::EnableWindow(PromptOnReplBox_->Handle(), enabled ? TRUE : FALSE);
}

void TEdSearchDlg::RememberSearch(uint16_t options)
{
    const std::string findText = FindText();
    PutOnTopWhenNew(FindHistoryBox_, findText);
    if (ReplHistoryBox_) PutOnTopWhenNew(*ReplHistoryBox_, ReplaceText());
    context_.Last = {findText, static_cast<uint16_t>(options & ~SearchOptions::FromSelection), true};
}

void TEdSearchDlg::OnCommand(int id, int code)
{
    switch (id) {
    case OKButton: OKButtonClick(); break;
    case ReplaceAllButton: ReplaceAllButtonClick(); break;
    case CancelButton: Close(); break;
    case FwdDirection:
    case BackDirection:
        if (code == BN_CLICKED) ChooseDirection(id);
        break;
    default: break;
    }
}

// Closing (Cancel, Escape, the close box) hides the memo's selection again while unfocused, as it was,
// and stores the histories.
void TEdSearchDlg::OnClose()
{
    Memo().SetSelectionShownUnfocused(memoShowedSelection_);
    StoreHistories();
}

void TEdSearchDlg::StoreHistories()
{
    // Merged with what the file holds now: the other dialog may have stored entries since this one read it.
    TFileOutcome stored = history_.MergeSection(kFindHistoryHeader, FindHistoryBox_.Items());
    if (stored.Succeeded() && ReplHistoryBox_) stored = history_.MergeSection(kReplaceHistoryHeader, ReplHistoryBox_->Items());
    if (!stored.Succeeded()) SayError(stored.Message);
}

int TEdSearchDlg::Ask(const std::string& text, TMessageKind kind, TDialogButtons buttons)
{
    const std::unique_ptr<TMessageDialog> box = CreateMessageDialog(Application(), text, kind, buttons, Handle());
    PlaceDialog(box->Handle(), context_.Editor, nullptr);
    return box->ShowModal();
}

void TEdSearchDlg::SayNotFound(const std::string& findText)
{
    Ask(Quoted(findText) + " " + Tr(FindDialogTexts::kNotFound), TMessageKind::Information, {TDialogButton::Ok});
}

void TEdSearchDlg::SayError(const std::string& error) { Ask(error, TMessageKind::Error, {TDialogButton::Ok}); }

std::string TEdSearchDlg::ReplaceQuestion() const
{
    return Tr(FindDialogTexts::kReplaceThisInstanceOf) + " " + Quoted(FindText()) + " " +
           Tr(FindDialogTexts::kWith) + " " + Quoted(ReplaceText()) + " ?";
}

// ---- Find.

TEdFindDlg::TEdFindDlg(TSearchDialogContext context)
    : TEdSearchDlg(std::move(context), "TEdFindDlg", FindDialogTexts::kFindCaption, false)
{
}

void TEdFindDlg::OKButtonClick()
{
    const uint16_t options = ControlsToFlags();
    RememberSearch(options);
    FindNext(FindText(), options | SearchOptions::FromSelection);
}

// From the selection: forward from its end, backward from its start, so that the text found last is not
// found again and an occurrence right beside it is.
void TEdFindDlg::FindNext(const std::string& findText, uint16_t options)
{
    TTextSearch search(findText, options);
    if (!search.Error().empty()) return SayError(search.Error());
    const std::string_view text = Memo().TextView();
    const auto start = static_cast<size_t>(Memo().SelectionStart());
    const auto length = static_cast<size_t>(Memo().SelectionLength());
    const size_t from = search.Backwards() ? start : start + length;
    std::optional<TTextRange> found = search.Find(text, from);
    // An empty match where the caret already stands: the one after it.
    if (found && found->Length == 0 && length == 0 && found->Start == from) {
        if (search.Backwards()) found = from > 0 ? search.FindBackward(text, from - 1) : std::nullopt;
        else if (const size_t next = NextSearchStart(text, from, true); next <= text.size())
            found = search.FindForward(text, next);
        else found.reset();
    }
    if (!search.Error().empty()) return SayError(search.Error());
    if (!found) return SayNotFound(findText);
    Memo().Select(static_cast<int32_t>(found->Start), static_cast<int32_t>(found->Length));
    Memo().ScrollCaretIntoView();
}

// ---- Replace.

TEdReplDlg::TEdReplDlg(TSearchDialogContext context)
    : TEdSearchDlg(std::move(context), "TEdReplDlg", FindDialogTexts::kReplaceCaption, true)
{
}

// The occurrence at or after the selection's start (before its end, backward) is selected and replaced,
// after the question when asked; the caret then goes past it, in the search's direction.
void TEdReplDlg::OKButtonClick()
{
    const uint16_t options = ControlsToFlags();
    RememberSearch(options);
    TTextSearch search(FindText(), options);
    if (!search.Error().empty()) return SayError(search.Error());
    const std::string_view text = Memo().TextView();
    const auto start = static_cast<size_t>(Memo().SelectionStart());
    const size_t from = search.Backwards() ? start + static_cast<size_t>(Memo().SelectionLength()) : start;
    const std::optional<TTextRange> found = search.Find(text, from);
    if (!search.Error().empty()) return SayError(search.Error());
    if (!found) return SayNotFound(FindText());
    const std::optional<std::string> replacement = search.Expand(text, ReplaceText());
    if (!replacement) return SayError(search.Error());
    Memo().Select(static_cast<int32_t>(found->Start), static_cast<int32_t>(found->Length));
    Memo().ScrollCaretIntoView();
    const int answer = PromptOnReplace() ? Ask(ReplaceQuestion(), TMessageKind::Confirmation,
                                               {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel})
                                         : IDYES;
    // Cancel leaves the occurrence selected; No goes past it.
    if (answer != IDYES && answer != IDNO) return;
    const bool replace = answer == IDYES;
    const size_t end = replace ? ReplaceOccurrence(Memo(), *found, *replacement) : found->End();
    const size_t caret = search.Backwards() ? found->Start : AfterOccurrence(Memo().TextView(), end, found->Length == 0);
    Memo().SetCaretIndex(static_cast<int32_t>(caret));
}

// Always forward over the whole text, in one undo step; the prompt box cannot change meanwhile.
void TEdReplDlg::ReplaceAllButtonClick()
{
    const uint16_t options = ControlsToFlags();
    RememberSearch(options);
    TTextSearch search(FindText(), options & ~SearchOptions::Backwards);
    if (!search.Error().empty()) return SayError(search.Error());
    SetPromptEnabled(false);
    if (PromptOnReplace()) ReplaceAllWithPrompt(search, ReplaceText());
    else ReplaceAllAtOnce(search, ReplaceText());
    SetPromptEnabled(true);
    if (!search.Error().empty()) SayError(search.Error());
}

void TEdReplDlg::ReplaceAllWithPrompt(TTextSearch& search, const std::string& replacement)
{
    TScriptMemo& memo = Memo();
    memo.BeginUndoGroup();
    size_t position = 0;
    while (position <= memo.TextView().size()) {
        const std::string_view text = memo.TextView();
        const std::optional<TTextRange> found = search.FindForward(text, position);
        if (!found) break;
        const std::optional<std::string> expanded = search.Expand(text, replacement);
        if (!expanded) break;
        memo.Select(static_cast<int32_t>(found->Start), static_cast<int32_t>(found->Length));
        memo.ScrollCaretIntoView();
        const int answer = Ask(ReplaceQuestion(), TMessageKind::Confirmation,
                               {TDialogButton::Yes, TDialogButton::No, TDialogButton::Cancel});
        if (answer != IDYES && answer != IDNO) break;
        const size_t end = answer == IDYES ? ReplaceOccurrence(memo, *found, *expanded) : found->End();
        memo.SetCaretIndex(static_cast<int32_t>(end));
        position = NextSearchStart(memo.TextView(), end, found->Length == 0);
    }
    memo.EndUndoGroup();
}

// Every occurrence replaced in the text at once, and the memo's changed stretch put in its place in one
// change: one undo step, one change notice, one paint.
void TEdReplDlg::ReplaceAllAtOnce(TTextSearch& search, const std::string& replacement)
{
    TScriptMemo& memo = Memo();
    const TReplaceAllResult result = ReplaceAllIn(memo.TextView(), search, replacement);
    if (!result.Error.empty() || result.Count == 0) return;
    memo.BeginUpdate();
    memo.HoldPainting();
    memo.ReplaceRange(static_cast<int32_t>(result.Changed.Start), static_cast<int32_t>(result.Changed.Length),
                      std::string_view(result.Text).substr(result.Changed.Start, result.ChangedLength));
    memo.ReleasePainting();
    memo.EndUpdate();
}
