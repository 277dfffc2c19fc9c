// The kinds of control as the dialog designer shows them: class names, the palette's pages, the names and sizes new controls take, and which bounds a dialog block keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/dialog_design.h"

// The class name of a kind: "TLabel", "TBitBtn" (buttons), "TEdit", "TMemo", "TCheckBox", "TListBox",
// "TComboBox", "TRadioGroup", "TImage", "TProgressBar", "TPageControl" (tab books), "TTabSheet" (pages).
std::string_view DesignClassName(TDialogControlKind kind);
// The kind of a class name written exactly as DesignClassName writes it.
std::optional<TDialogControlKind> DesignKindOfClass(std::string_view className);

// A palette button's tooltip: the class name without its first letter, "Button" for the bitmap button.
std::string_view PaletteHint(TDialogControlKind kind);
// The start of the names the designer gives: "ziv" and the palette hint ("zivButton", "zivPageControl").
std::string DesignNamePrefix(TDialogControlKind kind);

struct TPalettePage {
    std::string_view Caption;
    std::vector<TDialogControlKind> Kinds;  // after the arrow, in button order
};
// "Objects" (label, edit, memo, bitmap button, check box, list box, combo box) and "More" (image,
// radio group, progress bar, page control).
const std::vector<TPalettePage>& PalettePages();

// Whether the block carries a control's width, and its height. Labels size to their caption; edits,
// combo boxes and check boxes take the height of their font. The window side measures what the block does not carry.
bool BlockKeepsWidth(TDialogControlKind kind);
bool BlockKeepsHeight(TDialogControlKind kind);

struct TDesignSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
// The size a control placed from the palette takes; labels 0 by 0 until their caption is measured.
TDesignSize DefaultDesignSize(TDialogControlKind kind);

// A control of `kind` as the palette places it: its default size, and its name as its caption (labels,
// buttons, check boxes, radio groups) or text (edits, memos). Tab books start without pages.
TDesignControl NewDesignControl(TDialogControlKind kind, const std::string& name);

// Whether `name` can name a component: a letter or "_", then letters, digits and "_".
bool IsComponentName(std::string_view name);

// The texts of a control made what a dialog block's line can hold: a line break (CR LF, LF or CR) in a
// one-line text becomes "%CRLF%", and items holding one are split at it. A memo's text keeps its breaks:
// the block writes them as "%CRLF%" itself.
void KeepTextsOnOneLine(TDesignControl& control);
