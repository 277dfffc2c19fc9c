// The script editor window TfrmEditor, made for the properties dialog's macro or for a file of its own.
#pragma once

#include <memory>

#include "manager/properties/macro_editor_link.h"

inline constexpr char kEditorFormClass[] = "TfrmEditor";

// The factory the program hands the properties dialog.
std::unique_ptr<TMacroScriptEditor> MakeScriptEditor(const TMacroEditorServices& services);
