// The quick help under a script memo: the strip and its help button laid out, the function list's look and keys, and UpdateQuickHelp and InsertFunction over the memo with the rules of the command definitions.
#include "manager/script_pane/quick_help_strip.h"

#include <algorithm>

#include "interpreter/translation.h"
#include "manager/command_defs/quick_help.h"
#include "ui/mark_scope.h"
#include "ui/script_memo.h"

namespace {

// The help button is square, as high as the strip.
int ButtonWidth(const RECT& bounds) { return std::max(0L, bounds.bottom - bounds.top); }

// The list's height: every entry shown while fewer than six, else a list that scrolls.
constexpr size_t kEntriesShownWhole = 6;
constexpr int kListExtra = 5;
constexpr int kScrollingListHeight = 95;
constexpr int kListWidth = 185;
constexpr int kFirstListHeight = 97;
// The list opens this far below the caret's top, under the line typed on.
constexpr int kBelowCaret = 20;

} // namespace

TQuickHelpStrip::TQuickHelpStrip(HWND parent, int stripId, int buttonId, const RECT& bounds)
    : rchQH_(parent, stripId, bounds), TBXButton1_(parent, buttonId, bounds)
{
    rchQH_.SetFont(TControlFont{.Name = "Arial", .Size = 9});
    TBXButton1_.SetText("?");
    TBXButton1_.SetHint(Tr("Command Reference"));
    TBXButton1_.OnClick = [this] {
        if (OnHelp) OnHelp();
    };
    rchQH_.OnEnter = [this] {
        if (OnEnter) OnEnter();
    };
    SetBounds(bounds);
}

void TQuickHelpStrip::SetBounds(const RECT& bounds)
{
    const int button = ButtonWidth(bounds);
    const RECT strip{bounds.left, bounds.top, std::max(bounds.left, bounds.right - button), bounds.bottom};
    rchQH_.SetBounds(strip);
    TBXButton1_.SetBounds({strip.right, bounds.top, bounds.right, bounds.bottom});
}

void TQuickHelpStrip::SetVisible(bool visible)
{
    rchQH_.SetVisible(visible);
    TBXButton1_.SetVisible(visible);
}

bool TQuickHelpStrip::Visible() const { return rchQH_.Visible(); }

void TQuickHelpStrip::Show(const std::string& text, size_t boldStart, size_t boldLength)
{
    rchQH_.SetStripText(text);
    if (boldLength > 0) rchQH_.SetBold(boldStart, boldLength);
}

std::string TQuickHelpStrip::HelpTopic() const { return StripHelpTopic(Text()); }

TFunctionList::TFunctionList(HWND parent, int id, int itemHeight)
    : TListBox(parent, id, ControlRect(0, 0, kListWidth, kFirstListHeight), false), itemHeight_(itemHeight)
{
    SetFont(TControlFont{.Name = "Arial", .Size = 8, .Colour = ::GetSysColor(COLOR_INFOTEXT)});
    Send(LB_SETITEMHEIGHT, 0, itemHeight_);
    SetSorted(true);
    SetVisible(false);
}

void TFunctionList::ShowAt(POINT at, const std::vector<std::string>& entries)
{
    SetItems(entries);
    const int height = entries.size() < kEntriesShownWhole ? itemHeight_ * static_cast<int>(entries.size()) + kListExtra
                                                           : kScrollingListHeight;
    const RECT now = Bounds();
    ::SetWindowPos(Handle(), HWND_TOP, at.x, at.y, now.right - now.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool TFunctionList::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CTLCOLORLISTBOX) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, ::GetSysColor(COLOR_INFOTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_INFOBK));
        result = reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_INFOBK));
        return true;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
        if (OnDoubleClick) OnDoubleClick();
        return false;
    }
    return TListBox::Reflected(message, wParam, lParam, result);
}

LRESULT TFunctionList::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Enter and Escape belong to the list, not to the dialog's default and cancel buttons.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DefaultMessage(message, wParam, lParam);
    // The key is seen with the selection it was pressed on (Up on the first entry leaves the list).
    if (message == WM_KEYDOWN && OnKey) OnKey(static_cast<uint32_t>(wParam));
    return TListBox::ControlMessage(message, wParam, lParam);
}

void UpdateQuickHelp(TFunctionList& list, TQuickHelpStrip& strip, int32_t line, uint32_t key, TScriptMemo& memo,
                     const TCommandDefinitions& definitions)
{
    list.SetVisible(false);
    const std::string text = memo.Line(line);
    const std::string selection = memo.SelectedText();
    const TMemoPlace caret = memo.Caret();
    const int32_t column = caret.Line == line ? caret.Column : static_cast<int32_t>(text.size());
    const TQuickHelp help = UpdateQuickHelp(
        TQuickHelpInput{.Line = text, .CaretColumn = column, .Selection = selection, .Key = key, .Inserting = list.Inserting()},
        definitions);
    if (help.Change == TQuickHelp::TChange::Clear) strip.Clear();
    if (help.Change == TQuickHelp::TChange::Show) strip.Show(help.Text, help.BoldStart, help.BoldLength);
    // Escape closed the list: its release does not open it again.
    if (key == VK_ESCAPE || help.Completions.empty()) return;
    const RECT memoBounds = memo.Bounds();
    const POINT caretPoint = memo.CaretPoint();
    list.ShowAt({memoBounds.left + caretPoint.x, memoBounds.top + caretPoint.y + kBelowCaret}, help.Completions);
}

void InsertFunction(TScriptMemo& memo, TFunctionList& list, int32_t line, uint32_t key,
                    const TCommandDefinitions& definitions)
{
    if (key == VK_UP && list.ItemIndex() <= 0) {
        memo.Focus();
        return;
    }
    if (key == VK_ESCAPE) {
        list.SetVisible(false);
        memo.Focus();
        return;
    }
    if (key != VK_RETURN) return;
    memo.Focus();
    list.SetVisible(false);
    const int chosen = list.ItemIndex();
    if (chosen < 0 || line < 0 || line >= memo.LineCount()) return;
    const std::string entry = list.Items().at(static_cast<size_t>(chosen));
    const TMarkScope inserting(list.InsertingMark());
    const TFunctionInsertion insertion = InsertedFunction(entry, memo.Line(line), definitions);
    memo.BeginUpdate();
    // The line completed on is never the memo's last: there is a line to go on to below it.
    if (memo.LineCount() == 1 || line == memo.LineCount() - 1) memo.InsertLine(memo.LineCount(), "");
    memo.ReplaceLine(line, insertion.Line);
    memo.EndUpdate();
    memo.SetCaret({line, insertion.CaretColumn});
}

bool EnterFunctionList(TFunctionList& list)
{
    if (!list.Visible()) return false;
    list.Focus();
    list.SetItemIndex(0);
    return true;
}
