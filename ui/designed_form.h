// TDesignedForm: the form of a designed dialog: window class "TForm", hidden until shown, its controls' notifications handed back to them, its menu bar, the button Enter presses, the close box and scroll bars that follow its controls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/actions.h"
#include "ui/child_scroll.h"
#include "ui/control_window.h"
#include "ui/form.h"
#include "ui/menu_bar.h"

// One item of a designed menu: its caption and what a click does.
struct TDesignedMenuItem {
    std::string Caption;
    std::function<void()> OnClick;
};

class TDesignedForm : public TForm {
public:
    // At 0,0 with 320 by 240 outer pixels, a sizeable border with minimise, maximise and the system
    // menu, owned by `owner`.
    TDesignedForm(TApplication& application, HWND owner, const std::string& caption);
    ~TDesignedForm() override;

    // Takes the styles off the window (WS_MINIMIZEBOX, WS_SYSMENU, ...) and redraws its frame.
    void RemoveStyle(DWORD style);
    bool HasStyle(DWORD style) const;

    // Adds a top-level menu to the menu bar, made at the first call.
    void AddMenu(const std::string& caption, std::vector<TDesignedMenuItem> items);
    bool HasMenuBar() const { return menuBar_ != nullptr; }
    HMENU MenuHandle() const { return menuBar_ ? menuBar_->Handle() : nullptr; }

    // The control id Enter presses (0: none).
    void SetDefaultButton(int id) { defaultButton_ = id; }

    // The form's own font, for controls that take no font of their own.
    TControlLook& Look() { return look_; }

    // Called when the close box (or Alt+F4) asks the form to close; unset, the form hides.
    std::function<void()> OnCloseBox;
    // Called after the client area changed size.
    std::function<void()> OnResized;

    // Shows scroll bars when the controls reach past the client area, and none when they fit.
    void UpdateScrollBars();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TActionList actions_;
    std::vector<std::pair<std::string, std::vector<TDesignedMenuItem>>> menus_;
    std::unique_ptr<TMenuBar> menuBar_;
    TControlLook look_;
    int defaultButton_ = 0;
    TChildScroll scroll_;
};
