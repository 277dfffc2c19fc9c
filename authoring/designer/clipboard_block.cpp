// The first look the designer's Load from Clipboard takes at the clipboard's text.
#include "authoring/designer/clipboard_block.h"

#include <vector>

#include "interpreter/dialog_block.h"
#include "interpreter/translation.h"

// Judges the text by its first and last lines alone; what lies between is not looked at. The first
// line must be tested first, because it yields the name that the last line has to carry.
TClipboardBlockCheck CheckClipboardBlock(std::string_view text)
{
    const std::vector<std::string> lines = SplitItemsText(text);
    TClipboardBlockCheck check;
    // The result's default outcome is TooShort with no message, so it is returned as it stands.
    if (lines.size() < 2) return check;
    if (!IsDialogStartLine(lines.front(), &check.Name)) {
        check.Outcome = TClipboardBlockOutcome::NoDialog;
        check.Message = Tr("No dialog data in clipboard");
        return check;
    }
    if (!IsDesignerDialogEndLine(lines.back(), check.Name)) {
        check.Outcome = TClipboardBlockOutcome::NoEnd;
        check.Message = Tr("Clipboard does not end with") + " EndDialog>" + check.Name;
        return check;
    }
    check.Outcome = TClipboardBlockOutcome::Block;
    return check;
}
