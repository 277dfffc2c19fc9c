// TControlHints: the hints of a form's controls, shown as tooltips while the mouse rests on them.
#pragma once

#include <string>

#include <windows.h>

#include "ui/handles.h"

class TControlHints {
public:
    // The tooltip window, owned by `form`.
    explicit TControlHints(HWND form);

    // Shows `hint` over `control`, a child of the form.
    void Add(HWND control, const std::string& hint);
    HWND Handle() const { return tooltip_.Get(); }

private:
    HWND form_;
    TWindowHandle tooltip_;
};
