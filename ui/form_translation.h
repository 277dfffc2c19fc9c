// The translation of a form when it is made: its caption and the fixed texts of its controls (labels, buttons,
// check boxes, radio buttons, group boxes, the items of drop-down lists and the captions of tab pages), skipping
// the windows it is told to leave as they are and everything inside them.
#pragma once

#include <vector>

#include <windows.h>

class TForm;

struct TFormTranslation {
    std::vector<HWND> Untranslated{};  // these windows and every window inside them
    bool ComboBoxes = true;            // the items of drop-down lists
    bool TabCaptions = true;           // the captions of tab pages
};

void TranslateForm(TForm& form, const TFormTranslation& translation = {});
