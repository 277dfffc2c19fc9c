// Sorting the macro list by a column: the comparisons over the rows' sort keys and the click rule.
#include "manager/main_window/macro_list_sort.h"

#include <algorithm>
#include <compare>
#include <numeric>
#include <string>

namespace {

// Orders macro rows by the sort keys worked out when each row was built, not by the cell texts. A
// column tag picks the key to compare, and the sort state adds the direction. The sorting
// functions leave the rows where they are and return lists of positions.
int Sign(std::strong_ordering order) { return order < 0 ? -1 : (order > 0 ? 1 : 0); }

int CompareTexts(const std::string& a, const std::string& b) { return Sign(a.compare(b) <=> 0); }

} // namespace

int CompareMacroRows(const TMacroRow& a, const TMacroRow& b, int tag)
{
    const TMacroSortKeys& x = a.Keys;
    const TMacroSortKeys& y = b.Keys;
    switch (NormalSortTag(tag)) {
    case kTimeColumn: return Sign(x.Time <=> y.Time);
    case kDaysColumn: return CompareTexts(x.Days, y.Days);
    case kRepeatColumn: return Sign(x.Repeat <=> y.Repeat);
    case kHotKeyColumn: return CompareTexts(x.HotKey, y.HotKey);
    case kGroupColumn: return CompareTexts(x.Group, y.Group);
    case kLastModifiedColumn: return Sign(x.Written <=> y.Written);
    case kLogFileColumn: return CompareTexts(x.LogFile, y.LogFile);
    default: return CompareTexts(x.Name, y.Name);
    }
}

int CompareMacroRows(const TMacroRow& a, const TMacroRow& b, TSortState state)
{
    const int order = CompareMacroRows(a, b, state.Column);
    // Negating is enough to reverse, as Sign has reduced the result to -1, 0 or 1; equal rows stay
    // equal.
    return state.Reverse ? -order : order;
}

int NormalSortTag(int tag) { return tag >= 1 && tag < static_cast<int>(kMacroColumnCount) ? tag : 0; }

TSortState SortClicked(TSortState state, int tag)
{
    tag = NormalSortTag(tag);
    if (tag == state.Column) return {state.Column, !state.Reverse};
    // Another column takes over the current direction: clicking Days while the names run in
    // reverse sorts the days in reverse too.
    return {tag, state.Reverse};
}

std::vector<size_t> SortedRowOrder(const std::vector<TMacroRow>& rows, TSortState state)
{
    std::vector<size_t> every(rows.size());
    std::iota(every.begin(), every.end(), size_t{0});
    return SortedShownOrder(rows, every, state);
}

std::vector<size_t> SortedShownOrder(const std::vector<TMacroRow>& rows, const std::vector<size_t>& shown,
                                     TSortState state)
{
    // Holds positions in `shown`, not row numbers: for shown {4, 7} with row 7 sorting first, the
    // result is {1, 0}. Each entry of `shown` must be a valid index into `rows`.
    std::vector<size_t> order(shown.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so rows with equal keys keep their order from `shown` in both directions.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareMacroRows(rows[shown[a]], rows[shown[b]], state) < 0;
    });
    return order;
}
