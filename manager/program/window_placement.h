// The main window's place and size: at start, when shown from the tray, kept on the desktop, and saved at exit.
#pragma once

#include "manager/settings/settings_store.h"

struct TScreenArea { int Left = 0; int Top = 0; int Width = 0; int Height = 0; };

struct TStartPlacement {
    bool StartMinimised = false;
    bool CloseMinimises = false;
    bool Borderless = false;     // started minimised to the tray: no border, zero size
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Hidden = false;         // hidden to the tray from the start
    bool StartIconic = false;    // no tray icon: the window starts minimised (iconic)
    int SplitWidth = 150;
};

// The placement at start from the settings StartMin, CloseButtonMinimizes, Height, Width, Top, Left
// and Split (StartMin and CloseButtonMinimizes are written "1" when missing). Any command-line
// parameter starts the window minimised: with a tray icon shrunk to nothing and hidden, without one
// iconic in its own size. A missing Top or Left centres the window on the primary monitor in that
// direction; without a tray icon it is centred horizontally whatever Left says.
TStartPlacement ResetFormPosition(TSettingsStore& settings, bool hasParameters, bool trayIcon, const TScreenArea& primaryMonitor);

struct TShowPlacement { bool Maximised = false; bool Resize = false; int Left = 0, Top = 0, Width = 0, Height = 0; };

// Where a window shown from the tray goes: `shrunk` when it still has no border from the start, and
// then it takes the size of Height and Width (Resize). Unless MainMax is "1" it goes to Top and Left,
// each centred on the primary monitor when missing or 0; else it is maximised. The size centred is
// the one of the settings.
TShowPlacement PlacementForShow(TSettingsStore& settings, bool shrunk, const TScreenArea& primaryMonitor);

// A window that left the desktop comes back: a left edge right of the desktop's width or left of its
// left edge is centred horizontally; a top below the desktop's height or above its top is centred
// vertically.
TScreenArea KeepOnDesktop(const TScreenArea& window, const TScreenArea& desktop);

// What the window writes at exit: Split always; nothing of Top/Left/Height/Width/MainMax unless its
// place is its own (not so when the program was started with parameters, or when the window was never
// shown with its border: shrunk to nothing at start, its place is only where it waited); otherwise,
// when not maximised, Top, Left, Height and Width each only when not 0; then MainMax ("1" maximised,
// "0" not).
void SaveWindowPlacement(TSettingsStore& settings, bool placeOfItsOwn, bool maximised, const TScreenArea& bounds, int splitWidth);
