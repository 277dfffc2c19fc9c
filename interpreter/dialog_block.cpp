// The dialog definition block's lines: the first and end lines, body lines as key and value, and each key's fields as written.
#include "interpreter/dialog_block.h"

#include <array>
#include <utility>

#include "interpreter/script_text.h"

namespace {

// Reads the lines of a dialog definition into plain strings, converting no numbers and checking no
// values. ReadDialogBodyLine separates a body line into key and value, and the value then suits
// the splitter for that kind of key. The splitters cut at commas from the left, and most let the
// last field keep whatever remains, so free text there may contain commas. Separate tests
// recognise the first and end lines, and three helpers convert lists of items to and from text
// with line breaks.
struct TKeyEntry {
    std::string_view Name;
    TDialogKey Key;
};

// The size must equal the number of entries: a larger one would compile and leave entries with an
// empty name, which a line starting with "=" could match.
constexpr std::array<TKeyEntry, 25> kKeys{{
    {"Caption", TDialogKey::Caption},       {"Width", TDialogKey::Width},
    {"Height", TDialogKey::Height},         {"Left", TDialogKey::Left},
    {"Top", TDialogKey::Top},               {"Min", TDialogKey::Min},
    {"Max", TDialogKey::Max},               {"Close", TDialogKey::Close},
    {"Resize", TDialogKey::Resize},         {"Font", TDialogKey::Font},
    {"Default", TDialogKey::Default},       {"MainMenu", TDialogKey::MainMenu},
    {"FileBrowse", TDialogKey::FileBrowse}, {"TabBook", TDialogKey::TabBook},
    {"TabPage", TDialogKey::TabPage},       {"Button", TDialogKey::Button},
    {"Edit", TDialogKey::Edit},             {"Memo", TDialogKey::Memo},
    {"ListBox", TDialogKey::ListBox},       {"ComboBox", TDialogKey::ComboBox},
    {"RadioGroup", TDialogKey::RadioGroup}, {"Label", TDialogKey::Label},
    {"CheckBox", TDialogKey::CheckBox},     {"Image", TDialogKey::Image},
    {"ProgressBar", TDialogKey::ProgressBar},
}};

std::string_view WithoutLeadingBlanksAndTabs(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

// Takes the next field off the front of `rest`: the text before its first comma, or all of it.
std::string TakeField(std::string_view& rest)
{
    const TCommaParts parts = SplitAtComma(rest);
    // The caller's view shrinks with each call, so the order of the calls is the order of the
    // fields in the line.
    rest = parts.Rest;
    return std::string(parts.Head);
}

// The word before a line's first ">" (leading blanks removed) and the text after it.
bool SplitAtArrow(std::string_view line, std::string_view& word, std::string_view& after)
{
    const std::string_view text = TrimLeftView(line);
    const size_t arrow = text.find('>');
    if (arrow == std::string_view::npos) return false;
    word = text.substr(0, arrow);
    // Everything after the first ">" is kept, further arrows and trailing blanks included, so
    // names are compared with those in place.
    after = text.substr(arrow + 1);
    return true;
}

bool EndsWithText(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

// `count` fields of `value`, the last taking the rest.
std::vector<std::string> SplitDialogFields(std::string_view value, size_t count)
{
    // All fields exist from the start, so a value with too few commas leaves the later ones empty
    // and callers can index them freely.
    std::vector<std::string> fields(count);
    // Without this, count - 1 would wrap around below.
    if (count == 0) return fields;
    for (size_t index = 0; index + 1 < count; ++index) fields[index] = TakeField(value);
    // With a count of 2, "a,b,c" gives "a" and "b,c".
    fields[count - 1] = std::string(value);
    return fields;
}

} // namespace

TDialogBodyLine ReadDialogBodyLine(std::string_view line)
{
    TDialogBodyLine body;
    // Tested first because this line has no "=" and would otherwise be returned as a line without
    // a key.
    if (SameText(TrimView(line), "ENDTABBOOK")) {
        body.EndTabBook = true;
        return body;
    }
    const std::string_view text = WithoutLeadingBlanksAndTabs(line);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return body;
    // The first "=" divides the line, so "Caption=a=b" gives the value "a=b". Blanks before the
    // "=" stay in the key text, and those after it stay in the value.
    body.KeyText = std::string(text.substr(0, equals));
    body.Value = std::string(text.substr(equals + 1));
    // A key that is not in the table leaves Key at its initial value, while KeyText still holds
    // what was written.
    for (const TKeyEntry& entry : kKeys)
        if (SameText(body.KeyText, entry.Name)) body.Key = entry.Key;
    return body;
}

// `name` may be null when just the test is wanted; it is left untouched when the line does not
// match.
bool IsDialogStartLine(std::string_view line, std::string* name)
{
    std::string_view word;
    std::string_view after;
    if (!SplitAtArrow(line, word, after) || !SameText(word, "Dialog")) return false;
    if (name) *name = std::string(after);
    return true;
}

// Looser than IsDesignerDialogEndLine: the word needs just this beginning, and anything may stand
// between it and the first ">". The name must equal the dialog's exactly, including letter case.
bool IsDialogEndLine(std::string_view line, std::string_view dialogName)
{
    const std::string_view text = TrimLeftView(line);
    if (!StartsWithText(text, "ENDDIA")) return false;
    const size_t arrow = text.find('>');
    return arrow != std::string_view::npos && text.substr(arrow + 1) == dialogName;
}

// Accepts the end line of any dialog and reports its name, under the same terms for `name` as
// IsDialogStartLine.
bool IsDialogEndMarkLine(std::string_view line, std::string* name)
{
    std::string_view word;
    std::string_view after;
    if (!SplitAtArrow(line, word, after) || !SameText(word, "EndDialog")) return false;
    if (name) *name = std::string(after);
    return true;
}

bool IsDesignerDialogEndLine(std::string_view line, std::string_view dialogName)
{
    std::string name;
    // The name is compared after the call has filled it; the order of the two tests matters.
    return IsDialogEndMarkLine(line, &name) && name == dialogName;
}

std::string ExpandItemBreaks(std::string_view items)
{
    constexpr std::string_view kMark = "%CRLF%";
    std::string expanded;
    // Enough for any input, as each six-character mark shrinks to two characters.
    expanded.reserve(items.size());
    size_t index = 0;
    while (index < items.size()) {
        // The scan moves on past the mark in the source, so an inserted break is never examined
        // again.
        if (items.size() - index >= kMark.size() && SameText(items.substr(index, kMark.size()), kMark)) {
            expanded += "\r\n";
            index += kMark.size();
        } else {
            expanded += items[index++];
        }
    }
    return expanded;
}

std::vector<std::string> SplitItemsText(std::string_view text)
{
    std::vector<std::string> items;
    size_t start = 0;
    // A break at the very end adds no empty item, but one in the middle does: "a", two breaks and
    // "b" give "a", an empty item and "b".
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            break;
        }
        items.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // A carriage return with a line feed after it counts as one break; in the reverse order
        // they count as two.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return items;
}

// Ends every item with a break, the last included, so that SplitItemsText restores the same list,
// empty items too, provided no item contains a break itself.
std::string ItemsText(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += item + "\r\n";
    return text;
}

TButtonFields SplitButtonLine(std::string_view value)
{
    TButtonFields fields;
    fields.Caption = TakeField(value);
    fields.Left = TakeField(value);
    fields.Top = TakeField(value);
    fields.Width = TakeField(value);
    fields.Height = TakeField(value);
    const TCommaParts result = SplitAtComma(value);
    fields.Result = std::string(result.Head);
    // Without a comma after the result, Picture and Hint keep their initial values.
    if (!result.HasComma) return fields;
    const TCommaParts remainder = SplitAtComma(result.Rest);
    fields.Picture = std::string(remainder.Head);
    // The hint takes the remainder, commas included.
    fields.Hint = std::string(remainder.Rest);
    return fields;
}

TEditFields SplitEditLine(std::string_view value)
{
    TEditFields fields;
    fields.Name = TakeField(value);
    fields.Left = TakeField(value);
    fields.Top = TakeField(value);
    fields.Width = TakeField(value);
    // Taken before the text is divided at its comma: for a remainder of "a,b", WholeText is "a,b",
    // Text is "a" and PasswordPart is "b".
    fields.WholeText = std::string(value);
    const TCommaParts text = SplitAtComma(value);
    fields.Text = std::string(text.Head);
    fields.HasPasswordPart = text.HasComma;
    fields.PasswordPart = std::string(text.Rest);
    return fields;
}

TMemoFields SplitMemoLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 6);
    // The fields are matched to the struct by position, so the declaration order of its members
    // must follow the order in the line. The same holds for the other splitters that return a
    // braced list.
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]), std::move(f[5])};
}

