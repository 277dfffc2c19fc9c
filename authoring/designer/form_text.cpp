// Controls of a design as form text: the writer, the reader of its lines into objects, and the objects made controls.
#include "authoring/designer/form_text.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>

#include "authoring/designer/design_controls.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// Turns a flat vector of controls into nested "object ... end" text and back. The writer puts the
// controls of each page inside their tab book. Reading takes two passes: TObjectReader makes a
// tree of named values from the lines without knowing any control, then TControlMaker flattens
// that tree and links children to their book by index. The field tables below serve both
// directions. A syntax error or a value of the wrong kind discards the whole result, while objects
// that cannot be placed are only counted as skipped.
constexpr size_t kMaxDepth = 3;  // a tab book, its page, the page's control
constexpr std::string_view kPageClass = "TTabSheet";

// The fields, by the kind of their values. Left, Top, Width and Height are always written; the others
// when they differ from a new control's.
struct TBoundsField {
    std::string_view Name;
    // A pointer to member lets one loop read or write whichever field the row names.
    int32_t TDialogBounds::*Member;
};
constexpr TBoundsField kBoundsFields[] = {
    {"Left", &TDialogBounds::Left},
    {"Top", &TDialogBounds::Top},
    {"Width", &TDialogBounds::Width},
    {"Height", &TDialogBounds::Height},
};

struct TNumberField {
    std::string_view Name;
    int32_t TDesignControl::*Member;
    // The value left out of the text. It must equal what a new TDesignControl holds, because a
    // control read without this line keeps that value.
    int32_t Default;
};
constexpr TNumberField kNumberFields[] = {
    {"TabOrder", &TDesignControl::TabOrder, -1},
    {"Number", &TDesignControl::Number, 0},
    {"ActivePage", &TDesignControl::ActivePage, -1},
};

struct TTextField {
    std::string_view Name;
    std::string TDesignControl::*Member;
};
constexpr TTextField kTextFields[] = {
    {"Name", &TDesignControl::Name},       {"Caption", &TDesignControl::Caption},
    {"Text", &TDesignControl::Text},       {"Picture", &TDesignControl::Picture},
    {"Hint", &TDesignControl::Hint},       {"CheckedText", &TDesignControl::CheckedText},
};

struct TFlagField {
    std::string_view Name;
    bool TDesignControl::*Member;
};
constexpr TFlagField kFlagFields[] = {
    {"MultiSelect", &TDesignControl::MultiSelect},
    {"Transparent", &TDesignControl::Transparent},
    {"Checked", &TDesignControl::Checked},
    {"FillsForm", &TDesignControl::FillsForm},
};

constexpr std::string_view kItemsField = "Items";

// ---------------------------------------------------------------------------------------------------
// Writing

std::string QuotedText(std::string_view text)
{
    // ReadText refuses an empty value, so an empty item or page caption needs its pair of quotes.
    if (text.empty()) return "''";
    std::string written;
    bool quoted = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 32 and byte 127 leave the quotes and become # with their decimal value,
        // which keeps line breaks out of the line: a, CR, LF, b is written as 'a'#13#10'b'. Bytes
        // above 127 stay inside the quotes unchanged.
        const bool plain = byte >= 32 && byte != 127;
        if (plain != quoted) {
            written += '\'';
            quoted = plain;
        }
        // A quote within the text is doubled, as ReadText expects: it's becomes 'it''s'.
        if (!plain)
            written += "#" + IntToStr(byte);
        else
            written += c == '\'' ? std::string("''") : std::string(1, c);
    }
    if (quoted) written += '\'';
    return written;
}

// Decides what is written at the outermost level: tab books, controls on the form, and controls
// whose book or page is not in the piece. The last case keeps a control that came without its book
// from being lost.
bool IsTopLevel(const std::vector<TDesignControl>& piece, size_t index)
{
    const TDesignControl& control = piece[index];
    if (control.Kind == TDialogControlKind::TabBook || control.Parent.OnForm()) return true;
    // A negative index turns into a huge size_t and fails the size check below.
    const auto book = static_cast<size_t>(control.Parent.TabBook);
    return book >= piece.size() || piece[book].Kind != TDialogControlKind::TabBook || control.Parent.Page < 0 ||
           static_cast<size_t>(control.Parent.Page) >= piece[book].Pages.size();
}

