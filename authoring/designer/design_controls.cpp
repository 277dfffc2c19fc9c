// The kinds of control as the dialog designer shows them: one table of class names, hints and sizes.
#include "authoring/designer/design_controls.h"

#include <algorithm>
#include <array>

#include "interpreter/dialog_block.h"

namespace {

using K = TDialogControlKind;

// Answers what the designer needs to know of a kind of control from one constant table, and builds
// and tidies controls. Class names, palette hints and default sizes are looked up by kind through
// FactsOf, while DesignKindOfClass searches the same rows by class name. NewDesignControl joins a
// looked-up size with a given name. KeepTextsOnOneLine does not use the table and rewrites a
// control's texts in place.
struct TKindFacts {
    TDialogControlKind Kind;
    std::string_view ClassName;
    std::string_view Hint;
    TDesignSize Size;
};

// Sizes of the common controls at the usual dialog font.
constexpr std::array<TKindFacts, 12> kKinds{{
    {K::Label, "TLabel", "Label", {0, 0}},
    {K::Button, "TBitBtn", "Button", {75, 25}},
    {K::Edit, "TEdit", "Edit", {121, 21}},
    {K::Memo, "TMemo", "Memo", {185, 89}},
    {K::CheckBox, "TCheckBox", "CheckBox", {97, 17}},
    {K::ListBox, "TListBox", "ListBox", {121, 97}},
    {K::ComboBox, "TComboBox", "ComboBox", {145, 21}},
    {K::RadioGroup, "TRadioGroup", "RadioGroup", {185, 105}},
    {K::Image, "TImage", "Image", {105, 105}},
    {K::ProgressBar, "TProgressBar", "ProgressBar", {150, 17}},
    {K::TabBook, "TPageControl", "PageControl", {289, 193}},
    {K::TabPage, "TTabSheet", "TabSheet", {0, 0}},
}};

const TKindFacts& FactsOf(TDialogControlKind kind)
{
    for (const TKindFacts& facts : kKinds)
        if (facts.Kind == kind) return facts;
    // A kind with no row gets the first one, the label's, so the caller has a valid reference
    // whatever it passes.
    return kKinds.front();
}

} // namespace

std::string_view DesignClassName(TDialogControlKind kind) { return FactsOf(kind).ClassName; }

std::optional<TDialogControlKind> DesignKindOfClass(std::string_view className)
{
    for (const TKindFacts& facts : kKinds)
        if (facts.ClassName == className) return facts.Kind;
    return std::nullopt;
}

std::string_view PaletteHint(TDialogControlKind kind) { return FactsOf(kind).Hint; }

std::string DesignNamePrefix(TDialogControlKind kind) { return "ziv" + std::string(PaletteHint(kind)); }

const std::vector<TPalettePage>& PalettePages()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. TabPage is on neither page.
    static const std::vector<TPalettePage> pages{
        {"Objects", {K::Label, K::Edit, K::Memo, K::Button, K::CheckBox, K::ListBox, K::ComboBox}},
        {"More", {K::Image, K::RadioGroup, K::ProgressBar, K::TabBook}},
    };
    return pages;
}

bool BlockKeepsWidth(TDialogControlKind kind) { return kind != K::Label && kind != K::TabPage; }

bool BlockKeepsHeight(TDialogControlKind kind)
{
    return kind != K::Label && kind != K::Edit && kind != K::ComboBox && kind != K::CheckBox && kind != K::TabPage;
}

TDesignSize DefaultDesignSize(TDialogControlKind kind) { return FactsOf(kind).Size; }

TDesignControl NewDesignControl(TDialogControlKind kind, const std::string& name)
{
    TDesignControl control;
    control.Kind = kind;
    control.Name = name;
    const TDesignSize size = DefaultDesignSize(kind);
    control.Bounds.Width = size.Width;
    control.Bounds.Height = size.Height;
    // Kinds outside both groups, such as list boxes and images, keep the Caption and Text a fresh
    // TDesignControl has.
    switch (kind) {
    case K::Label:
    case K::Button:
    case K::CheckBox:
    case K::RadioGroup: control.Caption = name; break;
    case K::Edit:
    case K::Memo: control.Text = name; break;
    default: break;
    }
    return control;
}

bool IsComponentName(std::string_view name)
{
    // Compares with ASCII ranges, so the answer does not depend on the locale and accented letters
    // are refused.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    // The empty test must come first, since front() on an empty view is undefined. A leading digit
    // fails here: "a1" passes, "1a" does not.
    if (name.empty() || !letter(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

namespace {

std::string OnOneLine(const std::string& text)
{
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    const std::vector<std::string> lines = SplitItemsText(text);
    std::string joined;
    // The mark goes between lines, not before the first: the lines "a" and "b" give "a%CRLF%b".
    for (size_t index = 0; index < lines.size(); ++index) joined += (index > 0 ? "%CRLF%" : "") + lines[index];
    return joined;
}

} // namespace

void KeepTextsOnOneLine(TDesignControl& control)
{
    for (std::string* text : {&control.Name, &control.Caption, &control.Picture, &control.Hint, &control.CheckedText})
        *text = OnOneLine(*text);
    if (control.Kind != K::Memo) control.Text = OnOneLine(control.Text);
    for (std::string& page : control.Pages) page = OnOneLine(page);
    // Gathered in a new list because one item may become several, and inserting into control.Items
    // would invalidate the loop over it. The items "a" and "b", LF, "c" end as "a", "b", "c".
    std::vector<std::string> items;
    for (const std::string& item : control.Items) {
        if (item.find_first_of("\r\n") == std::string::npos) {
            items.push_back(item);
            continue;
        }
        const std::vector<std::string> parts = SplitItemsText(item);
        items.insert(items.end(), parts.begin(), parts.end());
    }
    control.Items = std::move(items);
}
