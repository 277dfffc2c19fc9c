// TfrmVarEx: the tree of the script's variables and their lines filling a sizeable tool window above its status bar, and the double click that goes to a line or inserts a name.
#include "authoring/var_explorer/var_explorer_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include <commctrl.h>

#include "authoring/var_explorer/assigned_variables.h"
#include "manager/dialogs/place_dialog.h"
#include "ui/form_translation.h"
#include "ui/script_memo.h"
#include "ui/wait_cursor.h"

namespace {

// Only the starting size, as the window can be resized; LayOut fits the children to whatever the
// client area becomes.
constexpr int kWidth = 320;
constexpr int kHeight = 420;

TFormParams VarExFormParams(const TVarExContext& context)
{
    TFormParams params;
    params.ClassName = kVarExFormClass;
    params.Caption = VarExText::Caption;
    params.BorderStyle = TBorderStyle::Sizeable;
    params.Width = kWidth;
    params.Height = kHeight;
    params.Owner = context.Owner;
    return params;
}

// Each variable, then its lines.
std::vector<TTreeNodeSpec> NodesOf(const std::vector<TAssignedVariable>& variables)
{
    // The levels, 0 for a name and 1 for a line, are what tvVarExDblClick later reads back through
    // Depth to tell the two kinds of node apart.
    std::vector<TTreeNodeSpec> nodes;
    for (const TAssignedVariable& variable : variables) {
        nodes.push_back({variable.Name, 0});
        for (const TAssigningLine& line : variable.Lines) nodes.push_back({AssigningLineText(line), 1});
    }
    return nodes;
}

} // namespace

// The tree starts with a placeholder rectangle; its real size comes from LayOut, which needs the
// status bar's height and so runs after both children exist.
TfrmVarEx::TfrmVarEx(const TVarExContext& context)
    : TForm(context.Application, VarExFormParams(context)), context_(context),
      tvVarEx(Handle(), VarExControl::Tree, RECT{0, 0, 10, 10}), StatusBar1(Handle())
{
    // A tool window: a thin caption, no minimise or maximise box, no place on the task bar.
    const auto style = static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE));
    ApplyWindowStyles(Handle(), style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX), exStyle | WS_EX_TOOLWINDOW);
    StatusBar1.SetText(0, VarExText::Status);
    tvVarEx.OnSelectionChanged = [this](size_t index) { current_ = index; };
    LayOut();
    TranslateForm(*this);
}

TfrmVarEx::~TfrmVarEx() = default;

int TfrmVarEx::ShowExplorer()
{
    // The tree is filled before the modal loop starts, so each show reflects the editor's lines at
    // that moment.
    FormShow();
    return ShowPlacedModal(*this, context_.Owner, nullptr);
}

void TfrmVarEx::FormShow()
{
    const TWaitCursor hourglass;
    // The remembered index belongs to the previous list of nodes and would point at an unrelated
    // one after the rebuild.
    current_.reset();
    tvVarEx.SetNodes(NodesOf(AssignedVariables(context_.Editor.Lines(), context_.Definitions)));
}

void TfrmVarEx::tvVarExDblClick()
{
    // Nothing selected yet, or an index beyond the present nodes, leaves both the editor and the
    // window as they are.
    if (!current_ || *current_ >= tvVarEx.Count()) return;
    const std::string& text = tvVarEx.Text(*current_);
    if (tvVarEx.Depth(*current_) > 0) {
        // An editor without lines would give -1 here; the lower bound of 0 keeps the range for the
        // clamp valid.
        const int32_t last = std::max(0, context_.Editor.LineCount() - 1);
        const int32_t line = std::clamp(StrToIntZero(text) - 1, 0, last);
        context_.Editor.SetCaret({line, 0});
        context_.Editor.ScrollCaretIntoView();
        ::SetFocus(context_.Editor.Handle());
    } else {
        // `text` refers to the string returned by the tree, so it is used before Close.
        context_.Editor.ReplaceSelection(text);
    }
    Close();
}

void TfrmVarEx::LayOut()
{
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // The status bar adjusts itself first, because its height is subtracted from the client area
    // to get the tree's. In a window lower than the bar the tree's height stops at 0 instead of
    // going negative.
    StatusBar1.Resize();
    const int treeHeight = std::max(0, static_cast<int>(client.bottom) - StatusBar1.Height());
    ::MoveWindow(tvVarEx.Handle(), 0, 0, client.right, treeHeight, TRUE);
}

LRESULT TfrmVarEx::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        RunGuarded("variable explorer layout", [&] { LayOut(); });
        break;
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from other controls, such as the status bar, go on to TForm.
        if (header.hwndFrom != tvVarEx.Handle()) break;
        LRESULT result = 0;
        if (header.code == NM_DBLCLK) {
            RunGuarded("variable explorer double click", [&] { tvVarExDblClick(); });
            // Handled: the tree does not expand or collapse the node under it too.
            return TRUE;
        }
        // Everything but the double click is left to the tree control, which also fills in the
        // answer Windows expects.
        tvVarEx.HandleNotify(header, result);
        return result;
    }
    default:
        break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
