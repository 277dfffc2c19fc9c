// The tab-order dialog's list over the windowed controls of one parent.
#include "authoring/designer/design_tab_order.h"

#include <utility>

#include "authoring/designer/design_controls.h"

// Keeps the control ids and their display lines as two parallel vectors, filled once from the
// surface and then changed only by swapping neighbours, so the surface keeps its old order until
// Apply hands back parent and order.
TTabOrderList::TTabOrderList(const TDesignSurface& surface)
    : parent_(surface.TabOrderParent()), order_(surface.TabOrder(parent_))
{
    for (const TControlId id : order_) {
        const TDesignControl& control = *surface.Find(id);
        texts_.push_back(control.Name + ": " + std::string(DesignClassName(control.Kind)));
    }
}

size_t TTabOrderList::Swap(size_t index, size_t other)
{
    // Both vectors swap together, or a line would name another control than the id at its index.
    std::swap(order_[index], order_[other]);
    std::swap(texts_[index], texts_[other]);
    return other;
}

size_t TTabOrderList::MoveUp(size_t index)
{
    if (index == 0 || index >= order_.size()) return index;
    return Swap(index, index - 1);
}

size_t TTabOrderList::MoveDown(size_t index)
{
    if (index + 1 >= order_.size()) return index;
    return Swap(index, index + 1);
}

bool TTabOrderList::Apply(TDesignSurface& surface) const { return surface.SetTabOrder(parent_, order_); }
