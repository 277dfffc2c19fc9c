// A dialog block as the designer holds it: the reader of a block's clipboard text and the writer of the block.
#include "interpreter/dialog_design.h"

#include <algorithm>
#include <bitset>

#include "interpreter/dialog_block.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

constexpr int32_t kMaxNameNumber = 32768;
constexpr std::string_view kIndent = "   ";
constexpr std::string_view kPageIndent = "         ";
constexpr std::string_view kItemBreak = "%CRLF%";

// ---------------------------------------------------------------------------------------------------
// Reading

// What the reader has open while it goes through the lines: a tab book, and a page that takes the
// controls. A new tab book leaves the page of the one before open until its own first page.
struct TReadState {
    TDialogDesign Design;
    int32_t OpenBook = -1;
    TDesignParent OpenPage;
};

int32_t PlainNumber(std::string_view text) { return StrToIntOrZero(text); }

TDialogBounds Bounds(std::string_view left, std::string_view top, std::string_view width = {},
                     std::string_view height = {})
{
    return {PlainNumber(left), PlainNumber(top), PlainNumber(width), PlainNumber(height)};
}

// The items of a list box, combo box or radio group: "%CRLF%" is the line break between them.
std::vector<std::string> ReadItems(std::string_view items) { return SplitItemsText(ExpandItemBreaks(items)); }

TDesignControl NewControl(TDialogControlKind kind, std::string name)
{
    TDesignControl control;
    control.Kind = kind;
    control.Name = std::move(name);
    return control;
}

int32_t NextTabOrder(const TDialogDesign& design, const TDesignParent& parent)
{
    int32_t count = 0;
    for (const TDesignControl& control : design.Controls)
        if (control.Parent == parent && IsWindowedDesignKind(control.Kind)) ++count;
    return count;
}

// Puts `control` on the open page (or the form), last in its parent's tab order.
void AddControl(TReadState& state, TDesignControl control)
{
    control.Parent = state.OpenPage;
    if (IsWindowedDesignKind(control.Kind)) control.TabOrder = NextTabOrder(state.Design, control.Parent);
    state.Design.Controls.push_back(std::move(control));
}

void ReadButton(TReadState& state, std::string_view value)
{
    const TButtonFields f = SplitButtonLine(value);
    TDesignControl button = NewControl(TDialogControlKind::Button, {});
    button.Name = UniqueDesignName(state.Design, "zivButton");
    button.Caption = f.Caption;
    button.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    button.Number = PlainNumber(f.Result);
    button.Picture = f.Picture;
    button.Hint = f.Hint;
    AddControl(state, std::move(button));
}

void ReadEdit(TReadState& state, std::string_view value)
{
    const TEditFields f = SplitEditLine(value);
    TDesignControl edit = NewControl(TDialogControlKind::Edit, f.Name);
    edit.Bounds = Bounds(f.Left, f.Top, f.Width);
    edit.Text = f.WholeText;
    AddControl(state, std::move(edit));
}

void ReadMemo(TReadState& state, std::string_view value)
{
    const TMemoFields f = SplitMemoLine(value);
    TDesignControl memo = NewControl(TDialogControlKind::Memo, f.Name);
    memo.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    memo.Text = f.Text;
    AddControl(state, std::move(memo));
}

void ReadListBox(TReadState& state, std::string_view value)
{
    const TListBoxFields f = SplitListBoxLine(value);
    TDesignControl list = NewControl(TDialogControlKind::ListBox, f.Name);
    list.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    list.Items = ReadItems(f.Items);
    list.MultiSelect = f.MultiSelect;
    AddControl(state, std::move(list));
}

void ReadComboBox(TReadState& state, std::string_view value)
{
    const TComboBoxFields f = SplitComboBoxLine(value);
    TDesignControl combo = NewControl(TDialogControlKind::ComboBox, f.Name);
    combo.Bounds = Bounds(f.Left, f.Top, f.Width);
    combo.Items = ReadItems(f.Items);
    AddControl(state, std::move(combo));
}

void ReadRadioGroup(TReadState& state, std::string_view value)
{
    const TRadioGroupFields f = SplitRadioGroupLine(value);
    TDesignControl group = NewControl(TDialogControlKind::RadioGroup, f.Name);
    group.Caption = f.Caption;
    group.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    group.Items = ReadItems(f.Items);
    group.Number = PlainNumber(f.Index);
    AddControl(state, std::move(group));
}

