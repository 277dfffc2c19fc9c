// The command palette's categories and their commands, in the order the palette shows them; each command's text is the name of its section in the command definitions (no Windows header).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TPaletteCategory {
    std::string_view Name;
    std::span<const std::string_view> Commands;
};

// The 22 categories, each with its commands (190 in all, some in more than one category).
std::span<const TPaletteCategory> CommandPalette();

// The editor's palette adds this category after the others, holding the user's favourites.
inline constexpr char kFavoritesCategory[] = "Favorites";

// The palette's first command whose text is `name`, letter case not counting (the categories walked in
// order, each with its commands); none when no command has that text.
std::optional<std::string_view> PaletteCommandNamed(std::string_view name);

// One row of the palette in top-down order: a category (depth 0) or a command (depth 1), with the hint
// a command shows (its section's Description; empty when none).
struct TPaletteRow {
    std::string Text;
    int Depth = 0;
    std::string Hint;
};
class TCommandDefinitions;
std::vector<TPaletteRow> PaletteRows(const TCommandDefinitions& definitions);
