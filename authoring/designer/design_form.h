// TfrmDesign: the design form, which draws the dialog's controls where they stand, with their pictures and the dialog's menu bar, and takes the mouse and keys for the designer: the selection with its grab handles, moves and sizes with the grid, placing from the palette, and the key commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/designer/design_surface.h"
#include "ui/actions.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/menu_bar.h"

class TDesignPictures;

// What the design form asks of the tool window that owns it.
struct TDesignFormEvents {
    std::function<void()> SelectionChanged;
    std::function<void()> Modified;
    std::function<void(TControlId)> ControlProperties;
    std::function<void()> DialogProperties;
    // The shown page of the tab book, selected.
    std::function<void(TControlId book)> PageProperties;
    std::function<void(POINT screen)> ContextMenu;
    // Cut, copy, paste and delete from the keys.
    std::function<void()> Cut;
    std::function<void()> Copy;
    std::function<void()> Paste;
    std::function<void()> Delete;
    // The design form was moved by the user.
    std::function<void()> Moved;
};

class TfrmDesign : public TForm {
public:
    // `pictures` finds the pictures of buttons and images; it outlives the form.
    TfrmDesign(TApplication& application, HWND owner, TDesignSurface& surface, TDesignPictures& pictures,
               TDesignFormEvents events);

    // The surface was replaced or changed from outside: measures what the block does not carry, makes
    // the menu bar of the dialog's MainMenu lines when they changed, and draws again.
    void Refresh();
    // The caption as a load or the dialog's properties leave it: the dialog's caption, until the
    // selection changes.
    void ShowDialogCaption();
    // Puts the form at a place (and size, unless `width` is 0) the designer chose: not a change of the design.
    void Place(int left, int top, int width = 0, int height = 0);
    // The selection was changed from outside: its caption, its handles, and the tool window told.
    void ShowSelection();
    // After a change of the design by the form's own tools: the tool window hears of it.
    void Changed();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class TDrag : uint8_t { None, Move, Size };

    void Paint(HDC dc);
    void MeasureShownSizes();
    void ShowMenuBar();
    void ShowSelectionCaption();
    void MouseDown(TDesignPoint point, bool shift);
    void MouseMove(TDesignPoint point);
    void MouseUp();
    void DoubleClick(TDesignPoint point);
    bool KeyDown(WPARAM key);
    void SelectionChanged();
    // The grab handle of the selection under the point: the edges it drags.
    std::optional<uint8_t> HandleAt(TDesignPoint point) const;

    TDesignSurface& surface_;
    TDesignPictures& pictures_;
    TDesignFormEvents events_;
    TFontHandle font_;
    // How far a page's client area lies inside its tab book when the dialog runs, measured once: the
    // surface takes it at every Refresh (a load gives the tool window a new surface).
    TSurfaceMetrics runPageInsets_;
    TDrag drag_ = TDrag::None;
    uint8_t dragEdges_ = 0;
    TDesignPoint dragStart_;
    TDialogBounds dragOrigin_;  // the reference control's bounds at the start of the drag
    bool dragChanged_ = false;
    bool placing_ = false;      // the designer, not the user, moves or sizes the form
    // The dialog's menu bar, its entries without actions, and the MainMenu lines it was made of.
    TActionList menuActions_;
    std::unique_ptr<TMenuBar> menuBar_;
    std::vector<std::string> menuLines_;
};
