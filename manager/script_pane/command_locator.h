// TCommandLocator: the command palette tvCommands: a tree under the header "Command Locator" (hand cursor, line height 17) of the palette's categories and commands with their descriptions as hints, its current item, a click on a command told with the command's text and a click on a category toggling it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "manager/command_defs/command_palette.h"
#include "ui/header_tree.h"

class TCommandDefinitions;

inline constexpr char kCommandLocatorCaption[] = "Command Locator";
inline constexpr int kCommandLocatorLineHeight = 17;

class TCommandLocator {
public:
    // A child of `parent`, which hands the tree's notifications back to it (ReflectToControl).
    TCommandLocator(HWND parent, int id, const RECT& bounds);

    THeaderTree& Tree() { return tvCommands_; }
    const THeaderTree& Tree() const { return tvCommands_; }
    void SetBounds(const RECT& bounds) { tvCommands_.SetBounds(bounds); }
    void SetVisible(bool visible) { tvCommands_.SetVisible(visible); }

    // The rows (PaletteRows of the definitions, and the editor's favourites after them), all collapsed;
    // the current item forgotten.
    void SetRows(const std::vector<TPaletteRow>& rows);
    void Fill(const TCommandDefinitions& definitions) { SetRows(PaletteRows(definitions)); }

    // The command remembered when the selection last moved to one; none once a category is selected,
    // expanded or collapsed.
    std::optional<size_t> CurrentItem() const { return current_; }
    void SetCurrentItem(std::optional<size_t> item) { current_ = item; }
    // A command row (one with a parent).
    bool IsCommand(size_t item) const { return tvCommands_.Parent(item).has_value(); }
    const std::string& Text(size_t item) const { return tvCommands_.Text(item); }

    // FindCommandItem: the first item, depth first from the top, whose text is `name` (letter case not
    // counting); made the current item (and selected) when asked. None when nothing matches.
    std::optional<size_t> FindCommandItem(const std::string& name, bool makeCurrent);

    // A click on a command row (tvCommandsDblClick), with the row's text; a click on a category toggles
    // it and tells nothing.
    std::function<void(const std::string& command)> OnCommand;
    // A right click, after the item under it was selected (and made current when it is a command).
    std::function<void(POINT client)> OnRightClick;

private:
    void Clicked(std::optional<size_t> item);

    THeaderTree tvCommands_;
    std::optional<size_t> current_;
};
