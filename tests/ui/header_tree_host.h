// A visible top-level form that hands its children's notifications back to them, as tab pages do: the host of the header tree's tests and of the panes built on it.
#pragma once

#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "ui/application.h"
#include "ui/control_window.h"
#include "ui/form.h"

class THeaderTreeHost : public TForm {
public:
    explicit THeaderTreeHost(TApplication& application)
        : TForm(application, {"KolvexHeaderTreeHost", "Host", TBorderStyle::Sizeable, 100, 100, 520, 560})
    {
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT reflected = 0;
        if (ReflectToControl(message, wParam, lParam, reflected)) return reflected;
        return TForm::HandleMessage(message, wParam, lParam);
    }
};

// The tree view's items top-down, whether shown or collapsed, each as its text with two blanks per
// level in front.
inline std::vector<std::string> TreeLines(HWND tree)
{
    std::vector<std::string> lines;
    int depth = 0;
    for (HTREEITEM item = TreeView_GetRoot(tree); item;) {
        char text[256] = "";
        TVITEMA data{};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = sizeof(text);
        TreeView_GetItem(tree, &data);
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + text);
        HTREEITEM next = TreeView_GetChild(tree, item);
        if (next) {
            ++depth;
        } else {
            for (HTREEITEM up = item; !next && up; up = TreeView_GetParent(tree, up)) {
                next = TreeView_GetNextSibling(tree, up);
                if (!next) --depth;
            }
        }
        item = next;
    }
    return lines;
}

// The item whose data is the node index `node`; null when there is none.
inline HTREEITEM TreeItemOfNode(HWND tree, size_t node)
{
    for (HTREEITEM item = TreeView_GetRoot(tree); item;) {
        TVITEMA data{};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        if (TreeView_GetItem(tree, &data) && static_cast<size_t>(data.lParam) == node) return item;
        HTREEITEM next = TreeView_GetChild(tree, item);
        for (HTREEITEM up = item; !next && up; up = TreeView_GetParent(tree, up)) next = TreeView_GetNextSibling(tree, up);
        item = next;
    }
    return nullptr;
}
