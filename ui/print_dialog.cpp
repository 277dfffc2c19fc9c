// The system's print dialog, its settings released and the chosen printer's device context kept.
#include "ui/print_dialog.h"

#include <commdlg.h>

TPrinterDC ChoosePrinter(HWND owner)
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
    const bool chosen = ::PrintDlgA(&dialog) != FALSE;
    if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
    if (!chosen) {
        if (dialog.hDC) ::DeleteDC(dialog.hDC);
        return TPrinterDC();
    }
    return TPrinterDC(dialog.hDC);
}
