// Placing a manager dialog by the placement rule before it shows: on its owner, else on the main window's monitor.
#pragma once

#include <windows.h>

class TForm;

// Moves `dialog` to where the placement rule puts it: centred on `owner`, unless that would leave the
// monitor showing `mainWindow`, which then takes it in its centre. A null main window stands for the
// owner, a null owner for the main window's monitor.
void PlaceDialog(HWND dialog, HWND owner, HWND mainWindow);

// Places `form` so and runs it modally; returns its modal result.
int ShowPlacedModal(TForm& form, HWND owner, HWND mainWindow);
