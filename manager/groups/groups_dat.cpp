// groups.dat: the group tree as text, one node a line top-down, each text after one tab per level below the root.
#include "manager/groups/groups_dat.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "interpreter/script_text.h"
#include "manager/library/text_lines.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The lines of `text` that hold anything.
std::vector<std::string_view> FilledLines(std::string_view text)
{
    std::vector<std::string_view> lines = SplitTextLines(text);
    std::erase_if(lines, [](std::string_view line) { return line.empty(); });
    return lines;
}

bool IsRootLine(size_t tabs, std::string_view text) { return tabs == 0 && SameText(text, kAllMacrosText); }

bool NamesTheRoot(std::string_view text)
{
    return SameText(text, kAllMacrosText) || SameText(text, kGroupSettingsSection);
}

// The tree while it is read: nodes that stay where they are made, children in the order they come.
class TDraftTree {
public:
    TDraftTree() : nodes_{{std::string(kAllMacrosText), 0, 0, {}}} {}

    // The node a line of `text` under `parent` stands for: the last of the nested groups the
    // backslashes divide it into, each made unless its parent has one of that name; none when it names none.
    std::optional<size_t> AddPath(size_t parent, std::string_view text)
    {
        std::optional<size_t> last;
        size_t node = parent;
        while (true) {
            const size_t cut = std::min(text.find(kGroupPathSeparator), text.size());
            std::string_view piece = text.substr(0, cut);
            // Tabs that begin a piece after a backslash would read back as levels of their own.
            piece.remove_prefix(std::min(piece.find_first_not_of('\t'), piece.size()));
            if (!TrimView(piece).empty()) {
                node = ChildNamed(node, piece);
                last = node;
            }
            if (cut == text.size()) return last;
            text.remove_prefix(cut + 1);
        }
    }

    std::vector<TGroupNode> TopDown() const
    {
        std::vector<TGroupNode> result;
        result.reserve(nodes_.size());
        std::vector<size_t> pending{0};
        while (!pending.empty()) {
            const TDraftNode& node = nodes_[pending.back()];
            pending.pop_back();
            result.push_back({node.Text, node.Depth});
            pending.insert(pending.end(), node.Children.rbegin(), node.Children.rend());
        }
        return result;
    }

private:
    struct TDraftNode {
        std::string Text;
        size_t Depth;
        size_t Parent;
        std::vector<size_t> Children;
    };

    size_t ChildNamed(size_t parent, std::string_view text)
    {
        if (parent == 0 && NamesTheRoot(text)) return 0;
        if (nodes_[parent].Depth >= kMaxGroupDepth) parent = nodes_[parent].Parent;
        const auto [place, made] = childByName_.try_emplace({parent, UpperCase(text)}, nodes_.size());
        if (!made) return place->second;
        nodes_.push_back({std::string(text), nodes_[parent].Depth + 1, parent, {}});
        nodes_[parent].Children.push_back(place->second);
        return place->second;
    }

    std::vector<TDraftNode> nodes_;
    std::map<std::pair<size_t, std::string>, size_t> childByName_;
};

size_t LeadingTabs(std::string_view line) { return std::min(line.find_first_not_of('\t'), line.size()); }

// One level is added to every line when the first one is a group without tabs: the root's line is missing.
size_t LevelOffset(const std::vector<std::string_view>& lines)
{
    const size_t tabs = LeadingTabs(lines.front());
    return tabs == 0 && !IsRootLine(tabs, lines.front()) ? 1 : 0;
}

TGroupTree TreeOfLines(const std::vector<std::string_view>& lines)
{
    TDraftTree draft;
    const size_t offset = LevelOffset(lines);
    // The node of the last line at each level; a line's parent is the one a level up.
    std::vector<size_t> lastAtLevel{0};
    for (const std::string_view line : lines) {
        const size_t tabs = LeadingTabs(line);
        const std::string_view text = line.substr(tabs);
        if (IsRootLine(tabs, text)) {
            lastAtLevel.assign(1, 0);
            continue;
        }
        const size_t level = std::clamp<size_t>(tabs + offset, 1, lastAtLevel.size());
        lastAtLevel.resize(level);
        const std::optional<size_t> node = draft.AddPath(lastAtLevel.back(), text);
        if (node) lastAtLevel.push_back(*node);
    }
    // The draft keeps the order of the top-down rule, so this always holds.
    return TGroupTree::FromTopDown(draft.TopDown()).value_or(TGroupTree());
}

} // namespace

TGroupsDatReading ParseGroupsDat(std::string_view text)
{
    const std::vector<std::string_view> lines = FilledLines(text);
    if (lines.empty()) return {TGroupTree::Default(), true};
    TGroupsDatReading reading{TreeOfLines(lines), false};
    const std::string rewritten = GroupsDatText(reading.Tree);
    const std::vector<std::string_view> written = FilledLines(rewritten);
    reading.Repaired = !std::equal(lines.begin(), lines.end(), written.begin(), written.end());
    return reading;
}

std::string GroupsDatText(const TGroupTree& tree)
{
    std::string text;
    for (size_t i = 0; i < tree.Count(); ++i) {
        const TGroupNode& node = tree.Node(i);
        text.append(node.Depth, '\t').append(node.Text).append(kLineEnd);
    }
    return text;
}
