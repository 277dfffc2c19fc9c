// TfrmMacro's hot-key pickers: the modifier and key combos with their design lists put back before each use, the key list without the keys other macros hold, and the free-form field.
#include "manager/properties/macro_form_window.h"

#include <algorithm>

#include "manager/scheduling/hot_key_table.h"

namespace {

// The modifier entries that take a key from the key combo ("CTRL-ALT" to "WIN-ALT").
constexpr int32_t kKeyedModifiers = 10;

bool TakesKey(int32_t sysKeyIndex) { return sysKeyIndex >= 0 && sysKeyIndex < kKeyedModifiers; }

} // namespace

void TfrmMacro::TForm::RestoreHotKeyLists()
{
    controls_.cboSysKeys.SetItems({kSysKeyItems.begin(), kSysKeyItems.end()});
    controls_.cboHotKey.SetItems({kHotKeyItems.begin(), kHotKeyItems.end()});
    offeredKeys_.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(kHotKeyItems.size()); ++i) offeredKeys_.push_back(i);
}

void TfrmMacro::TForm::ShowHotKeyPickers(const TMacroFormState& state)
{
    TMacroFormControls& c = controls_;
    RestoreHotKeyLists();
    c.chkHotKey.SetChecked(state.HotKey);
    c.cboSysKeys.SetItemIndex(state.HotKey ? state.SysKeyIndex : -1);
    SelectHotKey(state.HotKey && TakesKey(state.SysKeyIndex) ? state.HotKeyIndex : -1);
    c.chkFreeFormHotKey.SetChecked(state.FreeFormHotKey);
    c.HotKey1.SetEnabled(state.FreeFormHotKey);
    if (state.FreeFormHotKey)
        c.HotKey1.SetShortcut(state.FreeFormShortcut, true);
    else
        c.HotKey1.Clear();
    EnableHotKeyCombos();
}

void TfrmMacro::TForm::EnableHotKeyCombos()
{
    const bool on = controls_.chkHotKey.Checked();
    ::EnableWindow(controls_.cboSysKeys.Handle(), on ? TRUE : FALSE);
    const bool keyed = on && TakesKey(controls_.cboSysKeys.ItemIndex());
    ::EnableWindow(controls_.cboHotKey.Handle(), keyed ? TRUE : FALSE);
}

void TfrmMacro::TForm::UncheckComboHotKey()
{
    controls_.chkHotKey.SetChecked(false);
    controls_.cboSysKeys.SetItemIndex(-1);
    controls_.cboHotKey.SetItemIndex(-1);
    EnableHotKeyCombos();
}

void TfrmMacro::TForm::chkHotKeyClick()
{
    if (!Visible()) return;
    TMacroFormControls& c = controls_;
    if (c.chkHotKey.Checked()) {
        RestoreHotKeyLists();
        c.cboSysKeys.SetItemIndex(0);
        SelectHotKey(0);
        c.chkFreeFormHotKey.SetChecked(false);
        c.HotKey1.Clear();
        c.HotKey1.SetEnabled(false);
        cboSysKeysChange();
    } else {
        UncheckComboHotKey();
    }
    SetModified();
}

void TfrmMacro::TForm::chkFreeFormHotKeyClick()
{
    if (!controls_.chkFreeFormHotKey.Checked()) return;
    UncheckComboHotKey();
    controls_.HotKey1.SetEnabled(true);
    SetModified();
}

// The key list for the chosen modifier: the design list without the keys whose code another macro
// holds; the key chosen before stays chosen while it is still offered.
void TfrmMacro::TForm::cboSysKeysChange()
{
    TMacroFormControls& c = controls_;
    const int32_t remembered = SelectedHotKey();
    const int32_t modifier = c.cboSysKeys.ItemIndex();
    RestoreHotKeyLists();
    c.cboSysKeys.SetItemIndex(modifier);
    if (TakesKey(modifier)) {
        const std::string name = c.txtName.Text();
        offeredKeys_ = OfferedHotKeys(modifier, [&](const std::string& code) {
            return IsHotKeyAvailable(context_.Table, code, name);
        });
        std::vector<std::string> items;
        for (int32_t key : offeredKeys_) items.emplace_back(kHotKeyItems[static_cast<size_t>(key)]);
        c.cboHotKey.SetItems(items);
        SelectHotKey(offeredKeys_.empty() ? -1 : offeredKeys_.front());
        if (std::find(offeredKeys_.begin(), offeredKeys_.end(), remembered) != offeredKeys_.end()) SelectHotKey(remembered);
    } else {
        c.cboHotKey.SetItemIndex(-1);
    }
    EnableHotKeyCombos();
    SetModified();
}

// The chosen key as an index of the design list; -1 for none.
int32_t TfrmMacro::TForm::SelectedHotKey() const
{
    const int index = controls_.cboHotKey.ItemIndex();
    if (index < 0 || index >= static_cast<int>(offeredKeys_.size())) return -1;
    return offeredKeys_[static_cast<size_t>(index)];
}

void TfrmMacro::TForm::SelectHotKey(int32_t designIndex)
{
    const auto found = std::find(offeredKeys_.begin(), offeredKeys_.end(), designIndex);
    controls_.cboHotKey.SetItemIndex(found == offeredKeys_.end() ? -1 : static_cast<int>(found - offeredKeys_.begin()));
}
