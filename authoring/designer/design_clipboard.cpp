// Cut, copy and paste of a design surface's controls: the selection made a piece of form text, and a piece put back.
#include "authoring/designer/design_clipboard.h"

#include <algorithm>

#include "authoring/designer/form_text.h"

namespace {

// The selected controls in component order, each selected tab book followed by its pages' controls, as
// a piece whose parents name the books by their place in it. A control on a page of a book that is not
// selected goes to the outermost level.
std::vector<TDesignControl> SelectedPiece(const TDesignSurface& surface)
{
    const std::vector<TControlId>& ids = surface.Ids();
    const std::vector<TDesignControl>& controls = surface.Design().Controls;
    const auto onSelectedBook = [&](size_t index) {
        const std::optional<TControlId> book = surface.BookOf(ids[index]);
        return book && surface.IsSelected(*book);
    };
    std::vector<TDesignControl> piece;
    for (size_t index = 0; index < ids.size(); ++index) {
        if (!surface.IsSelected(ids[index]) || onSelectedBook(index)) continue;
        const auto book = static_cast<int32_t>(piece.size());
        piece.push_back(controls[index]);
        piece.back().Parent = {};
        if (controls[index].Kind != TDialogControlKind::TabBook) continue;
        for (size_t child = 0; child < ids.size(); ++child) {
            if (controls[child].Parent.TabBook != static_cast<int32_t>(index)) continue;
            piece.push_back(controls[child]);
            piece.back().Parent.TabBook = book;
        }
    }
    return piece;
}

} // namespace

std::string SelectionFormText(const TDesignSurface& surface, int32_t offset)
{
    return WriteFormText(SelectedPiece(surface), offset);
}

std::string CutSelection(TDesignSurface& surface)
{
    std::string text = SelectionFormText(surface, 0);
    surface.DeleteSelection();
    return text;
}

TPasteResult PasteFormText(TDesignSurface& surface, std::string_view text)
{
    TFormTextRead read = ReadFormText(text);
    if (!read.Error.empty()) return {{}, read.Error, 0};
    const size_t before = surface.Ids().size();
    std::vector<TControlId> pasted = surface.Insert(read.Controls, surface.PasteTarget());
    const size_t added = surface.Ids().size() - before;
    return {std::move(pasted), {}, read.Skipped + (read.Controls.size() - added)};
}
