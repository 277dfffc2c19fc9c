// Controls of a design as form text, the designer's clipboard format for cut, copy and paste: the writer, and a defensive reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/dialog_design.h"

// The shape of the text, one object per control:
//
//   object TBitBtn
//     Name = 'zivButton1'
//     Left = 10
//     Top = 20
//     Width = 75
//     Height = 25
//     TabOrder = 0
//     Number = 1
//     Caption = 'OK'#13#10'there'
//   end
//   object TPageControl
//     ...
//     object TTabSheet
//       Caption = 'Page1'
//       object TEdit
//         ...
//       end
//     end
//   end
//
// - "object" and a class name (DesignClassName) open an object, "end" closes it. Its other lines are
//   "Field = value", named as the fields of TDesignControl: Left, Top, Width and Height always; Name,
//   TabOrder, Number, ActivePage, Caption, Text, Picture, Hint, CheckedText, Items, MultiSelect,
//   Transparent, Checked and FillsForm when they differ from a new control's (empty, 0, -1, False).
// - Values: a whole number (a "-" and decimal digits, 32 bits); True or False; a text, made of quoted
//   runs ('' is a quote inside one) and #n for the byte n (written for bytes below 32 and 127) with
//   nothing between them; Items: "(" at the end of its line, one text on each line after it, then ")".
// - A tab book (TPageControl) holds its pages as TTabSheet objects in page order, each with its Caption
//   and the objects of the page's controls; no other object holds objects.
// - Each level is indented by two blanks, so the Left and Top lines of the outermost objects, and only
//   they, begin with "  Left = " and "  Top = "; reading ignores indents, blank lines and CR.

// `piece` holds controls in component order; a control's Parent.TabBook is the index of its tab book in
// `piece` (and is written inside that book's page), -1 for a control of the outermost level. `offset`
// is added to the Left and Top of the outermost objects (a copy places its paste 4 pixels off).
std::string WriteFormText(const std::vector<TDesignControl>& piece, int32_t offset = 0);

// Bounds of what is read: a longer text, more objects, fields or items, or deeper nesting is refused.
constexpr size_t kMaxFormTextBytes = size_t{4} << 20;
constexpr size_t kMaxFormTextObjects = 4096;
constexpr size_t kMaxFormTextFields = 65536;  // all objects' fields together
constexpr size_t kMaxFormTextItems = 32768;   // in one list

struct TFormTextRead {
    // The controls in the shape WriteFormText takes: each tab book before the controls of its pages,
    // which name it by its index; TabOrder as written (-1 when not).
    std::vector<TDesignControl> Controls;
    std::string Error;   // why nothing was read: the text is damaged, too large, or holds no control
                         // of the designer's classes where it can stand
    size_t Skipped = 0;  // objects of unknown classes, or where their class cannot stand, left out
};

// Reads a form text. A text that is damaged in any way (a line that is no object, end or field, a
// value of the wrong kind, an unclosed text, list or object) gives an error and no controls.
TFormTextRead ReadFormText(std::string_view text);
