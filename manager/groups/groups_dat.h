// groups.dat: the group tree as text, one node a line top-down, each text after one tab per level below the root.
#pragma once

#include <string>
#include <string_view>

#include "manager/groups/group_tree.h"

struct TGroupsDatReading {
    TGroupTree Tree;
    // True when the text was not a sound tree and the tree is what could be kept of it.
    bool Repaired = false;
};

// Reads any bytes into a tree; never fails. Lines end at CR, LF or CR LF; a line of nothing is
// no node. A sound text begins with the root's line (no tab) and steps down at most one level a
// line. Otherwise what can be kept is kept: the root is always there and "All Macros"; a text
// with no line is the first-run tree; a file without the root's line has its lines one level
// lower; a line stepping down more than one level is a child of the line before; a line of blank
// text is no node and its children go to its parent; a text holding backslashes is the path of
// nested groups; siblings of one name (letter case not counting) are one node holding the
// children of both; a top-level group named like the root or the settings section is the root;
// a group deeper than kMaxGroupDepth stands beside its parent.
TGroupsDatReading ParseGroupsDat(std::string_view text);

// The text of groups.dat for the tree, every line ended by CR LF.
std::string GroupsDatText(const TGroupTree& tree);