void ReadLabel(TReadState& state, std::string_view value)
{
    const TLabelFields f = SplitLabelLine(value);
    TDesignControl label = NewControl(TDialogControlKind::Label, {});
    label.Name = UniqueDesignName(state.Design, "zivLabel");
    label.Caption = f.Caption;
    label.Bounds = Bounds(f.Left, f.Top);
    label.Transparent = f.HasTransparentPart && UpperCase(f.Transparent) == "TRUE";
    AddControl(state, std::move(label));
}

void ReadCheckBox(TReadState& state, std::string_view value)
{
    const TCheckBoxFields f = SplitCheckBoxLine(value);
    TDesignControl box = NewControl(TDialogControlKind::CheckBox, f.Name);
    box.Caption = f.Caption;
    box.Bounds = Bounds(f.Left, f.Top, f.Width);
    if (SameText(f.Checked, "TRUE"))
        box.Checked = true;
    else if (!SameText(f.Checked, "FALSE"))
        box.CheckedText = f.Checked;
    AddControl(state, std::move(box));
}

void ReadImage(TReadState& state, std::string_view value)
{
    const TImageFields f = SplitImageLine(value);
    TDesignControl image = NewControl(TDialogControlKind::Image, f.Name);
    image.Picture = f.Picture;
    image.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    image.Number = PlainNumber(f.Tag);
    AddControl(state, std::move(image));
}

void ReadProgressBar(TReadState& state, std::string_view value)
{
    const TProgressBarFields f = SplitProgressBarLine(value);
    TDesignControl bar = NewControl(TDialogControlKind::ProgressBar, f.Name);
    bar.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    bar.Number = PlainNumber(f.Position);
    AddControl(state, std::move(bar));
}

// A tab book always sits on the form, whatever page is open; the open page stays open.
void ReadTabBook(TReadState& state, std::string_view value)
{
    const TTabBookFields f = SplitTabBookLine(value);
    int32_t books = 0;
    for (const TDesignControl& control : state.Design.Controls)
        if (control.Kind == TDialogControlKind::TabBook) ++books;
    TDesignControl book = NewControl(TDialogControlKind::TabBook, "zivTabBook" + IntToStr(books + 1));
    book.Bounds = Bounds(f.Left, f.Top, f.Width, f.Height);
    book.FillsForm = f.Client == "1";
    book.TabOrder = NextTabOrder(state.Design, {});
    state.Design.Controls.push_back(std::move(book));
    state.OpenBook = static_cast<int32_t>(state.Design.Controls.size()) - 1;
}

void ReadTabPage(TReadState& state, std::string_view caption)
{
    if (state.OpenBook < 0) return;
    TDesignControl& book = state.Design.Controls[static_cast<size_t>(state.OpenBook)];
    book.Pages.emplace_back(caption);
    book.ActivePage = static_cast<int32_t>(book.Pages.size()) - 1;
    state.OpenPage = {state.OpenBook, book.ActivePage};
}

void ReadEndTabBook(TReadState& state)
{
    if (state.OpenBook < 0) return;
    TDesignControl& book = state.Design.Controls[static_cast<size_t>(state.OpenBook)];
    book.ActivePage = book.Pages.empty() ? -1 : 0;
    state.OpenBook = -1;
    state.OpenPage = {};
}

void ReadHeaderPosition(std::string_view value, int32_t& position, bool& centered, bool& given)
{
    if (value == "CENTER") {
        centered = true;
    } else {
        position = PlainNumber(value);
        given = true;
    }
}

