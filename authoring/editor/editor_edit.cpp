// TfrmEditor: its edit actions (the clipboard with the paste rules, font, word wrap, all characters, trailing blanks, block comment), printing, help, About and the forums page.
#include "authoring/editor/editor_window.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include <shellapi.h>

#include "authoring/editor/editor_rules.h"
#include "desktop/clipboard_guards.h"
#include "interpreter/translation.h"
#include "manager/dialogs/help_window_wait.h"
#include "manager/main_window/web_pages.h"
#include "manager/script_pane/script_clipboard.h"
#include "manager/settings/settings_store.h"
#include "ui/application.h"
#include "ui/font_dialog.h"
#include "ui/print_dialog.h"
#include "ui/timer.h"
#include "ui/wait_cursor.h"

namespace {

// The memo's font when no setting names one: its design font.
constexpr char kDesignFontName[] = "Courier New";
constexpr int kDesignFontPoints = 10;

} // namespace

void TfrmEditor::Copy2Click()
{
    if (script_clipboard::SentToOtherForm(Handle(), WM_COPY)) return;
    Editor.Copy();
}

void TfrmEditor::Cut2Click()
{
    if (script_clipboard::SentToOtherForm(Handle(), WM_CUT)) return;
    Editor.Cut();
}

void TfrmEditor::Paste2Click()
{
    if (script_clipboard::SentToOtherForm(Handle(), WM_PASTE)) return;
    // Nothing happens while another window holds the clipboard open.
    const std::optional<script_clipboard::TClipboardText> pasted = script_clipboard::ReadClipboardText(Handle());
    if (!pasted) return;
    const std::string& text = pasted->Text;
    if (HasLineLongerThanLimit(text)) SwitchWordWrapOff();
    // Text from a web page loses its trailing blanks here; the clipboard keeps what it holds.
    const std::optional<std::string> trimmed = pasted->FromWebPage ? TrimWebPageBlanks(text) : std::nullopt;
    Editor.ReplaceSelection(trimmed ? *trimmed : text);
}

void TfrmEditor::SwitchWordWrapOff()
{
    Editor.SetWordWrap(false);
    Check(TEditorAction::WordWrap, false);
    Enable(TEditorAction::WordWrap, false);
}

void TfrmEditor::spFontClick()
{
    TFontChoice start{.Name = kDesignFontName, .PointSize = kDesignFontPoints};
    const std::string name = services_.Settings.ReadText(EditorSetting::FontName, {});
    const int32_t size = services_.Settings.ReadInteger(EditorSetting::FontSize, -1);
    if (!name.empty()) start.Name = name;
    if (size > 0) start.PointSize = size;
    const std::optional<TFontChoice> chosen = ChooseFontDialog(Handle(), start);
    if (!chosen) return;
    Editor.SetFont(TControlFont{.Name = chosen->Name, .Size = chosen->PointSize, .Bold = chosen->Bold,
                                .Italic = chosen->Italic});
    services_.Settings.WriteText(EditorSetting::FontName, chosen->Name);
    services_.Settings.WriteInteger(EditorSetting::FontSize, chosen->PointSize);
}

void TfrmEditor::allcharsClick()
{
    const bool on = !Checked(TEditorAction::ShowAllChars);
    Check(TEditorAction::ShowAllChars, on);
    Editor.SetShowAllCharacters(on);
    services_.Settings.WriteSetting(EditorSetting::ShowAllChars, on ? "1" : "0");
}

void TfrmEditor::WordWrapClick()
{
    const bool on = !Checked(TEditorAction::WordWrap);
    Check(TEditorAction::WordWrap, on);
    Editor.SetWordWrap(on);
    services_.Settings.WriteSetting(EditorSetting::WordWrap, on ? "1" : "0");
}

void TfrmEditor::actBackupClick()
{
    const bool on = !Checked(TEditorAction::BackupOnSave);
    Check(TEditorAction::BackupOnSave, on);
    services_.Settings.WriteSetting(EditorSetting::BackupOnSave, on ? kBackupOn : kBackupOff);
}

void TfrmEditor::RemoveTrailingClick()
{
    const TWaitCursor hourglass;
    const std::vector<std::string> before = Editor.Lines();
    const TMemoPlace caret = Editor.Caret();
    const TTrimmedLines after = RemoveTrailingSpaces(before, {caret.Line, caret.Column});
    Editor.BeginUpdate();
    for (size_t line = 0; line < before.size(); ++line)
        if (before[line] != after.Lines[line]) Editor.ReplaceLine(static_cast<int32_t>(line), after.Lines[line]);
    Editor.EndUpdate();
    Editor.SetCaret({after.Caret.Line, after.Caret.Column});
}

void TfrmEditor::BlockCommentClick() { Editor.ReplaceSelection(BlockCommented(Editor.SelectedText())); }

void TfrmEditor::spPrintClick()
{
    const TPrinterDC printer = ChoosePrinter(Handle());
    if (!printer) return;
    if (!Editor.Print(printer.Get(), dialog_.MacroName()))
        Ask(Tr("The script could not be printed."), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
}

// Help for the command of the caret's line (or the word at the caret); Enter goes to the help window
// only once it is there, never to whatever window is in front.
void TfrmEditor::ShowContextHelp()
{
    ::SetFocus(Editor.Handle());
    if (!services_.ShowHelp) return;
    const TMemoPlace caret = Editor.Caret();
    const std::string line = Editor.Line(caret.Line);
    services_.ShowHelp(0, HelpKeyword(line, caret.Column));
    // The help window may come a moment later: it is looked for on a timer for a while.
    helpWait_ = std::make_unique<TTimer>();
    AwaitHelpWindow(*helpWait_);
}

void TfrmEditor::AboutClick()
{
    if (aboutShowing_ || !services_.ShowAbout) return;
    const TMarkScope showing(aboutShowing_);
    services_.ShowAbout();
}

void TfrmEditor::SupportForumsClick()
{
    const std::string address = SupportForumsAddress(Tr(kWebReferrerTag));
    ::ShellExecuteA(Handle(), "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
