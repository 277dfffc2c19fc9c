// TfrmVarEx: the variable explorer window: the variables the editor's script writes, each with the lines that set it; a double click on a line goes there, on a name inserts it, and closes the window.
#pragma once

#include <cstddef>
#include <optional>

#include <windows.h>

#include "ui/form.h"
#include "ui/status_bar.h"
#include "ui/tree_view.h"

class TCommandDefinitions;
class TScriptMemo;

inline constexpr char kVarExFormClass[] = "TfrmVarEx";

namespace VarExText {
inline constexpr char Caption[] = "Variable Explorer";
inline constexpr char Status[] = "Double Click to Insert Variable or Goto Line";
} // namespace VarExText

namespace VarExControl {
inline constexpr int Tree = 0x3201;  // "tvVarEx"
} // namespace VarExControl

struct TVarExContext {
    TApplication& Application;
    // The editor window: the explorer's owner, which it stands centred on.
    HWND Owner = nullptr;
    // The editor's memo: its lines are read, its caret moved and its selection replaced.
    TScriptMemo& Editor;
    // What each command returns (the properties dialog's command definitions).
    const TCommandDefinitions& Definitions;
};

class TfrmVarEx final : public TForm {
public:
    explicit TfrmVarEx(const TVarExContext& context);
    ~TfrmVarEx() override;

    // FormShow, then the window modally, centred on the editor, until a double click or the close box.
    int ShowExplorer();
    // Builds the tree from the editor's lines (the show does it).
    void FormShow();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void LayOut();
    // On the remembered node: a line node puts the editor's caret at that line's start, a name node
    // replaces the editor's selection by the name; then the window closes.
    void tvVarExDblClick();

    TVarExContext context_;
    TTreeView tvVarEx;
    TStatusBar StatusBar1;
    // The node being selected (tvVarExChanging).
    std::optional<size_t> current_;
};
