// The item command family: GetTreeNode and GetListItem find an item of another program's tree view or list view by its text, through that program's memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CommandDispatcher;
struct TRunContext;

namespace item_commands {

// How an item's text is compared with the text looked for: with the prefix flag the item's text
// must begin with it, else equal it; without the case flag both are compared upper-cased.
struct TItemTextMatch {
    std::string Wanted;
    bool Prefix = false;
    bool MatchCase = false;
};
bool ItemTextMatches(const TItemTextMatch& match, const std::string& itemText);

// A descendant of the window as the control search lists it: its class name and its handle (whose
// entry is the class name followed at once by the handle in decimal).
struct TDescendantEntry {
    std::string ClassName;
    int32_t Handle = 0;
};

// The control of the entries (in the order the descendants were listed): the `instance`-th (from 0)
// entry beginning with `className`, whose rest after the class argument is the handle. None when no
// entry has that count. Throws std::invalid_argument when the rest is no whole number of 32 bits (the
// class library's conversion message: a class argument that only begins a longer class name), or a
// number that is not the entry's own handle (a class argument that stops short of a class name's
// trailing digits, or runs into the handle's digits).
std::optional<int32_t> ControlOfEntries(const std::vector<TDescendantEntry>& entries, const std::string& className,
                                        int32_t instance);

// GetTreeNode>window title,control class,instance,item text,prefix flag,case flag,position
// variable,control variable: the position among the visible items (0 without a match) of the first
// item of the tree control that matches, and the tree's handle (0 and 0 when there is no such tree).
void GetTreeNode(TRunContext& ctx, const std::string& argument, int32_t extra);
// GetListItem>window title,control class,instance,item text,column,prefix flag,case flag,index
// variable,control variable: the index (-1 without a match) of the first item whose text in that
// column matches, and the list's handle (0 and 0 when there is no such list).
void GetListItem(TRunContext& ctx, const std::string& argument, int32_t extra);

// Binds GTN and GLI.
void Bind(CommandDispatcher& dispatcher);

} // namespace item_commands
