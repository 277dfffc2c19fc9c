// The file dialog's filter: "description|pattern" pairs as the callers write them, turned into the system's list.
#pragma once

#include <string>

// "Icon Files (*.ico)|*.ico" becomes "Icon Files (*.ico)\0*.ico\0\0": every "|" a NUL, the list ended by
// two NULs. An empty filter stays empty (the dialog then offers no filter).
std::string FileDialogFilter(const std::string& pairs);
