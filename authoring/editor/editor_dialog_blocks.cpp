// TfrmEditor: the memo's context menu with the dialog block at the caret, the Dialog Designer and its Edit and Update From ClipBoard items, Paste kept in step with the clipboard, the image capture tool and Import Bitmap Data.
#include "authoring/editor/editor_window.h"

#include <system_error>

#include "authoring/designer/dialog_designer.h"
#include "authoring/designer/editor_dialog_blocks.h"
#include "authoring/designer/picture_data_lines.h"
#include "desktop/clipboard_guards.h"
#include "interpreter/translation.h"
#include "manager/code_builder/code_builder.h"
#include "manager/dialogs/file_dialog.h"
#include "manager/library/safe_save.h"
#include "manager/script_pane/script_clipboard.h"
#include "ui/application.h"
#include "ui/picture_files.h"

namespace {

// The designer's tool window stands this far right of and below the editor's top-left corner, and the
// code builder as far from the memo's.
constexpr int kDesignerOffset = 20;
constexpr int kBuilderOffset = 20;
constexpr char kBitmapExtension[] = "*.bmp";

} // namespace

// ---- The memo's context menu "popCCP".

void TfrmEditor::popCCPPopup(POINT screen)
{
    // The items come anew each time: the block's items of the last popup go with them.
    popCCP.Clear();
    popCCP.Add({.Caption = "Cu&t", .OnClick = [this] { actions_.Execute(Id(TEditorAction::Cut)); },
                .Enabled = actions_.Enabled(Id(TEditorAction::Cut))});
    popCCP.Add({.Caption = "&Copy", .OnClick = [this] { actions_.Execute(Id(TEditorAction::Copy)); },
                .Enabled = actions_.Enabled(Id(TEditorAction::Copy))});
    popCCP.Add({.Caption = "&Paste", .OnClick = [this] { actions_.Execute(Id(TEditorAction::Paste)); },
                .Enabled = actions_.Enabled(Id(TEditorAction::Paste))});
    const std::optional<TEditorDialogBlock> block =
        DialogBlockFrom(Editor.TextView(), static_cast<size_t>(insertionLine_));
    // A block start is edited in the designer, not in the code builder; one separator stands before
    // whichever items follow (none when nothing does).
    if (block) {
        popCCP.Add({.Caption = "-"});
        AddDialogBlockItems(*block);
    } else if (!Panel2->Text().empty()) {
        popCCP.Add({.Caption = "-"});
        // The builder's line would go into a memo that is the debug run's.
        popCCP.Add({.Caption = EditorText::EditInCodeBuilder, .OnClick = [this] { mnuCodeEditClick(); },
                    .Enabled = !Editor.ReadOnly()});
    }
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: at the caret.
        screen = Editor.CaretPoint();
        ::ClientToScreen(Editor.Handle(), &screen);
    }
    popCCP.Popup(Handle(), screen);
}

void TfrmEditor::AddDialogBlockItems(const TEditorDialogBlock& block)
{
    const size_t firstLine = block.FirstLine;
    popCCP.Add({.Caption = EditDialogItemText(block.Name), .OnClick = [this, firstLine] { EditDialogBlockClick(firstLine); }});
    const std::optional<std::string> clipboard = script_clipboard::ClipboardAnsiText(Handle());
    if (!clipboard || !ClipboardHoldsDialog(*clipboard, block.Name)) return;
    popCCP.Add({.Caption = UpdateDialogItemText(block.Name),
                .OnClick = [this, firstLine] { UpdateDialogFromClipboardClick(firstLine); }});
}

void TfrmEditor::mnuCodeEditClick()
{
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    const RECT memo = Editor.Bounds();
    EditLineInCodeBuilder(dialog_.CodeBuilder(), Editor, insertionLine_, window.left + memo.left + kBuilderOffset,
                          window.top + memo.top + kBuilderOffset);
    RefreshQuickHelp(0);
}

// ---- The dialog designer.

void TfrmEditor::Action2Execute()
{
    if (Editor.SelectionLength() > 0) Editor.Copy();
    const std::string_view text = Editor.TextView();
    if (const std::optional<TEditorDialogBlock> block = DialogBlockFrom(text, static_cast<size_t>(insertionLine_)))
        if (!PutBlockOnClipboard(DialogBlockClipboardText(text, *block))) return;
    ShowDesigner();
}