void ReadKeyLine(TReadState& state, const TDialogBodyLine& body, std::string_view line)
{
    TDialogDesign& design = state.Design;
    const std::string& value = body.Value;
    switch (body.Key) {
    case TDialogKey::Unknown: return;
    case TDialogKey::Caption: design.Caption = value; return;
    case TDialogKey::Width: design.Width = PlainNumber(value); return;
    case TDialogKey::Height: design.Height = PlainNumber(value); return;
    case TDialogKey::Left: return ReadHeaderPosition(value, design.Left, design.CenteredLeft, design.HasLeft);
    case TDialogKey::Top: return ReadHeaderPosition(value, design.Top, design.CenteredTop, design.HasTop);
    case TDialogKey::Min: design.Min = value; return;
    case TDialogKey::Max: design.Max = value; return;
    case TDialogKey::Close: design.Close = value; return;
    case TDialogKey::Resize: design.Resize = value; return;
    case TDialogKey::Font:
    case TDialogKey::Default:
    case TDialogKey::MainMenu:
    case TDialogKey::FileBrowse: design.KeptLines.emplace_back(line); return;
    case TDialogKey::TabBook: return ReadTabBook(state, value);
    case TDialogKey::TabPage: return ReadTabPage(state, value);
    case TDialogKey::Button: return ReadButton(state, value);
    case TDialogKey::Edit: return ReadEdit(state, value);
    case TDialogKey::Memo: return ReadMemo(state, value);
    case TDialogKey::ListBox: return ReadListBox(state, value);
    case TDialogKey::ComboBox: return ReadComboBox(state, value);
    case TDialogKey::RadioGroup: return ReadRadioGroup(state, value);
    case TDialogKey::Label: return ReadLabel(state, value);
    case TDialogKey::CheckBox: return ReadCheckBox(state, value);
    case TDialogKey::Image: return ReadImage(state, value);
    case TDialogKey::ProgressBar: return ReadProgressBar(state, value);
    }
}

// Goes through one line; false for a line of no key.
bool ReadLine(TReadState& state, std::string_view line)
{
    const TDialogBodyLine body = ReadDialogBodyLine(line);
    if (body.EndTabBook) {
        ReadEndTabBook(state);
        return true;
    }
    ReadKeyLine(state, body, line);
    return body.Key != TDialogKey::Unknown;
}

// ---------------------------------------------------------------------------------------------------
// Writing

std::string JoinFields(std::initializer_list<std::string_view> fields)
{
    std::string line;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) line += ',';
        line += field;
        first = false;
    }
    return line;
}

std::string JoinedByItemBreaks(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += kItemBreak;
        text += lines[index];
    }
    return text;
}

// Items joined by "%CRLF%". An empty last item gets a break after it, which the reader needs to
// bring it back (a final break adds no item).
std::string WriteItems(const std::vector<std::string>& items)
{
    std::string text = JoinedByItemBreaks(items);
    if (!items.empty() && items.back().empty()) text += kItemBreak;
    return text;
}

// A memo's text with its line breaks written "%CRLF%", without a final one.
std::string WriteMemoText(std::string_view text) { return JoinedByItemBreaks(SplitItemsText(text)); }

bool EndsWithFlag(std::string_view items)
{
    for (const std::string_view flag : {std::string_view(",TRUE"), std::string_view(",FALSE")})
        if (items.size() >= flag.size() && SameText(items.substr(items.size() - flag.size()), flag)) return true;
    return false;
}

// A list box's items and its multi-select flag. Items that themselves end like a flag get an
// explicit ",false" when multi-select is off, so that the reader does not take their end for one.
std::string WriteListItems(const TDesignControl& list)
{
    std::string items = WriteItems(list.Items);
    if (list.MultiSelect) return items + ",true";
    return EndsWithFlag(items) ? items + ",false" : items;
}

std::string WriteButtonFields(const TDesignControl& c, const std::string& left, const std::string& top,
                              const std::string& width, const std::string& height)
{
    std::string line = JoinFields({c.Caption, left, top, width, height, IntToStr(c.Number)});
    if (!c.Picture.empty()) {
        line += "," + c.Picture;
        if (!c.Hint.empty()) line += "," + c.Hint;
    } else if (!c.Hint.empty()) {
        line += ",," + c.Hint;
    }
    return line;
}

std::string WriteCheckedText(const TDesignControl& c)
{
    if (!c.CheckedText.empty()) return c.CheckedText;
    return c.Checked ? "True" : "False";
}