// Good for one Write, which moves the text out. The controls are held by reference and must
// outlive the writer.
class TFormTextWriter {
public:
    TFormTextWriter(const std::vector<TDesignControl>& piece, int32_t offset) : piece_(piece), offset_(offset) {}

    std::string Write()
    {
        for (size_t index = 0; index < piece_.size(); ++index)
            if (IsTopLevel(piece_, index)) WriteObject(index, 0);
        return std::move(text_);
    }

private:
    void Line(size_t depth, std::string_view line) { text_.append(depth * 2, ' ').append(line).append("\r\n"); }

    void Field(size_t depth, std::string_view name, std::string_view value)
    {
        Line(depth + 1, std::string(name) + " = " + std::string(value));
    }

    void WriteFields(const TDesignControl& c, size_t depth)
    {
        // Name goes ahead of the bounds, which is why the loop over kTextFields leaves it out.
        if (!c.Name.empty()) Field(depth, "Name", QuotedText(c.Name));
        for (const TBoundsField& f : kBoundsFields) {
            // Computed in 64 bits and clamped, so the offset cannot overflow: 2147483647 plus 8 is
            // written as 2147483647. Only Left and Top at depth 0 take the offset; controls on
            // pages are written with their stored position.
            int64_t value = c.Bounds.*f.Member;
            if (depth == 0 && (f.Member == &TDialogBounds::Left || f.Member == &TDialogBounds::Top)) value += offset_;
            value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            Field(depth, f.Name, IntToStr(value));
        }
        for (const TNumberField& f : kNumberFields)
            if (c.*f.Member != f.Default) Field(depth, f.Name, IntToStr(c.*f.Member));
        for (const TTextField& f : kTextFields)
            if (f.Member != &TDesignControl::Name && !(c.*f.Member).empty()) Field(depth, f.Name, QuotedText(c.*f.Member));
        // The list closes with a bare ")" line. An item that is itself ")" is written in quotes
        // and so cannot end it early.
        if (!c.Items.empty()) {
            Field(depth, kItemsField, "(");
            for (const std::string& item : c.Items) Line(depth + 2, QuotedText(item));
            Line(depth + 1, ")");
        }
        for (const TFlagField& f : kFlagFields)
            if (c.*f.Member) Field(depth, f.Name, "True");
    }

    void WriteObject(size_t index, size_t depth)
    {
        const TDesignControl& control = piece_[index];
        Line(depth, "object " + std::string(DesignClassName(control.Kind)));
        WriteFields(control, depth);
        if (control.Kind == TDialogControlKind::TabBook) WritePages(index, depth + 1);
        Line(depth, "end");
    }

    void WritePages(size_t book, size_t depth)
    {
        const TDesignControl& control = piece_[book];
        for (size_t page = 0; page < control.Pages.size(); ++page) {
            Line(depth, "object " + std::string(kPageClass));
            Field(depth, "Caption", QuotedText(control.Pages[page]));
            const TDesignParent parent{static_cast<int32_t>(book), static_cast<int32_t>(page)};
            // Scans the whole piece, since a page's controls may stand anywhere in it. Tab books
            // count as top level and are not found here, so the recursion ends at depth 2, the
            // third and last level kMaxDepth admits.
            for (size_t index = 0; index < piece_.size(); ++index)
                if (!IsTopLevel(piece_, index) && piece_[index].Parent == parent) WriteObject(index, depth + 1);
            Line(depth, "end");
        }
    }

    const std::vector<TDesignControl>& piece_;
    int32_t offset_;
    std::string text_;
};

// ---------------------------------------------------------------------------------------------------
// Reading the lines into objects

