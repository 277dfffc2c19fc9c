// The translation of a form's caption and its controls' fixed texts, window by window.
#include "ui/form_translation.h"

#include <algorithm>
#include <string>

#include <commctrl.h>

#include "ui/form.h"
#include "ui/translator.h"
#include "ui/window.h"

namespace {

// Replaces the texts of a finished form with their translations, in place. TranslateForm sets the
// caption, then has the system call TranslateChild for the form's descendants, which picks a
// routine by window class. Each routine reads the present text, looks it up and writes only when
// the result differs, so untouched controls get no needless change.
std::string ClassOf(HWND window)
{
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// Climbs from the window itself through its parents until a listed one or the top is reached, so
// listing a panel also covers the controls nested in it.
bool Inside(HWND window, const std::vector<HWND>& untranslated)
{
    for (HWND at = window; at; at = ::GetParent(at))
        if (std::find(untranslated.begin(), untranslated.end(), at) != untranslated.end()) return true;
    return false;
}

void TranslateText(HWND window)
{
    const std::string text = WindowText(window);
    const std::string translated = Translated(text);
    if (translated != text) ::SetWindowTextA(window, translated.c_str());
}

// Items of a drop-down list (an edit's items are the user's history and stay).
void TranslateComboItems(HWND combo)
{
    // The low two bits hold the kind of combo box as a number (1 simple, 2 drop-down, 3 drop-down
    // list), so they are compared as a whole and not tested as flags.
    if ((::GetWindowLongA(combo, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) return;
    // Deleting the selected item clears the selection, so its index is kept and set again after
    // the loop; -1, for none selected, leaves none selected.
    const LRESULT selected = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        std::string item(static_cast<size_t>(std::max<LRESULT>(0, ::SendMessageA(combo, CB_GETLBTEXTLEN, index, 0))), '\0');
        ::SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(item.data()));
        // The reported length may exceed the real text, so the item is read up to its first null,
        // here and in the comparison.
        const std::string translated = Translated(item.c_str());
        if (translated == item.c_str()) continue;
        // A combo box can't change an item's text, so the item is deleted and inserted anew at the
        // same index. Its data value would be lost with it and is carried over; CB_INSERTSTRING
        // doesn't sort, so the other indexes hold.
        const LRESULT data = ::SendMessageA(combo, CB_GETITEMDATA, index, 0);
        ::SendMessageA(combo, CB_DELETESTRING, index, 0);
        ::SendMessageA(combo, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(translated.c_str()));
        ::SendMessageA(combo, CB_SETITEMDATA, index, data);
    }
    ::SendMessageA(combo, CB_SETCURSEL, selected, 0);
}

void TranslateTabCaptions(HWND tabs)
{
    const LRESULT count = ::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        char caption[256] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = sizeof caption;
        if (!::SendMessageA(tabs, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item))) continue;
        std::string translated = Translated(caption);
        if (translated == caption) continue;
        // The mask still names only the text, so the tab's image and parameter are left as they
        // were.
        item.pszText = translated.data();
        ::SendMessageA(tabs, TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    }
}

// Carries the options through the single LPARAM that the enumeration hands to its callback.
struct TWalk {
    const TFormTranslation& Translation;
};

BOOL CALLBACK TranslateChild(HWND child, LPARAM walkParam)
{
    const TWalk& walk = *reinterpret_cast<const TWalk*>(walkParam);
    // Returning TRUE goes on with the next window. The enumeration still visits the children of a
    // skipped window, which is why Inside has to look at the ancestors each time.
    if (Inside(child, walk.Translation.Untranslated)) return TRUE;
    const std::string kind = ClassOf(child);
    if (_stricmp(kind.c_str(), "Button") == 0 || _stricmp(kind.c_str(), "Static") == 0) TranslateText(child);
    if (_stricmp(kind.c_str(), "ComboBox") == 0 && walk.Translation.ComboBoxes) TranslateComboItems(child);
    if (kind == WC_TABCONTROLA && walk.Translation.TabCaptions) TranslateTabCaptions(child);
    return TRUE;
}

} // namespace

void TranslateForm(TForm& form, const TFormTranslation& translation)
{
    form.SetCaption(Translated(form.Caption()));
    // The enumeration finishes before it returns, so passing the address of a local is enough. It
    // covers nested children too, so TranslateChild needs no recursion.
    TWalk walk{translation};
    ::EnumChildWindows(form.Handle(), TranslateChild, reinterpret_cast<LPARAM>(&walk));
}
