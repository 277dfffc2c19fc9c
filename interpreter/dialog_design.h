// A dialog block as the designer holds it: a plain model of the form, its tab books and controls, read from the clipboard text of a block and written back as one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/script_dialogs.h"

// Where a control sits: on the form (no tab book), or on a page of a tab book of the same design.
struct TDesignParent {
    int32_t TabBook = -1;  // the tab book's index in TDialogDesign::Controls; -1 for the form
    int32_t Page = -1;     // the page's index in that tab book's Pages

    bool OnForm() const { return TabBook < 0; }
    bool operator==(const TDesignParent&) const = default;
};

// One component of the design form. Fields are kept as the designer keeps them: texts literally, as
// written in the block, numbers as plain whole numbers. The fields a kind does not have stay empty.
struct TDesignControl {
    TDialogControlKind Kind = TDialogControlKind::Label;
    std::string Name;  // written for edits, memos, list and combo boxes, radio groups, check boxes,
                       // images and progress bars; given by the system to buttons, labels and tab books
    TDesignParent Parent;
    // The place among the windowed controls of the same parent, 0 first; -1 for labels and images,
    // which take no focus.
    int32_t TabOrder = -1;
    TDialogBounds Bounds;  // labels keep no width and height, edits and combo boxes no height
    std::string Caption;   // buttons, labels, radio groups, check boxes
    std::string Text;      // edits (the whole rest of the line, commas included), memos ("%CRLF%" kept)
    std::vector<std::string> Items;  // list boxes, combo boxes, radio groups
    std::string Picture;   // buttons (empty: none), images
    std::string Hint;      // buttons
    int32_t Number = 0;    // a button's result, a radio group's index, an image's tag, a progress bar's position
    bool MultiSelect = false;   // list boxes
    bool Transparent = false;   // labels
    bool Checked = false;       // check boxes
    std::string CheckedText;    // check boxes: a state text other than "true" or "false", kept as read
    // Tab books: the page captions in page order, the page shown, and whether the book fills the form.
    std::vector<std::string> Pages;
    int32_t ActivePage = -1;
    bool FillsForm = false;
};

// The design form and its components, in the order of their creation.
struct TDialogDesign {
    std::string Name;  // empty for a dialog not read from a block
    std::string Caption;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    bool CenteredLeft = false;
    bool CenteredTop = false;
    // A Left or Top line gave a number (0 included): the design form goes there.
    bool HasLeft = false;
    bool HasTop = false;
    std::string Min, Max, Close, Resize;  // kept as read; written back when not empty
    std::vector<std::string> KeptLines;   // the MainMenu, FileBrowse, Default and Font lines as read
    std::vector<TDesignControl> Controls;
};

struct TDialogDesignRead {
    std::optional<TDialogDesign> Design;
    std::string Error;  // why nothing was read
    // The body lines that were dropped (not blank, and no key of a block), counted from 1 for the
    // Dialog> line, so that the designer can say what it left out.
    std::vector<size_t> DroppedLines;
};

// Reads a whole block: at least two lines, the first a Dialog> line and the last the EndDialog> line of
// the same name; every line goes through the body-line rules. Lines of other keys are dropped.
TDialogDesignRead ReadDialogDesign(std::string_view text);

// The block of `design`, every line ended by CR LF. A design without a name is named after the
// dialog blocks of `editorText` (see NewDialogName), and its caption becomes that name.
std::string WriteDialogDesign(const TDialogDesign& design, std::string_view editorText);

// "Dialog" and 1 more than the number of lines of `editorText` holding "DIALOG>" in any letter case.
std::string NewDialogName(std::string_view editorText);

// `prefix` and the smallest number from 1 to 32768 that no component of `design` carries with it
// (names compare in any letter case); empty when all are taken.
std::string UniqueDesignName(const TDialogDesign& design, std::string_view prefix);

// Items as a block's line writes them: joined by "%CRLF%", an empty last item followed by one more so
// that reading the text back brings it again.
std::string DesignItemsText(const std::vector<std::string>& items);

// Whether a control of `kind` has a place in its parent's tab order.
bool IsWindowedDesignKind(TDialogControlKind kind);
