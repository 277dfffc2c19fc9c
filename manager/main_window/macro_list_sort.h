// Sorting the macro list: the comparison of two rows by a column, the sort state a column click changes, and the sorted order of the rows.
#pragma once

#include <cstddef>
#include <vector>

#include "manager/main_window/macro_list_rows.h"

// Negative when `a` goes before `b` in the column of `tag` (any tag but 1 to 7 sorts by name), 0 when
// they are equal there, positive after: names and texts upper-cased (a to z) and compared byte by
// byte, time and repeat as whole numbers, the last write as "YYYYMMDDHHMM" text.
int CompareMacroRows(const TMacroRow& a, const TMacroRow& b, int tag);

struct TSortState {
    int Column = 0;  // the tag sorted by
    bool Reverse = false;

    bool operator==(const TSortState&) const = default;
};

// The comparison of the state's column, negated when reversed.
int CompareMacroRows(const TMacroRow& a, const TMacroRow& b, TSortState state);

// 1 to 7 stay; any other tag is 0, the name.
int NormalSortTag(int tag);

// A click on the sorted column turns its order round; a click on another one sorts by that, in the
// order as it stands.
TSortState SortClicked(TSortState state, int tag);

// The indexes of `rows` in sorted order; rows that compare equal keep their order.
std::vector<size_t> SortedRowOrder(const std::vector<TMacroRow>& rows, TSortState state);
// The places of `shown` (each an index of `rows`) in the sorted order of their rows; rows that compare
// equal keep the order of their places.
std::vector<size_t> SortedShownOrder(const std::vector<TMacroRow>& rows, const std::vector<size_t>& shown,
                                     TSortState state);
