// Cut, copy and paste of a design surface's controls as form text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/designer/design_surface.h"

// How far a copy's paste lands to the right of and below the copied controls.
constexpr int32_t kCopyOffset = 4;

// The selected controls as form text (a selected tab book with the controls of its pages), their Left
// and Top moved by `offset`; empty when nothing is selected.
std::string SelectionFormText(const TDesignSurface& surface, int32_t offset);
// What Copy puts on the clipboard: the selection moved by kCopyOffset.
inline std::string CopySelection(const TDesignSurface& surface) { return SelectionFormText(surface, kCopyOffset); }
// What Cut puts on the clipboard (the selection where it stands), the selection then deleted.
std::string CutSelection(TDesignSurface& surface);

struct TPasteResult {
    std::vector<TControlId> Pasted;  // the new controls of the outermost level, now the selection
    std::string Error;               // the clipboard's text held no controls that could be read
    size_t Skipped = 0;              // objects left out: unknown classes, or no name left for them
};
// Puts the controls of a form text on the surface's paste target (TDesignSurface::PasteTarget), names
// that are taken made new.
TPasteResult PasteFormText(TDesignSurface& surface, std::string_view text);
