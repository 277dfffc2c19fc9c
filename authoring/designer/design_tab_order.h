// The tab-order dialog's list: the windowed controls of one parent in their tab order, moved up and down, and written back to the design surface.
#pragma once

#include <string>
#include <vector>

#include "authoring/designer/design_surface.h"

class TTabOrderList {
public:
    // The controls of the surface's tab-order parent (see TDesignSurface::TabOrderParent).
    explicit TTabOrderList(const TDesignSurface& surface);

    const std::vector<TControlId>& Order() const { return order_; }
    // The list's lines: the name, ": " and the class name of each control, in tab order.
    const std::vector<std::string>& Texts() const { return texts_; }

    // The item at `index` one place up or down; the index it has afterwards (unchanged at the top or
    // bottom, or for an index outside the list).
    size_t MoveUp(size_t index);
    size_t MoveDown(size_t index);

    // Writes the order back; false when the surface's controls of that parent changed meanwhile.
    bool Apply(TDesignSurface& surface) const;

private:
    size_t Swap(size_t index, size_t other);

    TDesignParent parent_;
    std::vector<TControlId> order_;
    std::vector<std::string> texts_;
};
