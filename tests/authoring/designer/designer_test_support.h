// What the designer's tests share: a dialog block from its lines, a surface over one, controls found by name, and the fields of a control to compare.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/designer/design_surface.h"
#include "interpreter/dialog_design.h"

// The lines joined as the clipboard holds a block: each followed by CR LF.
inline std::string BlockText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A dialog "D" of 400 by 300 pixels with `body` between its first and last lines.
inline TDialogDesign DesignOf(const std::vector<std::string>& body)
{
    std::vector<std::string> lines{"Dialog>D", "   Width=400", "   Height=300"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("EndDialog>D");
    const TDialogDesignRead read = ReadDialogDesign(BlockText(lines));
    EXPECT_TRUE(read.Design) << read.Error;
    return read.Design.value_or(TDialogDesign{});
}

inline TDesignSurface SurfaceOf(const std::vector<std::string>& body) { return TDesignSurface(DesignOf(body)); }

// The id of the control named `name`; 0 (no control's id) when there is none.
inline TControlId IdOf(const TDesignSurface& surface, const std::string& name)
{
    for (const TControlId id : surface.Ids())
        if (surface.Find(id)->Name == name) return id;
    ADD_FAILURE() << "no control " << name;
    return 0;
}

inline std::vector<std::string> NamesOf(const TDesignSurface& surface, const std::vector<TControlId>& ids)
{
    std::vector<std::string> names;
    for (const TControlId id : ids) names.push_back(surface.Find(id)->Name);
    return names;
}

inline std::vector<std::string> ComponentNames(const TDesignSurface& surface) { return NamesOf(surface, surface.Ids()); }

// Every field of a control, for comparing two.
inline auto Fields(const TDesignControl& c)
{
    return std::tie(c.Kind, c.Name, c.Parent, c.TabOrder, c.Bounds.Left, c.Bounds.Top, c.Bounds.Width, c.Bounds.Height,
                    c.Caption, c.Text, c.Items, c.Picture, c.Hint, c.Number, c.MultiSelect, c.Transparent, c.Checked,
                    c.CheckedText, c.Pages, c.ActivePage, c.FillsForm);
}