TListBoxFields SplitListBoxLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 6);
    TListBoxFields fields{std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]),
                          std::move(f[5])};
    // The flag is sought at the end of the sixth field, since the items before it may contain
    // commas: "a,b,TRUE" leaves "a,b" with MultiSelect on. The comma belongs to the flag, so a
    // sole item "TRUE" remains an item.
    for (const auto& [flag, on] : {std::pair{std::string_view(",TRUE"), true}, {",FALSE", false}}) {
        if (!EndsWithText(fields.Items, flag)) continue;
        fields.Items.resize(fields.Items.size() - flag.size());
        fields.HasMultiSelectFlag = true;
        fields.MultiSelect = on;
        // At most one flag is removed. Without the break, "x,FALSE,TRUE" would lose both endings
        // and finish with MultiSelect off.
        break;
    }
    return fields;
}

TComboBoxFields SplitComboBoxLine(std::string_view value)
{
    // The fifth field holds the whole remainder; unlike for a list box, no flag is cut from its
    // end.
    auto f = SplitDialogFields(value, 5);
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4])};
}

TRadioGroupFields SplitRadioGroupLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 8);
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]),
            std::move(f[4]), std::move(f[5]), std::move(f[6]), std::move(f[7])};
}

TLabelFields SplitLabelLine(std::string_view value)
{
    TLabelFields fields;
    fields.Caption = TakeField(value);
    fields.Left = TakeField(value);
    const TCommaParts top = SplitAtComma(value);
    fields.Top = std::string(top.Head);
    // Distinguishes a missing part from an empty one: "Name,1,2," has the part, "Name,1,2" does
    // not.
    fields.HasTransparentPart = top.HasComma;
    fields.Transparent = std::string(top.Rest);
    return fields;
}