// A control's line without its indent: the key, "=" and the fields.
std::string WriteControlFields(const TDesignControl& c)
{
    const std::string left = IntToStr(c.Bounds.Left);
    const std::string top = IntToStr(c.Bounds.Top);
    const std::string width = IntToStr(c.Bounds.Width);
    const std::string height = IntToStr(c.Bounds.Height);
    switch (c.Kind) {
    case TDialogControlKind::Button: return "Button=" + WriteButtonFields(c, left, top, width, height);
    case TDialogControlKind::Edit: return "Edit=" + JoinFields({c.Name, left, top, width, c.Text});
    case TDialogControlKind::Memo:
        return "Memo=" + JoinFields({c.Name, left, top, width, height, WriteMemoText(c.Text)});
    case TDialogControlKind::ListBox:
        return "ListBox=" + JoinFields({c.Name, left, top, width, height, WriteListItems(c)});
    case TDialogControlKind::ComboBox: return "ComboBox=" + JoinFields({c.Name, left, top, width, WriteItems(c.Items)});
    case TDialogControlKind::RadioGroup:
        return "RadioGroup=" +
               JoinFields({c.Name, c.Caption, left, top, width, height, WriteItems(c.Items), IntToStr(c.Number)});
    case TDialogControlKind::Label:
        return "Label=" + JoinFields({c.Caption, left, top}) + (c.Transparent ? ",true" : "");
    case TDialogControlKind::CheckBox:
        return "CheckBox=" + JoinFields({c.Name, c.Caption, left, top, width, WriteCheckedText(c)});
    case TDialogControlKind::Image:
        return "Image=" + JoinFields({c.Picture, left, top, width, height, c.Name, IntToStr(c.Number)});
    case TDialogControlKind::ProgressBar:
        return "ProgressBar=" + JoinFields({c.Name, left, top, width, height, IntToStr(c.Number)});
    case TDialogControlKind::TabBook:
    case TDialogControlKind::TabPage: break;
    }
    return {};
}

// The components of one parent in the order of writing. The readers give each windowed control the
// next place in its parent's tab order as they meet its line, so the written order of a parent's
// windowed controls is their tab order: they are sorted by it (ties in component order). On the form,
// the sorted windowed controls take the places that windowed controls held in component order, so that
// labels and images stay where they were among them; on a page, labels and images come first, as a
// page lists its children. Each page's lines are written inside its tab book's TabPage and EndTabBook
// lines and every form line outside them, so every control is read back onto its own parent, and in
// a design read from a block (where component order and tab order agree) nothing moves at all.
std::vector<size_t> WritingOrder(const TDialogDesign& design, const TDesignParent& parent, bool labelsFirst)
{
    std::vector<size_t> order;
    std::vector<size_t> windowed;
    std::vector<size_t> slots;
    for (size_t index = 0; index < design.Controls.size(); ++index) {
        const TDesignControl& control = design.Controls[index];
        if (control.Parent != parent) continue;
        if (IsWindowedDesignKind(control.Kind)) {
            windowed.push_back(index);
            if (labelsFirst) continue;
            slots.push_back(order.size());
        }
        order.push_back(index);
    }
    std::stable_sort(windowed.begin(), windowed.end(), [&](size_t a, size_t b) {
        return design.Controls[a].TabOrder < design.Controls[b].TabOrder;
    });
    if (labelsFirst) {
        order.insert(order.end(), windowed.begin(), windowed.end());
        return order;
    }
    for (size_t slot = 0; slot < slots.size(); ++slot) order[slots[slot]] = windowed[slot];
    return order;
}

// A parent as the writer treats it: a control on a missing tab book or page goes on the form.
TDesignParent ValidParent(const TDialogDesign& design, const TDesignParent& parent)
{
    if (parent.OnForm() || static_cast<size_t>(parent.TabBook) >= design.Controls.size()) return {};
    const TDesignControl& book = design.Controls[static_cast<size_t>(parent.TabBook)];
    if (book.Kind != TDialogControlKind::TabBook || parent.Page < 0 ||
        static_cast<size_t>(parent.Page) >= book.Pages.size())
        return {};
    return parent;
}

// The design with every parent valid and tab books on the form.
TDialogDesign WithValidParents(const TDialogDesign& design)
{
    TDialogDesign valid = design;
    for (TDesignControl& control : valid.Controls)
        control.Parent = control.Kind == TDialogControlKind::TabBook ? TDesignParent{}
                                                                     : ValidParent(design, control.Parent);
    return valid;
}

class TBlockWriter {
public:
    explicit TBlockWriter(const TDialogDesign& design) : design_(WithValidParents(design)) {}

    std::string Write(const std::string& name, const std::string& caption)
    {
        WriteHeader(name, caption);
        for (const size_t index : WritingOrder(design_, {}, false)) {
            const TDesignControl& control = design_.Controls[index];
            if (control.Kind == TDialogControlKind::TabBook)
                WriteTabBook(index);
            else
                Line(kIndent, WriteControlFields(control));
        }
        for (const std::string& kept : design_.KeptLines) Line({}, kept);
        Line("EndDialog>", name);
        return std::move(text_);
    }

private:
    void Line(std::string_view indent, std::string_view line)
    {
        text_.append(indent).append(line).append("\r\n");
    }

