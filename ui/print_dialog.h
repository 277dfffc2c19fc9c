// The system's print dialog: the printer the user chose, as a device context to print on.
#pragma once

#include <windows.h>

#include "ui/handles.h"

// A device context made by CreateDC (a printer's) is released by DeleteDC, as a memory one is.
using TPrinterDC = TUniqueHandle<TMemoryDCTraits>;

// Shows the print dialog owned by `owner`; the chosen printer's device context, empty when the user
// cancelled or there is no printer.
TPrinterDC ChoosePrinter(HWND owner);
