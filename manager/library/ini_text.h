// TIniText: an ini file's text held as its lines: "[section]" headers and "key=value" lines read and changed in place, every other line kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Section and key names compare with letter case not counting; blanks around a header's name, a
// key and a value do not count, nor blanks around the name of a section asked for (a group named
// with a blank at its end has its section written so, and read back without it). Where a section
// appears twice, the first one is read.
class TIniText {
public:
    TIniText() = default;
    // Lines end at CR, LF or CR LF.
    explicit TIniText(std::string_view text);

    // The lines, each ended by CR LF.
    std::string Text() const;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The names of the sections in file order, each once (where it first appears).
    std::vector<std::string> SectionNames() const;
    bool HasSection(std::string_view section) const { return FindSection(section).has_value(); }
    // The keys of the section in file order, each once (its first line counts); comment lines (";")
    // and lines with an empty key are none. Empty when there is no such section.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // Replaces the key's line in the section, or adds it after the section's last filled line, or
    // adds the section at the end.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key from the section.
    void EraseKey(std::string_view section, std::string_view key);
    // Adds the header of an empty section at the end, when there is no section of that name.
    void AddSection(std::string_view section);
    // Removes every section of that name with all its lines.
    void EraseSection(std::string_view section);
    // Removes every section whose name begins with `prefix`.
    void EraseSectionsUnder(std::string_view prefix);
    // Gives every section whose name begins with `prefix` the name with `replacement` in place of it.
    void RenameSectionsUnder(std::string_view prefix, std::string_view replacement);

private:
    // The first line of the first section of that name; none when there is none.
    std::optional<size_t> FindSection(std::string_view section) const;
    // One past the last line of the section whose header is at `header`.
    size_t SectionEnd(size_t header) const;
    template <typename Predicate> void EraseSectionsWhere(Predicate namesIt);

    std::vector<std::string> lines_;
};