void TfrmEditor::EditDialogBlockClick(size_t firstLine)
{
    const bool wrap = Editor.WordWrap();
    Editor.SetWordWrap(false);
    const std::string_view text = Editor.TextView();
    const std::optional<TEditorDialogBlock> block = DialogBlockFrom(text, firstLine);
    const std::string blockText = block ? DialogBlockClipboardText(text, *block) : std::string();
    Editor.SetWordWrap(wrap);
    // The line was changed since the popup: there is no block to edit.
    if (!block) return;
    if (!PutBlockOnClipboard(blockText)) return;
    Application().ProcessMessages();
    ShowDesigner();
}

// The designer takes the block from the clipboard: without it there, it does not open.
bool TfrmEditor::PutBlockOnClipboard(const std::string& text)
{
    try {
        if (script_clipboard::PutClipboardText(Handle(), text)) return true;
        Ask(Tr(EditorText::ClipboardBusy), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
    } catch (const std::system_error& error) {
        Ask(Tr(EditorText::ClipboardBusy) + "\r\n" + error.what(), TMessageKind::Error, {TDialogButton::Ok},
            std::nullopt);
    }
    return false;
}

void TfrmEditor::ShowDesigner()
{
    if (!designer_)
        designer_ = std::make_unique<TDialogDesigner>(
            TDialogDesignerContext{Application(), services_.Settings, [this] { return Handle(); }});
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    designer_->Show(window.left + kDesignerOffset, window.top + kDesignerOffset, Editor.Lines());
}

// The clipboard is read again at the click: it may have changed since the menu opened. A block without
// its EndDialog> line is replaced only once the user agreed to lose the lines below it.
void TfrmEditor::UpdateDialogFromClipboardClick(size_t firstLine)
{
    const std::string clipboard = script_clipboard::ClipboardAnsiText(Handle()).value_or(std::string());
    TDialogUpdate update = DialogBlockUpdate(Editor.TextView(), firstLine, clipboard);
    if (update.Outcome == TDialogUpdateOutcome::NoEnd) {
        if (Ask(update.Question, TMessageKind::Confirmation, {TDialogButton::Yes, TDialogButton::No}, std::nullopt) != IDYES)
            return;
        update = DialogBlockUpdate(Editor.TextView(), firstLine, clipboard, true);
    }
    if (update.Outcome == TDialogUpdateOutcome::NotOnClipboard) {
        Ask(Tr(EditorText::DialogNotOnClipboard), TMessageKind::Information, {TDialogButton::Ok}, std::nullopt);
        return;
    }
    if (update.Outcome != TDialogUpdateOutcome::Replace) return;
    // One undo step brings the old block back.
    Editor.ReplaceRange(static_cast<int32_t>(update.Start), static_cast<int32_t>(update.End - update.Start), update.Text);
    ::SetFocus(Editor.Handle());
}

// ---- Paste in step with the clipboard.

void TfrmEditor::JoinClipboardListeners()
{
    listeningToClipboard_ = ::AddClipboardFormatListener(Handle()) != FALSE;
    ClipboardChanged();
}

void TfrmEditor::LeaveClipboardListeners()
{
    if (listeningToClipboard_) ::RemoveClipboardFormatListener(Handle());
    listeningToClipboard_ = false;
}

void TfrmEditor::ClipboardChanged()
{
    // While another window holds it open the clipboard is read at its next change.
    if (ClipboardHeldOpen()) return;
    const std::optional<std::string> text = script_clipboard::ClipboardAnsiText(Handle());
    Enable(TEditorAction::Paste, text && !text->empty());
}

// ---- The capture tool and Import Bitmap Data.

void TfrmEditor::TBXItem1Click()
{
    if (services_.OpenCaptureTool) services_.OpenCaptureTool(Handle());
}

void TfrmEditor::TBXItem30Click()
{
    std::string path;
    if (!ShowFileDialog(Handle(), kBitmapExtension, BitmapFilter(), false, false, false, true, path)) return;
    TDiskFileSystem files;
    std::error_code error;
    const std::optional<std::string> bytes = files.ReadWhole(path, error);
    if (!bytes) {
        Ask(CannotImportPictureText(path, error.message()), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
        return;
    }
    // Only a picture the program can read again goes into the script.
    const TPictureLoad picture = LoadPictureBytes(*bytes, false);
    if (!picture.Error.empty()) {
        Ask(CannotImportPictureText(path, picture.Error), TMessageKind::Error, {TDialogButton::Ok}, std::nullopt);
        return;
    }
    const std::string lines = ImportedBitmapText(Editor.TextView(), path, *bytes);
    Editor.ReplaceRange(static_cast<int32_t>(Editor.TextView().size()), 0, lines);
}
