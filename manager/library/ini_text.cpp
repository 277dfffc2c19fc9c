// TIniText: an ini file's text held as its lines: "[section]" headers and "key=value" lines read and changed in place, every other line kept.
#include "manager/library/ini_text.h"

#include <algorithm>
#include <utility>

#include "interpreter/script_text.h"
#include "manager/library/text_lines.h"

namespace {

// Holds an ini text as a flat list of lines and scans it afresh on each call, so no index can go
// stale when lines change. Most lookups and edits go the same way: FindSection gives the index of
// a header, SectionEnd the bound of its lines, and KeyOf the key of each line between. Reads and
// edits of keys touch the first section of a name only, while erasing and renaming sections go
// through the whole list.
constexpr std::string_view kLineEnd = "\r\n";

// The name between the brackets of a header line; none for any other line.
std::optional<std::string_view> HeaderName(std::string_view line)
{
    // The last "]" closes the name, so "[a]b]" is named "a]b", and text after that bracket is
    // ignored. With "[" in front, `close` is at least 1 and the length cannot wrap; "[]" gives an
    // empty name, not none.
    const std::string_view trimmed = TrimView(line);
    if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
    const size_t close = trimmed.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimView(trimmed.substr(1, close - 1));
}

// The result is a view into the line, good only while that line is unchanged. A comment such as ";
// old=1" also yields a key, "; old".
std::optional<std::string_view> KeyOf(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return TrimView(line.substr(0, equals));
}

std::string HeaderLine(std::string_view section) { return "[" + std::string(section) + "]"; }

std::string KeyLine(std::string_view key, std::string_view value)
{
    return std::string(key) + "=" + std::string(value);
}

} // namespace

TIniText::TIniText(std::string_view text)
{
    // Each view is copied into a string of its own, so the object does not depend on the caller's
    // text.
    for (const std::string_view line : SplitTextLines(text)) lines_.emplace_back(line);
}

std::string TIniText::Text() const
{
    std::string text;
    for (const std::string& line : lines_) text.append(line).append(kLineEnd);
    return text;
}

std::optional<std::string> TIniText::Value(std::string_view section, std::string_view key) const
{
    const std::optional<size_t> header = FindSection(section);
    if (!header) return std::nullopt;
    const size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i) {
        const std::optional<std::string_view> lineKey = KeyOf(lines_[i]);
        // Cut at the first "=", as in KeyOf: "a=b=c" reads as "b=c". A key with nothing after it
        // gives an empty text, which differs from none.
        if (lineKey && SameText(*lineKey, key)) return Trim(std::string_view(lines_[i]).substr(lines_[i].find('=') + 1));
    }
    return std::nullopt;
}

std::vector<std::string> TIniText::SectionNames() const
{
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        const std::optional<std::string_view> name = HeaderName(line);
        if (!name) continue;
        const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& known) { return SameText(known, *name); });
        if (!seen) names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> TIniText::KeyNames(std::string_view section) const
{
    std::vector<std::string> keys;
    const std::optional<size_t> header = FindSection(section);
    if (!header) return keys;
    const size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i) {
        const std::optional<std::string_view> key = KeyOf(lines_[i]);
        if (!key || key->empty() || key->front() == ';') continue;
        const bool seen = std::any_of(keys.begin(), keys.end(), [&](const std::string& known) { return SameText(known, *key); });
        if (!seen) keys.emplace_back(*key);
    }
    return keys;
}

void TIniText::EraseKey(std::string_view section, std::string_view key)
{
    const std::optional<size_t> header = FindSection(section);
    if (!header) return;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(*header + 1);
    const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header));
    // The range starts after the header, so a header holding "=" is never taken for a key.
    lines_.erase(std::remove_if(first, end,
                                [key](const std::string& line) {
                                    const std::optional<std::string_view> lineKey = KeyOf(line);
                                    return lineKey && SameText(*lineKey, key);
                                }),
                 end);
}

void TIniText::AddSection(std::string_view section)
{
    if (!FindSection(section)) lines_.push_back(HeaderLine(section));
}

void TIniText::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::optional<size_t> header = FindSection(section);
    if (!header) {
        lines_.push_back(HeaderLine(section));
        lines_.push_back(KeyLine(key, value));
        return;
    }
    const size_t end = SectionEnd(*header);
    // Starting at the header puts the first key of an empty section right below it. With the
    // header at 4, keys at 5 and 6 and a blank line at 7, the new key goes in at 7 and the blank
    // line still follows it.
    size_t lastFilled = *header;
    for (size_t i = *header + 1; i < end; ++i) {
        const std::optional<std::string_view> lineKey = KeyOf(lines_[i]);
        if (lineKey && SameText(*lineKey, key)) {
            // The whole line is rewritten, with the key in the caller's spelling. Later lines of
            // the same key stay, but Value stops at this one.
            lines_[i] = KeyLine(key, value);
            return;
        }
        if (!TrimView(lines_[i]).empty()) lastFilled = i;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), KeyLine(key, value));
}

void TIniText::EraseSection(std::string_view section)
{
    section = TrimView(section);
    EraseSectionsWhere([section](std::string_view name) { return SameText(name, section); });
}

void TIniText::EraseSectionsUnder(std::string_view prefix)
{
    // Only the left side is trimmed: header names come without leading blanks, but a closing blank
    // in the prefix counts, so "Work " matches "Work A" and not "Workshop".
    prefix = TrimLeftView(prefix);
    EraseSectionsWhere([prefix](std::string_view name) { return StartsWithText(name, prefix); });
}

void TIniText::RenameSectionsUnder(std::string_view prefix, std::string_view replacement)
{
    prefix = TrimLeftView(prefix);
    for (std::string& line : lines_) {
        const std::optional<std::string_view> name = HeaderName(line);
        if (!name || !StartsWithText(*name, prefix)) continue;
        // `name` points into `line`; the new header is built completely before the assignment
        // replaces that text.
        line = HeaderLine(std::string(replacement) + std::string(name->substr(prefix.size())));
    }
}

std::optional<size_t> TIniText::FindSection(std::string_view section) const
{
    section = TrimView(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::optional<std::string_view> name = HeaderName(lines_[i]);
        if (name && SameText(*name, section)) return i;
    }
    return std::nullopt;
}

size_t TIniText::SectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < lines_.size() && !HeaderName(lines_[end])) ++end;
    return end;
}

// Lines ahead of the first header are kept. Kept lines are moved out of lines_, which is harmless
// because SectionEnd looks only ahead of `i`, and its result is past the header, so the loop
// always advances.
template <typename Predicate> void TIniText::EraseSectionsWhere(Predicate namesIt)
{
    std::vector<std::string> kept;
    kept.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size();) {
        const std::optional<std::string_view> name = HeaderName(lines_[i]);
        if (name && namesIt(*name)) {
            i = SectionEnd(i);
            continue;
        }
        kept.push_back(std::move(lines_[i]));
        ++i;
    }
    lines_ = std::move(kept);
}
