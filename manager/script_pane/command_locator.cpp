// TCommandLocator: the palette's rows put into the header tree, its current item followed through the selection, and its clicks: a command told, a category toggled.
#include "manager/script_pane/command_locator.h"

TCommandLocator::TCommandLocator(HWND parent, int id, const RECT& bounds)
    : tvCommands_(parent, id, kCommandLocatorCaption, bounds)
{
    tvCommands_.SetHandCursor(true);
    tvCommands_.SetLineHeight(kCommandLocatorLineHeight);
    // A category is never the current item: a click toggles it, and the system may select it after
    // telling the click.
    tvCommands_.OnSelectionChanged = [this](size_t index) {
        current_ = IsCommand(index) ? std::optional<size_t>(index) : std::nullopt;
    };
    tvCommands_.OnClick = [this](std::optional<size_t> index) { Clicked(index); };
    // A click soon after another at the same place comes as a double click: on a command it is one
    // more click (on a category the system's double click toggles it back, as before).
    tvCommands_.OnDoubleClick = [this](std::optional<size_t> index) {
        if (index && IsCommand(*index)) Clicked(index);
    };
    tvCommands_.OnRightClick = [this](POINT client) {
        if (OnRightClick) OnRightClick(client);
    };
}

void TCommandLocator::SetRows(const std::vector<TPaletteRow>& rows)
{
    std::vector<THeaderTreeNode> nodes;
    nodes.reserve(rows.size());
    for (const TPaletteRow& row : rows) nodes.push_back({row.Text, row.Depth, row.Hint});
    tvCommands_.SetNodes(nodes);
    current_.reset();
}

std::optional<size_t> TCommandLocator::FindCommandItem(const std::string& name, bool makeCurrent)
{
    const std::optional<size_t> found = tvCommands_.FindText(name);
    if (found && makeCurrent) {
        tvCommands_.SelectQuietly(*found);
        current_ = found;
    }
    return found;
}

void TCommandLocator::Clicked(std::optional<size_t> item)
{
    if (!item) return;
    if (IsCommand(*item)) {
        current_ = item;
        if (OnCommand) OnCommand(tvCommands_.Text(*item));
        return;
    }
    if (tvCommands_.Expanded(*item))
        tvCommands_.Collapse(*item);
    else
        tvCommands_.Expand(*item);
    current_.reset();
}
