// TfrmMacro's Script page: the palette and the code builder's insertion, the memo's keys, mouse and popup, the quick help and the function list over the memo, help for a command's topic, and the cursor monitor on the top strip.
#include "manager/properties/macro_form_window.h"

#include <algorithm>
#include <system_error>

#include "interpreter/translation.h"
#include "manager/command_defs/quick_help.h"
#include "manager/dialogs/help_window_wait.h"
#include "manager/script_pane/script_clipboard.h"
#include "manager/settings/settings_store.h"

namespace {

// The narrowest palette (a stored width below 1 reads as it), and the quick-help strip's height.
constexpr int kMinimumPaletteWidth = 35;
constexpr int kQuickHelpHeight = 22;
// The code builder opens this far right of and below the dialog's top-left corner.
constexpr int kBuilderOffset = 20;

constexpr char kPaletteWidthValue[] = "MacroSplit";
constexpr char kNotCopied[] = "The text could not be put on the clipboard.";

enum TEditItem : size_t { kUndoItem, kCutItem, kCopyItem, kPasteItem, kSelectAllItem, kCodeBuilderItem };

bool Held(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

} // namespace

void TfrmMacro::TForm::BindScriptHandlers()
{
    TMacroFormControls& c = controls_;
    c.lstScript.OnKey = [this](UINT message, WPARAM key) { return ScriptKey(message, key); };
    c.lstScript.OnMouseUp = [this] { lstScriptMouseUp(); };
    c.lstScript.OnContextMenu = [this](POINT screen) { popEditPopup(screen); };
    c.lstFuncs.OnKey = [this](uint32_t key) {
        InsertFunction(controls_.lstScript, controls_.lstFuncs, insertionLine_, key, definitions_);
    };
    c.lstFuncs.OnDoubleClick = [this] {
        InsertFunction(controls_.lstScript, controls_.lstFuncs, insertionLine_, VK_RETURN, definitions_);
    };
    c.QuickHelp.OnEnter = [this] { controls_.lstScript.Focus(); };
    c.QuickHelp.OnHelp = [this] { ShowTopicHelp(controls_.QuickHelp.HelpTopic()); };
    c.tvCommands.OnCommand = [this](const std::string& command) { tvCommandsDblClick(command); };
    c.tvCommands.Fill(definitions_);
    c.Splitter1.OnMoved = [this](int) { LayOutScriptPage(); };
    c.sbPosRel.OnClick = [this] { sbPosRelClick(); };

    popEdit.Add({.Caption = "&Undo", .OnClick = [this] { controls_.lstScript.Undo(); }});
    popEdit.Add({.Caption = "Cu&t", .OnClick = [this] { CutScript(); }});
    popEdit.Add({.Caption = "&Copy", .OnClick = [this] { CopyScript(); }});
    popEdit.Add({.Caption = "&Paste", .OnClick = [this] { PasteScript(); }});
    popEdit.Add({.Caption = "Select &All", .OnClick = [this] { controls_.lstScript.SelectAll(); }});
    popEdit.Add({.Caption = "Edit in Code Builder", .OnClick = [this] { EditLineWithBuilder(); }});
}

// The palette down the left of the page, the splitter beside it, the memo right of it with the quick
// help under it.
void TfrmMacro::TForm::LayOutScriptPage()
{
    TMacroFormControls& c = controls_;
    RECT page{};
    ::GetClientRect(c.Pages[static_cast<size_t>(TMacroPage::Script)]->Handle(), &page);
    c.Splitter1.Layout(0, page.bottom);
    const int palette = c.Splitter1.Position();
    const int memoLeft = palette + c.Splitter1.Thickness();
    const int helpTop = std::max(0, static_cast<int>(page.bottom) - kQuickHelpHeight);
    c.tvCommands.SetBounds({0, 0, palette, page.bottom});
    c.lstScript.SetBounds({memoLeft, 0, std::max(memoLeft, static_cast<int>(page.right)), helpTop});
    c.QuickHelp.SetBounds({memoLeft, helpTop, std::max(memoLeft, static_cast<int>(page.right)), page.bottom});
}

// On show: the palette's width from the registry, the insertion line from the caret, the warning about
// missing command definitions, the quick help for the first line, and the cursor monitor from scratch.
void TfrmMacro::TForm::ShowScriptPage()
{
    TMacroFormControls& c = controls_;
    const int width = context_.Settings.ReadInteger(kPaletteWidthValue, c.Splitter1.Position());
    c.Splitter1.SetPosition(width < 1 ? kMinimumPaletteWidth : width);
    LayOutScriptPage();
    insertionLine_ = c.lstScript.Caret().Line;
    cursorMonitor_.Reset();
    cursorMonitor_.SetRunning(true);
    UpdateQuickHelp(c.lstFuncs, c.QuickHelp, 0, 0, c.lstScript, definitions_);
}

void TfrmMacro::TForm::ClearScriptPage()
{
    controls_.QuickHelp.Clear();
    controls_.lstFuncs.SetVisible(false);
    cursorMonitor_.Reset();
    helpWait_.SetEnabled(false);
}

void TfrmMacro::TForm::WriteScriptPageSize()
{
    context_.Settings.WriteInteger(kPaletteWidthValue, controls_.Splitter1.Position());
}

// The memo's keys before the memo handles them: true when the key was taken here.
bool TfrmMacro::TForm::ScriptKey(UINT message, WPARAM key)
{
    if (message == WM_KEYUP) {
        lstScriptKeyUp(static_cast<uint32_t>(key));
        return false;
    }
    if (message != WM_KEYDOWN) return false;
    if (key == VK_DOWN) return EnterFunctionList(controls_.lstFuncs);
    if (key == VK_INSERT && Held(VK_CONTROL)) {
        CopyScript();
        return true;
    }
    if (key == VK_INSERT && Held(VK_SHIFT)) {
        PasteScript();
        return true;
    }
    if (key == VK_DELETE && Held(VK_SHIFT)) {
        CutScript();
        return true;
    }
    return false;
}

void TfrmMacro::TForm::lstScriptKeyUp(uint32_t key)
{
    if (key == 'A' && Held(VK_CONTROL)) controls_.lstScript.SelectAll();
    RefreshQuickHelp(key);
}

void TfrmMacro::TForm::lstScriptMouseUp() { RefreshQuickHelp(0); }

// The insertion line taken from the caret, and the strip and the list for it.
void TfrmMacro::TForm::RefreshQuickHelp(uint32_t key)
{
    TMacroFormControls& c = controls_;
    insertionLine_ = c.lstScript.Caret().Line;
    UpdateQuickHelp(c.lstFuncs, c.QuickHelp, insertionLine_, key, c.lstScript, definitions_);
}

POINT TfrmMacro::TForm::BuilderPoint() const
{
    RECT bounds{};
    ::GetWindowRect(Handle(), &bounds);
    return {bounds.left + kBuilderOffset, bounds.top + kBuilderOffset};
}

// A click on a command of the palette: the code builder for it, and its text at the insertion line.
void TfrmMacro::TForm::tvCommandsDblClick(const std::string& command)
{
    if (codeBuilder_.Running()) return;
    const POINT at = BuilderPoint();
    const std::string text = codeBuilder_.Build(command, at.x, at.y, {});
    if (!text.empty()) InsertScriptLine(text);
}

// The builder's text (its option lines and its command) goes in before the insertion line; the caret
// and the insertion line go to the line after it, so that the next command follows this one.
void TfrmMacro::TForm::InsertScriptLine(const std::string& text)
{
    TScriptMemo& memo = controls_.lstScript;
    const int32_t line = std::clamp(insertionLine_, 0, memo.LineCount() - 1);
    const int32_t before = memo.LineCount();
    memo.InsertLine(line, text);
    insertionLine_ = line + std::max(1, memo.LineCount() - before);
    memo.SetCaret({insertionLine_, 0});
    memo.Focus();
    RefreshQuickHelp(0);
}

void TfrmMacro::TForm::popEditPopup(POINT screen)
{
    TScriptMemo& memo = controls_.lstScript;
    const bool selected = memo.SelectionLength() > 0;
    popEdit.Item(kUndoItem).Enabled = memo.CanUndo();
    popEdit.Item(kCutItem).Enabled = selected;
    popEdit.Item(kCopyItem).Enabled = selected;
    popEdit.Item(kSelectAllItem).Enabled = true;
    popEdit.Item(kCodeBuilderItem).Enabled = !controls_.QuickHelp.Text().empty();
    // From the keyboard the menu opens at the caret.
    if (screen.x == -1 && screen.y == -1) {
        screen = memo.CaretPoint();
        ::ClientToScreen(memo.Handle(), &screen);
    }
    popEdit.Popup(Handle(), screen);
}

void TfrmMacro::TForm::EditLineWithBuilder()
{
    const POINT at = BuilderPoint();
    EditLineInCodeBuilder(codeBuilder_, controls_.lstScript, insertionLine_, at.x, at.y);
    RefreshQuickHelp(0);
}

// Help for a command's topic; the viewer's window, once there, is given Enter (nothing else is).
void TfrmMacro::TForm::ShowTopicHelp(const std::string& topic)
{
    if (topic.empty() || !context_.ShowKeywordHelp) return;
    context_.ShowKeywordHelp(topic);
    AwaitHelpWindow(helpWait_);
}

void TfrmMacro::TForm::CopyScript() { CopyOrCut(false); }

void TfrmMacro::TForm::CutScript() { CopyOrCut(true); }

// A copy the clipboard refused is told; a cut then keeps its text in the memo.
void TfrmMacro::TForm::CopyOrCut(bool cut)
{
    try {
        if (cut)
            script_clipboard::CutFromMemo(Handle(), controls_.lstScript);
        else
            script_clipboard::CopyFromMemo(Handle(), controls_.lstScript);
    } catch (const std::system_error& error) {
        Ask(Tr(kNotCopied) + kLineBreak + error.what(), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
    }
}

void TfrmMacro::TForm::PasteScript() { script_clipboard::PasteIntoMemo(Handle(), controls_.lstScript); }

void TfrmMacro::TForm::sbPosRelClick()
{
    const RECT button = controls_.sbPosRel.Bounds();
    POINT under{button.left, button.bottom};
    ::ClientToScreen(Handle(), &under);
    cursorMonitor_.PopOptions(under);
}
