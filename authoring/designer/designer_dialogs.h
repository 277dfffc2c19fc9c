// The dialogs the dialog designer's windows open: align, size, tab order, the object properties of a control or of the dialog, and the alignment palette. The windows call only these functions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "authoring/designer/design_arrange.h"
#include "authoring/designer/design_surface.h"
#include "authoring/designer/design_tab_order.h"

class TApplication;

// The align dialog, modal over `owner`: the horizontal and the vertical rule chosen, none on Cancel.
std::optional<std::pair<TAlignRule, TAlignRule>> ShowAlignDialog(TApplication& application, HWND owner);

// The size dialog, modal over `owner`: the width's and the height's change, none on Cancel.
std::optional<std::pair<TSizeChange, TSizeChange>> ShowSizeDialog(TApplication& application, HWND owner);

// The tab-order dialog, modal over `owner`: the user moves the entries of `list`; true on OK (the
// caller then writes the list back with TTabOrderList::Apply), false on Cancel.
bool ShowTabOrderDialog(TApplication& application, HWND owner, TTabOrderList& list);

// What the object-properties dialog needs beside the surface: the place it opens at (screen
// coordinates of its top-left corner) and the editor's script copy, in which a picture's marker lines
// are looked up (ScriptPictureBytes) when a picture text names no file.
struct TPropertiesContext {
    POINT At{};
    const std::vector<std::string>* ScriptCopy = nullptr;
};

// The properties of the control `id`, modal over `owner`. OK writes the values back through
// TDesignSurface::Edit (a change of the design) and returns true; Cancel changes nothing and returns
// false. A name that is no component name or that another control has is refused with a message and
// the dialog stays open; so are a button's file that is no picture and an image's missing file. Typed
// line breaks are kept to what a block's line can hold (KeepTextsOnOneLine).
bool ShowControlProperties(TApplication& application, HWND owner, TDesignSurface& surface, TControlId id, const TPropertiesContext& context);
// The properties of the shown page of the tab book `book`: its caption and whether the book fills the
// form, taken as for a control.
bool ShowPageProperties(TApplication& application, HWND owner, TDesignSurface& surface, TControlId book,
                        const TPropertiesContext& context);

// The dialog's own properties (name, caption, minimize, maximize, close, resize, centre), modal over
// `owner`. OK takes the values through TDesignSurface::EditHeader and returns true; Cancel changes
// nothing and returns false. A name that is no component name is refused as for a control.
bool ShowDialogProperties(TApplication& application, HWND owner, TDesignSurface& surface,
                          const TPropertiesContext& context);

// The alignment palette "Align": a small tool window owned by `owner`, not modal, which lives as long as
// this object; each of its buttons calls `apply` with the horizontal and vertical rule it stands for.
// Show brings the one window back to the front.
class TAlignmentPalette {
public:
    TAlignmentPalette(TApplication& application, HWND owner,
                      std::function<void(TAlignRule horizontal, TAlignRule vertical)> apply);
    ~TAlignmentPalette();
    TAlignmentPalette(const TAlignmentPalette&) = delete;
    TAlignmentPalette& operator=(const TAlignmentPalette&) = delete;

    void Show();
    bool Visible() const;
    HWND Handle() const;

private:
    class TPaletteForm;
    std::unique_ptr<TPaletteForm> form_;
};
