// Any bytes read as groups.dat give a sound group tree: the root first, every group a named node no deeper than
// groups nest, found again by its path; written and read again, the tree needs no repair and writes the same
// text.
#include <string>
#include <string_view>

#include "interpreter/script_text.h"
#include "manager/groups/group_tree.h"
#include "manager/groups/groups_dat.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Finding a node by its path walks every path; the check stops after this many nodes.
constexpr size_t kMaxPathsFound = 16;

void CheckNodes(const TGroupTree& tree)
{
    FuzzCheck(tree.Count() > 0 && tree.Text(0) == kAllMacrosText && tree.Node(0).Depth == 0,
              "the tree begins with the root");
    for (size_t node = 1; node < tree.Count(); ++node) {
        const TGroupNode& group = tree.Node(node);
        FuzzCheck(group.Depth >= 1 && group.Depth <= tree.Node(node - 1).Depth + 1,
                  "each group stands at most one level below the node before it");
        FuzzCheck(group.Depth <= kMaxGroupDepth, "groups nest no deeper than the limit");
        FuzzCheck(group.Text.find_first_not_of(" \t") != std::string::npos, "a group has a name");
        FuzzCheck(group.Text.find(kGroupPathSeparator) == std::string::npos, "a group's name holds no backslash");
        FuzzCheck(group.Text.find_first_of("\r\n") == std::string::npos, "a group's name holds no line break");
        FuzzCheck(group.Depth > 1 || (!SameText(group.Text, kAllMacrosText) && !SameText(group.Text, kGroupSettingsSection)),
                  "a top-level group is not named like the root");
        if (node <= kMaxPathsFound)
            FuzzCheck(tree.FindByPath(tree.PathOf(node)) == node, "a group is found by its path");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TGroupsDatReading reading = ParseGroupsDat(FuzzText(data, size));
    CheckNodes(reading.Tree);
    const std::string written = GroupsDatText(reading.Tree);
    const TGroupsDatReading reread = ParseGroupsDat(written);
    FuzzCheck(!reread.Repaired, "a written tree needs no repair");
    FuzzCheck(GroupsDatText(reread.Tree) == written, "a written tree reads back the same");
    if (!reading.Repaired) FuzzCheck(reading.Tree.Count() == reread.Tree.Count(), "a sound text keeps its nodes");
    return 0;
}