    void OptionalLine(std::string_view key, const std::string& value)
    {
        if (!value.empty()) Line(key, value);
    }

    void WriteHeader(const std::string& name, const std::string& caption)
    {
        Line("Dialog>", name);
        Line("   Caption=", caption);
        Line("   Width=", IntToStr(design_.Width));
        Line("   Height=", IntToStr(design_.Height));
        Line("   Top=", design_.CenteredTop ? "CENTER" : IntToStr(design_.Top));
        Line("   Left=", design_.CenteredLeft ? "CENTER" : IntToStr(design_.Left));
        OptionalLine("   Max=", design_.Max);
        OptionalLine("   Min=", design_.Min);
        OptionalLine("   Close=", design_.Close);
        OptionalLine("   Resize=", design_.Resize);
    }

    void WriteTabBook(size_t index)
    {
        const TDesignControl& book = design_.Controls[index];
        const TDialogBounds& b = book.Bounds;
        Line(kIndent, "TabBook=zivTabBook" + IntToStr(++books_) + "," +
                          JoinFields({IntToStr(b.Left), IntToStr(b.Top), IntToStr(b.Width), IntToStr(b.Height),
                                      book.FillsForm ? "1" : "0"}));
        for (size_t page = 0; page < book.Pages.size(); ++page) {
            Line("      TabPage=", book.Pages[page]);
            const TDesignParent parent{static_cast<int32_t>(index), static_cast<int32_t>(page)};
            for (const size_t child : WritingOrder(design_, parent, true))
                Line(kPageIndent, WriteControlFields(design_.Controls[child]));
        }
        Line(kIndent, "EndTabBook");
    }

    TDialogDesign design_;
    std::string text_;
    int32_t books_ = 0;
};

// The decimal number of a name that is `prefix` and a number in 1 .. kMaxNameNumber written without
// leading zeros; 0 for any other name.
int32_t NameNumber(std::string_view name, std::string_view prefix)
{
    if (!StartsWithText(name, prefix)) return 0;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 5 || digits[0] == '0') return 0;
    int32_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number <= kMaxNameNumber ? number : 0;
}

} // namespace

std::string DesignItemsText(const std::vector<std::string>& items) { return WriteItems(items); }

bool IsWindowedDesignKind(TDialogControlKind kind)
{
    return kind != TDialogControlKind::Label && kind != TDialogControlKind::Image &&
           kind != TDialogControlKind::TabPage;
}

std::string UniqueDesignName(const TDialogDesign& design, std::string_view prefix)
{
    std::bitset<kMaxNameNumber + 1> used;
    for (const TDesignControl& control : design.Controls) used.set(static_cast<size_t>(NameNumber(control.Name, prefix)));
    for (int32_t number = 1; number <= kMaxNameNumber; ++number)
        if (!used.test(static_cast<size_t>(number))) return std::string(prefix) + IntToStr(number);
    return {};
}

std::string NewDialogName(std::string_view editorText)
{
    int64_t blockLines = 0;
    for (const std::string& line : SplitItemsText(editorText))
        if (ContainsText(line, "DIALOG>")) ++blockLines;
    return "Dialog" + IntToStr(blockLines + 1);
}

TDialogDesignRead ReadDialogDesign(std::string_view text)
{
    const std::vector<std::string> lines = SplitItemsText(text);
    if (lines.size() < 2) return {std::nullopt, Tr("the text is not a dialog block: it has fewer than two lines"), {}};
    TReadState state;
    if (!IsDialogStartLine(lines.front(), &state.Design.Name))
        return {std::nullopt, Tr("the text is not a dialog block: its first line is not a Dialog> line"), {}};
    if (!IsDesignerDialogEndLine(lines.back(), state.Design.Name))
        return {std::nullopt, Tr("the dialog block does not end with the line") + " EndDialog>" + state.Design.Name, {}};
    TDialogDesignRead read;
    for (size_t index = 0; index < lines.size(); ++index) {
        const bool body = index > 0 && index + 1 < lines.size();
        if (!ReadLine(state, lines[index]) && body && !TrimView(lines[index]).empty())
            read.DroppedLines.push_back(index + 1);
    }
    read.Design = std::move(state.Design);
    return read;
}

std::string WriteDialogDesign(const TDialogDesign& design, std::string_view editorText)
{
    if (!design.Name.empty()) return TBlockWriter(design).Write(design.Name, design.Caption);
    const std::string name = NewDialogName(editorText);
    return TBlockWriter(design).Write(name, name);
}
