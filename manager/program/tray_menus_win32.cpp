// TTrayMenus: the tray menu's items in their order, and the quick-launch menu's items with their pictures and columns.
#include "manager/program/tray_menus.h"

#include "interpreter/translation.h"
#include "manager/runs/quick_launch.h"
#include "manager/program/window_presence.h"
#include "ui/access_keys.h"

namespace {

// Builds two popup menus: the tray menu once, in the constructor, and the quick-launch menu afresh
// from the macro table at each popup. The constructor keeps what Add returns for Stop, Show or
// Hide and Exit, and the setters reach those items through it later. Both menus open where the
// mouse is at that moment.
TMenuItem Item(const std::string& caption, std::function<void()> onClick, bool enabled = true)
{
    TMenuItem item;
    item.Caption = caption;
    item.OnClick = std::move(onClick);
    item.Enabled = enabled;
    return item;
}

TMenuItem Separator() { return Item("-", {}); }

POINT MousePosition()
{
    // Zeroed first, so a failed call leaves the screen's origin.
    POINT at{};
    ::GetCursorPos(&at);
    return at;
}

} // namespace

TTrayMenus::TTrayMenus(TTrayActions actions)
{
    // Stop, like Exit below, starts disabled and stays so until its setter enables it.
    stopItem_ = trayMenu_.Add(Item(Tr("&Stop"), std::move(actions.Stop), false));
    trayMenu_.Add(Separator());
    showHideItem_ = trayMenu_.Add(Item(Tr(kTrayItemHide), std::move(actions.ShowOrHide)));
    trayMenu_.Add(Item(Tr("&About"), std::move(actions.About)));
    trayMenu_.Add(Separator());
    exitItem_ = trayMenu_.Add(Item(Tr("E&xit"), std::move(actions.Exit), false));
    trayMenu_.Add(Separator());
    trayMenu_.Add(Item(Tr("&Quick Launch..."), std::move(actions.QuickLaunch)));
}

void TTrayMenus::SetStopEnabled(bool enabled) { trayMenu_.Item(stopItem_).Enabled = enabled; }

void TTrayMenus::SetShowHideCaption(const std::string& caption) { trayMenu_.Item(showHideItem_).Caption = caption; }

void TTrayMenus::SetExitEnabled(bool enabled) { trayMenu_.Item(exitItem_).Enabled = enabled; }

void TTrayMenus::PopupTrayMenu(HWND owner) { trayMenu_.Popup(owner, MousePosition()); }

void TTrayMenus::PopupQuickLaunch(HWND owner, const TMacroTable& table,
                                  const std::function<void(const std::string&)>& run)
{
    // Without this the items of the previous popup would appear again above the new ones.
    quickLaunch_.Clear();
    for (const TQuickLaunchItem& entry : QuickLaunchItems(table)) {
        // The name is copied into the item, but `run` is held by reference, so a click must come
        // while the caller's function still exists.
        TMenuItem item = Item(CaptionShowingText(entry.Caption), [run, name = entry.Caption] { run(name); });
        item.ShortcutText = entry.ShortcutText;
        item.NewColumn = entry.NewColumn;
        item.Bitmap = pictures_.Picture(static_cast<int>(entry.Picture));
        quickLaunch_.Add(std::move(item));
    }
    quickLaunch_.Popup(owner, MousePosition());
}
