// The dialog definition block's lines: the first and end lines, body lines as key and value, and each key's fields as written (before any value resolution).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The keys of body lines; Unknown for any other text before the "=" (and for a line without one).
enum class TDialogKey : uint8_t {
    Unknown,
    Caption,
    Width,
    Height,
    Left,
    Top,
    Min,
    Max,
    Close,
    Resize,
    Font,
    Default,
    MainMenu,
    FileBrowse,
    TabBook,
    TabPage,
    Button,
    Edit,
    Memo,
    ListBox,
    ComboBox,
    RadioGroup,
    Label,
    CheckBox,
    Image,
    ProgressBar,
};

// A body line taken apart: "EndTabBook" (any letter case, blanks around it), or key "=" value.
struct TDialogBodyLine {
    bool EndTabBook = false;
    TDialogKey Key = TDialogKey::Unknown;
    std::string KeyText;  // the text before the first "=" without the line's leading blanks and tabs
    std::string Value;    // everything after the first "=", untrimmed
};

TDialogBodyLine ReadDialogBodyLine(std::string_view line);

// A Dialog> line: the word before its first ">", after leading blanks, is "Dialog" in any letter case.
// `name` takes everything after the ">", unchanged.
bool IsDialogStartLine(std::string_view line, std::string* name = nullptr);
// The builder's end line: its first six characters after leading blanks are "ENDDIA" in any letter case,
// and its text after the first ">" equals `dialogName` exactly.
bool IsDialogEndLine(std::string_view line, std::string_view dialogName);
// An EndDialog> line: the word before its first ">", after leading blanks, is "EndDialog" in any letter
// case. `name` takes everything after the ">", unchanged.
bool IsDialogEndMarkLine(std::string_view line, std::string* name = nullptr);
// The designer's end line: an EndDialog> line whose text after the ">" is exactly `dialogName`.
bool IsDesignerDialogEndLine(std::string_view line, std::string_view dialogName);

// Items of list boxes, combo boxes and radio groups: every "%CRLF%" (any letter case) made a line break.
std::string ExpandItemBreaks(std::string_view items);
// Items text as a string list takes it: one item per line (CR LF, LF or CR); a final break adds no item.
std::vector<std::string> SplitItemsText(std::string_view text);
// A string list's text: every item followed by CR LF.
std::string ItemsText(const std::vector<std::string>& items);

// The fields of each control key and of the keys with more than one field, as written. Fields are cut at
// commas from the left and the last takes the rest, commas included; a field without a comma after it
// takes all that is left, and the fields after it are empty.
struct TButtonFields {
    std::string Caption, Left, Top, Width, Height, Result;
    std::string Picture;  // empty: no picture
    std::string Hint;     // literal
};
TButtonFields SplitButtonLine(std::string_view value);

struct TEditFields {
    std::string Name, Left, Top, Width;
    std::string Text;          // the builder's text: the rest up to its first comma
    bool HasPasswordPart = false;
    std::string PasswordPart;  // after that comma; its first resolved character masks the text
    std::string WholeText;     // the designer's text: the whole rest, commas included
};
TEditFields SplitEditLine(std::string_view value);

struct TMemoFields {
    std::string Name, Left, Top, Width, Height, Text;
};
TMemoFields SplitMemoLine(std::string_view value);

struct TListBoxFields {
    std::string Name, Left, Top, Width, Height;
    std::string Items;  // as written, without the multi-select flag
    bool HasMultiSelectFlag = false;
    bool MultiSelect = false;
};
TListBoxFields SplitListBoxLine(std::string_view value);

struct TComboBoxFields {
    std::string Name, Left, Top, Width, Items;
};
TComboBoxFields SplitComboBoxLine(std::string_view value);

struct TRadioGroupFields {
    std::string Name, Caption, Left, Top, Width, Height, Items, Index;
};
TRadioGroupFields SplitRadioGroupLine(std::string_view value);

struct TLabelFields {
    std::string Caption, Left, Top;
    bool HasTransparentPart = false;
    std::string Transparent;  // "TRUE" (after resolution, upper-cased) makes the label transparent
};
TLabelFields SplitLabelLine(std::string_view value);

struct TCheckBoxFields {
    std::string Name, Caption, Left, Top, Width, Checked;
};
TCheckBoxFields SplitCheckBoxLine(std::string_view value);

struct TImageFields {
    std::string Picture, Left, Top, Width, Height, Name, Tag;
};
TImageFields SplitImageLine(std::string_view value);

struct TProgressBarFields {
    std::string Name, Left, Top, Width, Height, Position;
};
TProgressBarFields SplitProgressBarLine(std::string_view value);

struct TTabBookFields {
    std::string Name, Left, Top, Width, Height, Client;  // client "1" (exactly): fills the form
};
TTabBookFields SplitTabBookLine(std::string_view value);

struct TFontFields {
    std::string Name, Size;
};
TFontFields SplitFontLine(std::string_view value);

struct TMenuItemFields {
    std::string Caption, Number;
};
struct TMainMenuFields {
    std::string Caption;
    std::vector<TMenuItemFields> Items;
};
// Each item is a caption, "(", a number and ")": its last character is dropped, whatever it is, and
// it is cut at its last "(" (an item without one is all caption, number empty).
TMainMenuFields SplitMainMenuLine(std::string_view value);

struct TFileBrowseFields {
    std::string ButtonCaption, EditName;
    std::string Filter = "All Files|*.*";
    std::string Mode = "OPEN";
    std::string Initial;  // "folder,file"
};
// An optional field that is missing or empty keeps its default.
TFileBrowseFields SplitFileBrowseLine(std::string_view value);