using TValue = std::variant<int32_t, bool, std::string, std::vector<std::string>>;

// One object as read, before its class and field names are looked up. Fields keep their order and
// their duplicates; they are set one after another, so the last of two equal names wins.
struct TObject {
    std::string Class;
    std::vector<std::pair<std::string, TValue>> Fields;
    std::vector<TObject> Objects;
};

struct TLineReader {
    std::vector<std::string_view> Lines;
    size_t Next = 0;
};

// The lines are views into the caller's text, which must outlive them. The reader's comparisons
// with "end" and ")" rely on TrimView removing the indentation and the CR before each LF.
std::vector<std::string_view> FormLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(TrimView(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

bool IsIdentifier(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Reverses QuotedText. Quoted runs and # codes may follow each other in any order but without a
// gap: a space between them refuses the whole value.
std::optional<std::string> ReadText(std::string_view value)
{
    if (value.empty()) return std::nullopt;
    std::string text;
    size_t at = 0;
    while (at < value.size()) {
        if (value[at] == '#') {
            // A code takes at most three digits, so #1310 reads as 131 and then fails at the stray
            // 0.
            size_t end = ++at;
            while (end < value.size() && end - at < 3 && value[end] >= '0' && value[end] <= '9') ++end;
            if (end == at) return std::nullopt;
            const int32_t byte = StrToIntOrZero(value.substr(at, end - at));
            if (byte > 255) return std::nullopt;
            text += static_cast<char>(byte);
            at = end;
            continue;
        }
        if (value[at] != '\'') return std::nullopt;
        // Within a run two quotes stand for one and a single quote ends it; a run still open at
        // the end of the value is refused.
        for (++at;; ++at) {
            if (at >= value.size()) return std::nullopt;
            if (value[at] != '\'') {
                text += value[at];
            } else if (at + 1 < value.size() && value[at + 1] == '\'') {
                text += '\'';
                ++at;
            } else {
                ++at;
                break;
            }
        }
    }
    return text;
}

std::optional<int32_t> ReadNumber(std::string_view value)
{
    const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    // Ten digits are enough for 2147483648 and far too few to overflow 64 bits, so the range check
    // below sees the true number.
    if (digits.empty() || digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    const std::optional<int64_t> number = TryStrToInt64(value);
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

// Parses with a stack: `open` holds the objects not yet ended, innermost last. The position is a
// member because ReadList moves it on over the lines of a list, and the first error ends the loop
// in Read.
class TObjectReader {
public:
    explicit TObjectReader(std::string_view text) : lines_(FormLines(text)) {}

    // The outermost objects; an error leaves `error` set.
    std::vector<TObject> Read(std::string& error)
    {
        std::vector<TObject> open;
        std::vector<TObject> done;
        for (next_ = 0; next_ < lines_.size() && error_.empty(); ++next_) {
            const std::string_view line = lines_[next_];
            if (line.empty()) continue;
            if (line == "end" && open.empty()) {
                Fail("\"end\" without an object");
            } else if (line == "end") {
                Close(open, done);
            } else if (line.starts_with("object ")) {
                Open(open, TrimView(line.substr(6)));
            } else if (open.empty()) {
                Fail("a line outside any object");
            } else {
                ReadField(open.back(), line);
            }
        }
        // An earlier error already names its line and must not be replaced.
        if (error_.empty() && !open.empty()) error_ = "the text ends inside an object";
        error = error_;
        return error_.empty() ? std::move(done) : std::vector<TObject>{};
    }

private:
    void Fail(std::string_view what) { error_ = "line " + IntToStr(static_cast<int64_t>(next_ + 1)) + ": " + std::string(what); }

    void Open(std::vector<TObject>& open, std::string_view className)
    {
        if (!IsIdentifier(className)) return Fail("an object without a class name");
        // Checked before the push: with three objects open, a fourth is refused.
        if (open.size() >= kMaxDepth) return Fail("objects nested too deep");
        if (++objects_ > kMaxFormTextObjects) return Fail("too many objects");
        open.push_back({std::string(className), {}, {}});
    }

    static void Close(std::vector<TObject>& open, std::vector<TObject>& done)
    {
        // Taken off the stack first, so that back() is then the parent. The caller has made sure
        // that something is open.
        TObject closed = std::move(open.back());
        open.pop_back();
        (open.empty() ? done : open.back().Objects).push_back(std::move(closed));
    }

    void ReadField(TObject& object, std::string_view line)
    {
        // The first "=" splits the line, so a quoted value may hold more of them. Without one,
        // substr takes the whole line and the npos test below refuses it.
        const size_t equals = line.find('=');
        const std::string_view name = TrimView(line.substr(0, equals));
        if (equals == std::string_view::npos || !IsIdentifier(name)) return Fail("a line that is no field");
        if (++fields_ > kMaxFormTextFields) return Fail("too many fields");
        const std::string_view value = TrimView(line.substr(equals + 1));
        std::optional<TValue> read = value == "(" ? ReadList() : ReadValue(value);
        // ReadList may have set a more exact message already; the general one is only for a
        // failure without one.
        if (read)
            object.Fields.emplace_back(std::string(name), std::move(*read));
        else if (error_.empty())
            Fail("a value that cannot be read");
    }

    // The form of the value alone picks its kind, so 'True' in quotes is text and True is a flag.
    // Whether the kind suits the field is checked later, in SetField.
    static std::optional<TValue> ReadValue(std::string_view value)
    {
        if (SameText(value, "True")) return TValue(true);
        if (SameText(value, "False")) return TValue(false);
        if (value.starts_with('\'') || value.starts_with('#')) {
            std::optional<std::string> text = ReadText(value);
            return text ? std::optional<TValue>(std::move(*text)) : std::nullopt;
        }
        const std::optional<int32_t> number = ReadNumber(value);
        return number ? std::optional<TValue>(*number) : std::nullopt;
    }

    std::optional<TValue> ReadList()
    {
        std::vector<std::string> items;
        // On success next_ rests on the ")" line, and the loop in Read goes on below it. Blank
        // lines are not skipped here as they are between fields: ReadText refuses them.
        while (++next_ < lines_.size()) {
            if (lines_[next_] == ")") return TValue(std::move(items));
            // Tested after the ")" check, so a list of exactly kMaxFormTextItems items is still
            // accepted.
            if (items.size() == kMaxFormTextItems) {
                Fail("a list of too many items");
                return std::nullopt;
            }
            std::optional<std::string> item = ReadText(lines_[next_]);
            // Sets no message of its own; ReadField adds the general one, with next_ still at the
            // line of this item.
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        // The loop has run past the last line; stepping back makes the message name a line that
        // exists.
        next_ = lines_.size() - 1;
        Fail("a list without its \")\"");
        return std::nullopt;
    }

    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    size_t objects_ = 0;
    size_t fields_ = 0;
    std::string error_;
};

// ---------------------------------------------------------------------------------------------------
// Objects made controls

template <typename T, typename Target>
bool Assign(Target& target, const TValue& value)
{
    // Only a value of exactly the type T is taken. A number given to a text field leaves the
    // target unchanged and returns false.
    const T* held = std::get_if<T>(&value);
    if (held) target = *held;
    return held != nullptr;
}

// Sets the field `name` of `control` from `value`; false when the value is of the wrong kind. Names of
// no field are passed over.
bool SetField(TDesignControl& control, std::string_view name, const TValue& value)
{
    for (const TBoundsField& f : kBoundsFields)
        if (SameText(name, f.Name)) return Assign<int32_t>(control.Bounds.*f.Member, value);
    for (const TNumberField& f : kNumberFields)
        if (SameText(name, f.Name)) return Assign<int32_t>(control.*f.Member, value);
    for (const TTextField& f : kTextFields)
        if (SameText(name, f.Name)) return Assign<std::string>(control.*f.Member, value);
    for (const TFlagField& f : kFlagFields)
        if (SameText(name, f.Name)) return Assign<bool>(control.*f.Member, value);
    if (SameText(name, kItemsField)) return Assign<std::vector<std::string>>(control.Items, value);
    return true;
}

// Flattens the tree depth first, placing each book ahead of the controls on its pages, so a parent
// index points to an earlier element. Make moves the controls out, so an instance serves one call.
class TControlMaker {
public:
    TFormTextRead Make(const std::vector<TObject>& objects)
    {
        for (const TObject& object : objects) Add(object, {}, false);
        // An error outweighs whatever was made. Add does not stop at one, so the last error found
        // is the one reported.
        if (!error_.empty()) return {{}, error_, 0};
        if (controls_.empty()) return {{}, Tr("the text holds no control the designer has"), skipped_};
        return {std::move(controls_), {}, skipped_};
    }

private:
    void Add(const TObject& object, TDesignParent parent, bool onPage)
    {
        const std::optional<TDialogControlKind> kind = DesignKindOfClass(object.Class);
        // Passes over unknown classes, pages outside a book, books on a page, and other controls
        // that hold objects. The test of !kind must come first, because the terms after it
        // dereference kind.
        const bool misplaced = !kind || *kind == TDialogControlKind::TabPage ||
                               (onPage && *kind == TDialogControlKind::TabBook) ||
                               (*kind != TDialogControlKind::TabBook && !object.Objects.empty());
        if (misplaced) {
            // Counts once for the whole object, whatever it contains.
            ++skipped_;
            return;
        }
        TDesignControl control;
        control.Kind = *kind;
        control.Parent = parent;
        for (const auto& [name, value] : object.Fields)
            if (!SetField(control, name, value)) error_ = "the field " + name + " of a " + object.Class + " has a value of the wrong kind";
        // The size before the push is the index the control gets: with two controls present it
        // becomes number 2. AddPages needs that element in place, so it runs after the push.
        const auto index = static_cast<int32_t>(controls_.size());
        controls_.push_back(std::move(control));
        if (*kind == TDialogControlKind::TabBook) AddPages(object, index);
    }

    void AddPages(const TObject& book, int32_t index)
    {
        for (const TObject& page : book.Objects) {
            if (page.Class != kPageClass) {
                ++skipped_;
                continue;
            }
            // A scratch control that lets SetField check the caption's kind; other fields of a
            // page are ignored.
            TDesignControl caption;
            for (const auto& [name, value] : page.Fields)
                if (SameText(name, "Caption") && !SetField(caption, name, value)) error_ = "a page caption that is no text";
            // Fetched anew for each page, because Add below appends to controls_ and may move its
            // elements. The reference must not be used after the first child is added.
            std::vector<std::string>& pages = controls_[static_cast<size_t>(index)].Pages;
            pages.push_back(caption.Caption);
            // The page just added is the last, so the first page gives 1 - 1 = 0.
            const TDesignParent parent{index, static_cast<int32_t>(pages.size()) - 1};
            for (const TObject& child : page.Objects) Add(child, parent, true);
        }
    }

    std::vector<TDesignControl> controls_;
    size_t skipped_ = 0;
    std::string error_;
};

} // namespace

std::string WriteFormText(const std::vector<TDesignControl>& piece, int32_t offset)
{
    return TFormTextWriter(piece, offset).Write();
}

TFormTextRead ReadFormText(std::string_view text)
{
    // Tested before any line is split, so an oversized text costs no parsing.
    if (text.size() > kMaxFormTextBytes) return {{}, Tr("the text is too long for controls"), 0};
    std::string error;
    const std::vector<TObject> objects = TObjectReader(text).Read(error);
    if (!error.empty()) return {{}, error, 0};
    // Here the text held no object at all; objects that were all skipped get their own message
    // from Make, along with the count.
    if (objects.empty()) return {{}, Tr("the text holds no controls"), 0};
    return TControlMaker().Make(objects);
}
