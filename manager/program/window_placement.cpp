// The main window's placement rules over the settings: start, show from the tray, back on the desktop, save at exit.
#include "manager/program/window_placement.h"

#include <optional>
#include <string>

#include "manager/settings/settings_access.h"

namespace {

// The start of a window of `size` centred in the span from `start` over `extent`.
int Centred(int start, int extent, int size) { return start + (extent - size) / 2; }

// A size setting: its default when missing, 0 for text that is no whole number.
int SizeSetting(TSettingsStore& settings, const std::string& name)
{
    return SettingNumberOrZero(settings, name).value_or(0);
}

struct TSize { int Width = 0; int Height = 0; };

TSize SettingsSize(TSettingsStore& settings)
{
    return {SizeSetting(settings, "Width"), SizeSetting(settings, "Height")};
}

// A window's place and size, each only when not 0 (0 stands for "not known": centred or the default).
void WriteBoundsUnlessZero(TSettingsStore& settings, const TScreenArea& bounds)
{
    const auto writeUnlessZero = [&](const std::string& name, int value) {
        if (value != 0) WriteSettingNumber(settings, name, value);
    };
    writeUnlessZero("Top", bounds.Top);
    writeUnlessZero("Left", bounds.Left);
    writeUnlessZero("Height", bounds.Height);
    writeUnlessZero("Width", bounds.Width);
}

} // namespace

TStartPlacement ResetFormPosition(TSettingsStore& settings, bool hasParameters, bool trayIcon, const TScreenArea& primaryMonitor)
{
    TStartPlacement placement;
    placement.StartMinimised = SettingFlag(settings, "StartMin") || hasParameters;
    placement.CloseMinimises = SettingFlag(settings, "CloseButtonMinimizes");
    // Shrunk to nothing it waits in the tray; without one it waits minimised on the task bar, as it
    // will be shown from there.
    if (placement.StartMinimised && trayIcon) {
        placement.Borderless = true;
    } else {
        const TSize size = SettingsSize(settings);
        placement.Width = size.Width;
        placement.Height = size.Height;
    }
    const std::optional<int32_t> top = SettingNumberOrZero(settings, "Top");
    const std::optional<int32_t> left = SettingNumberOrZero(settings, "Left");
    placement.Top = top.value_or(Centred(primaryMonitor.Top, primaryMonitor.Height, placement.Height));
    placement.Left = left.value_or(Centred(primaryMonitor.Left, primaryMonitor.Width, placement.Width));
    if (!trayIcon) {
        placement.StartIconic = true;
        placement.Left = Centred(primaryMonitor.Left, primaryMonitor.Width, placement.Width);
    } else {
        placement.Hidden = placement.StartMinimised;
    }
    placement.SplitWidth = SettingNumberOrZero(settings, "Split").value_or(placement.SplitWidth);
    return placement;
}

TShowPlacement PlacementForShow(TSettingsStore& settings, bool shrunk, const TScreenArea& primaryMonitor)
{
    TShowPlacement placement;
    const TSize size = SettingsSize(settings);
    placement.Width = size.Width;
    placement.Height = size.Height;
    placement.Resize = shrunk;
    if (SettingFlag(settings, "MainMax")) {
        placement.Maximised = true;
        return placement;
    }
    const int top = SettingNumberOrZero(settings, "Top").value_or(0);
    const int left = SettingNumberOrZero(settings, "Left").value_or(0);
    placement.Top = top != 0 ? top : Centred(primaryMonitor.Top, primaryMonitor.Height, size.Height);
    placement.Left = left != 0 ? left : Centred(primaryMonitor.Left, primaryMonitor.Width, size.Width);
    return placement;
}

TScreenArea KeepOnDesktop(const TScreenArea& window, const TScreenArea& desktop)
{
    TScreenArea kept = window;
    if (window.Left > desktop.Left + desktop.Width || window.Left < desktop.Left)
        kept.Left = Centred(desktop.Left, desktop.Width, window.Width);
    if (window.Top > desktop.Top + desktop.Height || window.Top < desktop.Top)
        kept.Top = Centred(desktop.Top, desktop.Height, window.Height);
    return kept;
}

void SaveWindowPlacement(TSettingsStore& settings, bool placeOfItsOwn, bool maximised, const TScreenArea& bounds, int splitWidth)
{
    WriteSettingNumber(settings, "Split", splitWidth);
    if (!placeOfItsOwn) return;
    if (!maximised) WriteBoundsUnlessZero(settings, bounds);
    WriteSettingFlag(settings, "MainMax", maximised);
}
