// TTrayMenus: the tray icon's menu (Stop, Show or Hide, About, Exit, Quick Launch) and the quick-launch menu built from the macro table.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "manager/library/macro_table.h"
#include "ui/menu_pictures.h"
#include "ui/popup_menu.h"

// What the tray menu's items do.
struct TTrayActions {
    std::function<void()> Stop;
    std::function<void()> ShowOrHide;
    std::function<void()> About;
    std::function<void()> Exit;
    std::function<void()> QuickLaunch;
};

class TTrayMenus {
public:
    explicit TTrayMenus(TTrayActions actions);

    void SetStopEnabled(bool enabled);
    void SetShowHideCaption(const std::string& caption);
    void SetExitEnabled(bool enabled);
    // The tray menu at the mouse.
    void PopupTrayMenu(HWND owner);
    // The quick-launch menu at the mouse: every macro offered for quick launch; `run` gets the chosen name.
    void PopupQuickLaunch(HWND owner, const TMacroTable& table, const std::function<void(const std::string&)>& run);

private:
    TPopupMenu trayMenu_;
    TPopupMenu quickLaunch_;
    TMenuPictures pictures_;
    size_t stopItem_ = 0;
    size_t showHideItem_ = 0;
    size_t exitItem_ = 0;
};