TCheckBoxFields SplitCheckBoxLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 6);
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]), std::move(f[5])};
}

TImageFields SplitImageLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 7);
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]),
            std::move(f[4]), std::move(f[5]), std::move(f[6])};
}

TProgressBarFields SplitProgressBarLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 6);
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]), std::move(f[5])};
}

TTabBookFields SplitTabBookLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 6);
    return {std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]), std::move(f[5])};
}

TFontFields SplitFontLine(std::string_view value)
{
    auto f = SplitDialogFields(value, 2);
    return {std::move(f[0]), std::move(f[1])};
}

TMainMenuFields SplitMainMenuLine(std::string_view value)
{
    TMainMenuFields fields;
    const TCommaParts caption = SplitAtComma(value);
    fields.Caption = std::string(caption.Head);
    // A caption with no comma after it means a menu without items; going on would add an empty
    // one.
    if (!caption.HasComma) return fields;
    std::string_view rest = caption.Rest;
    while (true) {
        const TCommaParts item = SplitAtComma(rest);
        std::string_view text = item.Head;
        // Drops the closing bracket of an item such as "Open(Start)", leaving the last "(" to
        // divide it into "Open" and "Start".
        if (!text.empty()) text.remove_suffix(1);
        // Searching from the end allows brackets in the item's text: "Find (all)(Go)" gives "Find
        // (all)" and "Go".
        const size_t open = text.rfind('(');
        if (open == std::string_view::npos)
            fields.Items.push_back({std::string(text), {}});
        else
            fields.Items.push_back({std::string(text.substr(0, open)), std::string(text.substr(open + 1))});
        // Tested after the item is stored, so the last one is kept as well.
        if (!item.HasComma) break;
        rest = item.Rest;
    }
    return fields;
}

TFileBrowseFields SplitFileBrowseLine(std::string_view value)
{
    TFileBrowseFields fields;
    auto f = SplitDialogFields(value, 5);
    fields.ButtonCaption = std::move(f[0]);
    fields.EditName = std::move(f[1]);
    // An empty or missing filter leaves the struct's initial value in place, and so does an empty
    // mode below; the other fields are overwritten even when empty.
    if (!f[2].empty()) fields.Filter = std::move(f[2]);
    if (!f[3].empty()) fields.Mode = std::move(f[3]);
    fields.Initial = std::move(f[4]);
    return fields;
}
