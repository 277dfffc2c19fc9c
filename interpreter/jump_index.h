// Where the labels and subroutine starts of a line list stand, found by one forward scan and reused until the lines change.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Gives exactly what a scan from the first line gives (first match, block comments passed over),
// for names compared as written or with the line's name trimmed.
class TJumpIndex {
public:
    // Must be called whenever the line list changes (an include splices lines in).
    void Invalidate() { built_ = false; }

    std::optional<size_t> Label(const std::vector<std::string>& lines, std::string_view name, bool trimLineNames);
    std::optional<size_t> SubroutineStart(const std::vector<std::string>& lines, std::string_view name,
                                          bool trimLineNames);

private:
    // Looked up by a view of the name, without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    using Positions = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;
    void Build(const std::vector<std::string>& lines);
    static std::optional<size_t> Lookup(const Positions& positions, std::string_view name);

    bool built_ = false;
    Positions labels_;
    Positions trimmedLabels_;
    Positions subroutines_;
    Positions trimmedSubroutines_;
};

// The scans the index stands for: from the first line, block comments passed over.
std::optional<size_t> ScanForLabel(const std::vector<std::string>& lines, std::string_view name, bool trimLineNames);
std::optional<size_t> ScanForSubroutineStart(const std::vector<std::string>& lines, std::string_view name,
                                             bool trimLineNames);
