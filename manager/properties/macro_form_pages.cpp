// TfrmMacro's pages: the state shown in the controls and read back, ClearMacroForm, and the change handlers with their enabling rules (schedule, trigger, automatic logon, logging, encryption, group).
#include "manager/properties/macro_form_window.h"

#include <cstdlib>

namespace {

// The memo's messages for its length and its text in bytes (Scintilla's SCI_GETLENGTH and SCI_GETTEXT).
constexpr UINT kMemoGetLength = 2006;
constexpr UINT kMemoGetText = 2182;

constexpr char kWindowTitleLabel[] = "Window Title:";
constexpr char kFileNameLabel[] = "File Name:";
constexpr char kFolderPathLabel[] = "Folder Path:";

// The option tables hold string views, while the combo takes a vector of strings, so each entry is
// copied; N is deduced from the table.
template <size_t N>
std::vector<std::string> ItemsOf(const std::array<std::string_view, N>& items)
{
    return {items.begin(), items.end()};
}

void Enable(HWND control, bool enabled) { ::EnableWindow(control, enabled ? TRUE : FALSE); }

// Puts a secret into a password edit without a copy of it in between.
void ShowSecret(TLineEdit& edit, const TSecretText& secret) { ::SetWindowTextA(edit.Handle(), secret.Data()); }

// Overwrites what the edit held before emptying it, so that a typed secret does not stay in its buffer.
void WipeEdit(TLineEdit& edit)
{
    // As many blanks are written as the edit holds characters, so an 8-character password is first
    // replaced by 8 spaces. An empty edit needs no overwriting and skips that step.
    const int length = ::GetWindowTextLengthA(edit.Handle());
    if (length > 0) ::SetWindowTextA(edit.Handle(), std::string(static_cast<size_t>(length), ' ').c_str());
    // The field is emptied only after the overwrite, and the undo buffer is dropped last, so that
    // Undo cannot bring the old text back.
    edit.SetValue("");
    ::SendMessageA(edit.Handle(), EM_EMPTYUNDOBUFFER, 0, 0);
}

// The position is set before the text, and the order matters: "05" gives position 5, which the
// up-down writes as "5", and then the stored "05" is put back. Text that does not begin with a
// number gives position 0.
void ShowNumber(TNumberField& field, const std::string& text)
{
    field.UpDown.SetPosition(std::atoi(text.c_str()));
    // As stored: the up-down writes its position as a bare number.
    field.Edit.SetValue(text);
}

// Zero must lie in the up-down's range when this is called, which is why ClearMacroForm widens the
// month date's range first. The text is given separately, since the fields show zero differently,
// "00" for the hour and "0" for the repeat.
void ClearNumber(TNumberField& field, const char* text)
{
    field.UpDown.SetPosition(0);
    field.Edit.SetValue(text);
}

} // namespace

// Reads an edit straight into a TSecretText, so no ordinary string ever holds the password. It is
// the counterpart of ShowSecret.
TSecretText SecretOf(const TLineEdit& edit)
{
    TSecretText secret;
    const int length = ::GetWindowTextLengthA(edit.Handle());
    // A negative length is treated as 0 before the cast, which would otherwise turn it into a huge
    // size.
    secret.Fill(static_cast<size_t>(std::max(length, 0)), [&](char* buffer, size_t capacity) {
        // GetWindowTextA counts the closing zero in its limit but not in its result: with a
        // capacity of 8 it is given 9 and returns 8. The buffer therefore needs room for one byte
        // beyond the capacity.
        return static_cast<size_t>(::GetWindowTextA(edit.Handle(), buffer, static_cast<int>(capacity) + 1));
    });
    return secret;
}

// Connects the controls to the form's methods. The handlers capture the form's address, so they
// must not be called after the form is gone. Controls whose change has no further effect share the
// mark handler.
void TfrmMacro::TForm::BindHandlers()
{
    TMacroFormControls& c = controls_;
    const auto mark = [this] { SetModified(); };
    c.txtName.OnChange = mark;
    c.btnOK.OnClick = [this] { btnOKClick(); };
    c.btnCancel.OnClick = [this] { btnCancelClick(); };
    c.btnHelp.OnClick = [this] { ShowHelp(); };
    c.btnRun.OnClick = [this] { btnRunClick(); };
    c.btnImport.OnClick = [this] { btnImportClick(); };
    c.btnOpenEditor.OnClick = [this] { btnOpenEditorClick(); };
    EnableEditorButtons();
    c.lstScript.OnChange = mark;

    for (const auto& day : c.Days) day->OnClick = mark;
    // The lambda copies the pointer to the field, not the loop variable, so each edit keeps
    // reporting itself after the loop ends.
    for (TNumberField* field : {&c.Hour, &c.Minute, &c.Repeat, &c.MonthDate}) {
        field->Edit.OnChange = [this, field] { ScheduleEditChanged(field->Edit); };
        // Steps of the up-down are marked here, because ScheduleEditChanged ignores a text change
        // while the edit lacks the focus.
        field->UpDown.OnChanging = mark;
    }
    // Only the minute has a handler for the finished step, which restores its leading zero.
    c.Minute.UpDown.OnClick = [this] { MinuteStepped(); };
    c.chkMonth.OnClick = [this] { chkMonthClick(); };
    c.btnAdvanced.OnClick = [this] { btnAdvancedClick(); };

    c.cboTriggerType.OnChange = [this] { cboTriggerTypeChange(); };
    c.cboTrigger.OnChange = mark;
    c.txtTrigger.OnChange = mark;
    c.chkWinVis.OnClick = mark;
    c.btnTriggerBrowse.OnClick = [this] { btnTriggerBrowseClick(); };

    c.chkAutoLogon.OnClick = [this] { chkAutoLogonClick(); };
    c.chkServiceUser.OnClick = [this] { chkServiceUserClick(); };
    for (TLineEdit* edit : {&c.txtALUsername, &c.txtALPassword, &c.txtALVerifyPassword}) edit->OnChange = mark;

    c.chkLogging.OnClick = [this] { chkLoggingClick(); };
    c.chkPurge.OnClick = mark;
    c.txtLogFile.OnChange = mark;
    c.rgLogLevel.OnClick = mark;
    c.Button2.OnClick = [this] { Button2Click(); };

    // The three boxes share one handler. It looks at chkEncrypt alone, so a click on either of the
    // other two leaves the password edits as they were and just marks the dialog.
    for (TCheckButton* box : {&c.chkEncrypt, &c.chkPassRunNow, &c.chkPassSched}) box->OnClick = [this] { chkEncryptClick(); };
    // A typed password is an edit like any other: closing asks before it is lost.
    c.txtPassword.OnChange = mark;
    c.txtVerify.OnChange = mark;

    c.chkHotKey.OnClick = [this] { chkHotKeyClick(); };
    c.chkFreeFormHotKey.OnClick = [this] { chkFreeFormHotKeyClick(); };
    c.cboSysKeys.OnChange = [this] { cboSysKeysChange(); };
    // The key list is worked out again at each opening, because the filter also depends on the
    // macro's name, which may have been edited since. The same method marks the dialog, so merely
    // opening the list counts as a change.
    c.cboHotKey.OnDropDown = [this] { cboSysKeysChange(); };
    c.cboHotKey.OnChange = mark;
    c.HotKey1.OnChange = mark;

    c.cboGroups.OnChange = mark;
    c.chkQuickLaunch.OnClick = mark;
}

// Fills the controls from a state and puts what has no control into kept_; StateOfControls is the
// way back. Several steps depend on earlier ones: ranges come before numbers, the trigger type
// before its option, and check boxes before the enabling that reads them.
void TfrmMacro::TForm::ShowState(const TMacroFormState& state)
{
    TMacroFormControls& c = controls_;
    c.txtName.SetValue(state.Name);
    Enable(c.txtName.Handle(), state.NameEnabled);

    for (size_t i = 0; i < c.Days.size(); ++i) c.Days[i]->SetChecked(state.Days[i]);
    ShowNumber(c.Hour, state.Hour);
    ShowNumber(c.Minute, state.Minute);
    ShowNumber(c.Repeat, state.Repeat);
    c.chkMonth.SetChecked(state.Monthly);
    // The range is set before the date is shown, so that the position fits it: a monthly macro
    // needs a day from 1 to 31, while 0 is allowed when the box is clear.
    c.MonthDate.UpDown.SetRange(state.Monthly ? 1 : 0, 31);
    ShowNumber(c.MonthDate, state.MonthDate);

    c.cboTriggerType.SetItemIndex(static_cast<int>(state.Trigger.Type));
    // This refills the option combo and selects its first row, so the stored option can be
    // selected only afterwards. With no trigger the combo stays empty and unselected.
    ShowTriggerType(state.Trigger.Type);
    if (state.Trigger.Type != TTriggerType::None) c.cboTrigger.SetItemIndex(state.Trigger.Option);
    c.txtTrigger.SetValue(state.Trigger.Subject);
    c.chkWinVis.SetChecked(state.Trigger.OnlyVisible);

    c.chkAutoLogon.SetChecked(state.AutoLogon);
    c.chkServiceUser.SetChecked(state.ServiceUser);
    c.txtALUsername.SetValue(state.LogonUser);
    ShowSecret(c.txtALPassword, state.LogonPassword);
    ShowSecret(c.txtALVerifyPassword, state.LogonVerify);
    // Must follow the two check boxes above, since it decides from their checked state and not
    // from the given state.
    EnableLogonEdits();

    c.chkLogging.SetChecked(state.Logging);
    c.chkPurge.SetChecked(state.Purge);
    c.txtLogFile.SetValue(state.LogFile);
    c.rgLogLevel.SetItemIndex(state.LogLevelIndex);
    EnableLogging(state.Logging);

    c.chkEncrypt.SetChecked(state.Encrypt);
    c.chkPassRunNow.SetChecked(state.PassRunNow);
    c.chkPassSched.SetChecked(state.PassSched);
    ShowSecret(c.txtPassword, state.Password);
    ShowSecret(c.txtVerify, state.Verify);
    Enable(c.txtPassword.Handle(), state.Encrypt);
    Enable(c.txtVerify.Handle(), state.Encrypt);

    ShowHotKeyPickers(state);

    FillGroups(state.Group);
    c.chkQuickLaunch.SetChecked(state.QuickLaunch);
    // Last, because it also reads back the hour and minute just shown in their edits.
    KeepValues(state);
}

// Holds the values the dialog carries but has no control for, so that StateOfControls can return
// them unchanged. Advanced Options edits four of them directly in kept_.
void TfrmMacro::TForm::KeepValues(const TMacroFormState& state)
{
    kept_.Editing = state.Editing;
    kept_.Recording = state.Recording;
    kept_.RepeatUntilHour = state.RepeatUntilHour;
    kept_.RepeatUntilMinute = state.RepeatUntilMinute;
    kept_.Recovery = state.Recovery;
    kept_.AllowService = state.AllowService;
    kept_.StartHour = state.StartHour;
    kept_.StartMinute = state.StartMinute;
    kept_.LastRunDate = state.LastRunDate;
    kept_.ScheduleEnabled = state.ScheduleEnabled;
    kept_.LoadedGroup = state.LoadedGroup;
    // The start as shown: the OK step tells a changed start from it, on every path to it (Edit Script
    // reaches the OK step without showing the dialog).
    kept_.HourAtShow = controls_.Hour.Edit.Text();
    kept_.MinuteAtShow = controls_.Minute.Edit.Text();
}

// Gathers the whole form state anew for the OK step: most of it from the controls, the rest from
// kept_. Texts are taken as typed, and the checks are made on the result by the caller.
TMacroFormState TfrmMacro::TForm::StateOfControls() const
{
    const TMacroFormControls& c = controls_;
    TMacroFormState state;
    state.Name = c.txtName.Text();
    state.NameEnabled = ::IsWindowEnabled(c.txtName.Handle()) != FALSE;

    for (size_t i = 0; i < c.Days.size(); ++i) state.Days[i] = c.Days[i]->Checked();
    state.Hour = c.Hour.Edit.Text();
    state.Minute = c.Minute.Edit.Text();
    state.Repeat = c.Repeat.Edit.Text();
    state.Monthly = c.chkMonth.Checked();
    state.MonthDate = c.MonthDate.Edit.Text();

    // A combo without a selection reports -1, which is read as the first type. The option is
    // treated the same way, as its combo has no selection while there is no trigger.
    state.Trigger.Type = static_cast<TTriggerType>(std::max(0, c.cboTriggerType.ItemIndex()));
    state.Trigger.Option = std::max(0, c.cboTrigger.ItemIndex());
    state.Trigger.Subject = c.txtTrigger.Text();
    state.Trigger.OnlyVisible = c.chkWinVis.Checked();

    state.AutoLogon = c.chkAutoLogon.Checked();
    state.ServiceUser = c.chkServiceUser.Checked();
    state.LogonUser = c.txtALUsername.Text();
    state.LogonPassword = SecretOf(c.txtALPassword);
    state.LogonVerify = SecretOf(c.txtALVerifyPassword);

    state.Logging = c.chkLogging.Checked();
    state.Purge = c.chkPurge.Checked();
    state.LogFile = c.txtLogFile.Text();
    state.LogLevelIndex = std::max(0, c.rgLogLevel.ItemIndex());

    state.Encrypt = c.chkEncrypt.Checked();
    state.PassRunNow = c.chkPassRunNow.Checked();
    state.PassSched = c.chkPassSched.Checked();
    state.Password = SecretOf(c.txtPassword);
    state.Verify = SecretOf(c.txtVerify);

    state.HotKey = c.chkHotKey.Checked();
    state.SysKeyIndex = c.cboSysKeys.ItemIndex();
    // This is the key's index in the full design list, not the row in the narrowed combo: if keys
    // 0, 2 and 5 are offered, row 1 yields 2. Unlike the trigger rows, -1 is kept and means no
    // key.
    state.HotKeyIndex = SelectedHotKey();
    state.FreeFormHotKey = c.chkFreeFormHotKey.Checked();
    state.FreeFormShortcut = c.HotKey1.Shortcut();

    state.Group = SelectedGroup();
    state.QuickLaunch = c.chkQuickLaunch.Checked();

    state.Editing = kept_.Editing;
    state.Recording = kept_.Recording;
    state.RepeatUntilHour = kept_.RepeatUntilHour;
    state.RepeatUntilMinute = kept_.RepeatUntilMinute;
    state.Recovery = kept_.Recovery;
    state.AllowService = kept_.AllowService;
    state.StartHour = kept_.StartHour;
    state.StartMinute = kept_.StartMinute;
    state.LastRunDate = kept_.LastRunDate;
    state.ScheduleEnabled = kept_.ScheduleEnabled;
    state.LoadedGroup = kept_.LoadedGroup;
    state.HourAtShow = kept_.HourAtShow;
    state.MinuteAtShow = kept_.MinuteAtShow;
    return state;
}

// Empties the form after a successful save, before the window closes, so neither the script nor
// the passwords stay in its controls.
void TfrmMacro::TForm::ClearMacroForm()
{
    TMacroFormControls& c = controls_;
    c.lstScript.SetText("");
    ClearScriptPage();
    for (const auto& day : c.Days) day->SetChecked(false);
    for (TCheckButton* box : {&c.chkMonth, &c.chkLogging, &c.chkPurge, &c.chkEncrypt, &c.chkPassRunNow,
                              &c.chkPassSched, &c.chkHotKey, &c.chkFreeFormHotKey, &c.chkAutoLogon, &c.chkServiceUser})
        box->SetChecked(false);
    c.txtName.SetValue("");
    c.txtLogFile.SetValue("");
    c.txtALUsername.SetValue("");
    for (TLineEdit* secret : {&c.txtPassword, &c.txtVerify, &c.txtALPassword, &c.txtALVerifyPassword}) WipeEdit(*secret);
    // Both logon boxes are clear by now, so this disables the three logon edits.
    EnableLogonEdits();
    ClearNumber(c.Hour, "00");
    ClearNumber(c.Minute, "00");
    ClearNumber(c.Repeat, "0");
    c.MonthDate.UpDown.SetRange(0, 31);
    ClearNumber(c.MonthDate, "0");
    c.HotKey1.Clear();
    c.HotKey1.SetEnabled(false);
    c.cboSysKeys.SetItemIndex(-1);
    c.cboHotKey.SetItemIndex(-1);
    // Only the four values of Advanced Options return to their defaults here; the other kept
    // values stay until KeepValues replaces them.
    kept_.RepeatUntilHour = "nn";
    kept_.RepeatUntilMinute = "nn";
    kept_.Recovery = "0";
    kept_.AllowService = true;
    // Reset at the very end, because the changes above can run handlers that mark the dialog.
    modified_ = false;
}

// Joins the lines with CR LF in a TSecretText, so the plain script does not pass through an
// ordinary string on its way to the memo.
void TfrmMacro::TForm::ShowScript(const TSecretScriptLines& lines)
{
    size_t size = 0;
    // Two bytes are reserved for every line, although breaks are written only between lines. Lines
    // of 3 and 4 bytes reserve 11 and use 9; the lambda returns the 9, so the spare bytes are not
    // part of the text.
    for (const TSecretText& line : lines) size += line.Size() + 2;
    TSecretText text;
    text.Fill(size, [&](char* buffer, size_t) {
        size_t at = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                buffer[at++] = '\r';
                buffer[at++] = '\n';
            }
            lines[i].View().copy(buffer + at, lines[i].Size());
            at += lines[i].Size();
        }
        return at;
    });
    controls_.lstScript.SetText(text.View());
}

// The memo's bytes read straight into wiped memory (the memo's own Text() hands out a plain string).
TSecretText TfrmMacro::TForm::ScriptSecret() const
{
    const HWND memo = controls_.lstScript.Handle();
    TSecretText text;
    const auto length = static_cast<size_t>(::SendMessageA(memo, kMemoGetLength, 0, 0));
    // One more than the capacity is asked for, to leave room for the closing zero, and the memo's
    // answer is taken as the text's length.
    text.Fill(length, [&](char* buffer, size_t capacity) {
        return static_cast<size_t>(::SendMessageA(memo, kMemoGetText, capacity + 1, reinterpret_cast<LPARAM>(buffer)));
    });
    return text;
}

// The name comes from the combo's own items, which may include a group FillGroups added. No
// selection gives an empty name.
std::string TfrmMacro::TForm::SelectedGroup() const
{
    const int group = controls_.cboGroups.ItemIndex();
    const std::vector<std::string> groups = controls_.cboGroups.Items();
    return group >= 0 && group < static_cast<int>(groups.size()) ? groups[static_cast<size_t>(group)] : "";
}

// Typing marks the dialog; a text put there by loading or by an up-down step does not.
void TfrmMacro::TForm::ScheduleEditChanged(const TLineEdit& edit)
{
    if (::GetFocus() == edit.Handle()) SetModified();
}

void TfrmMacro::TForm::MinuteStepped()
{
    // A step to 7 is shown as "07"; from 10 on the text the up-down wrote is left alone.
    const int position = controls_.Minute.UpDown.Position();
    if (position < 10) controls_.Minute.Edit.SetValue("0" + std::to_string(position));
}

void TfrmMacro::TForm::chkMonthClick()
{
    TNumberField& date = controls_.MonthDate;
    if (controls_.chkMonth.Checked()) {
        date.UpDown.SetRange(1, 31);
        // An empty or zero date becomes 1 when the box is checked, while a day already entered,
        // such as 15, is kept.
        if (std::atoi(date.Edit.Text().c_str()) == 0) ShowNumber(date, "1");
    } else {
        // The range has to admit 0 again before 0 is shown, as it lies outside the 1 to 31 of a
        // monthly macro.
        date.UpDown.SetRange(0, 31);
        ShowNumber(date, "0");
    }
    SetModified();
}

void TfrmMacro::TForm::cboTriggerTypeChange()
{
    const TTriggerType type = static_cast<TTriggerType>(std::max(0, controls_.cboTriggerType.ItemIndex()));
    ShowTriggerType(type);
    // The old subject belongs to the old type, a window title for instance, and is dropped. Only a
    // change by the user comes here; ShowState calls ShowTriggerType directly, so a loaded subject
    // is kept.
    controls_.txtTrigger.SetValue("");
    controls_.chkWinVis.SetChecked(false);
    SetModified();
}

// The option combo, the labels and which of the panel's controls show, for a trigger type.
void TfrmMacro::TForm::ShowTriggerType(TTriggerType type)
{
    TMacroFormControls& c = controls_;
    const bool none = type == TTriggerType::None;
    // Each type has its own list, so an option number has meaning only together with its type.
    switch (type) {
    case TTriggerType::None: c.cboTrigger.SetItems({}); break;
    case TTriggerType::WindowEvent: c.cboTrigger.SetItems(ItemsOf(kWindowTriggerOptions)); break;
    case TTriggerType::FileEvent: c.cboTrigger.SetItems(ItemsOf(kFileTriggerOptions)); break;
    case TTriggerType::FolderEvent: c.cboTrigger.SetItems(ItemsOf(kFolderTriggerOptions)); break;
    }
    c.cboTrigger.SetItemIndex(none ? -1 : 0);
    Enable(c.cboTrigger.Handle(), !none);
    // The last branch also takes the case of no trigger, but the label is then set to an empty
    // text.
    const char* subject = type == TTriggerType::WindowEvent ? kWindowTitleLabel
                          : type == TTriggerType::FileEvent ? kFileNameLabel
                                                             : kFolderPathLabel;
    ::SetWindowTextA(c.lblTriggerLabel.Handle(), none ? "" : subject);
    const bool window = type == TTriggerType::WindowEvent;
    for (HWND panel : {c.lblTrigger.Handle(), c.cboTrigger.Handle(), c.lblTriggerLabel.Handle(), c.txtTrigger.Handle()})
        ::ShowWindow(panel, none ? SW_HIDE : SW_SHOWNA);
    // The visibility box applies to window events only, and Browse to files and folders, which can
    // be picked in a dialog.
    c.chkWinVis.SetVisible(!none && window);
    c.btnTriggerBrowse.SetVisible(!none && !window);
}

void TfrmMacro::TForm::chkAutoLogonClick()
{
    // The link goes one way: checking automatic logon checks the service user too, but clearing it
    // leaves that box as it is.
    if (controls_.chkAutoLogon.Checked()) controls_.chkServiceUser.SetChecked(true);
    EnableLogonEdits();
    SetModified();
}

void TfrmMacro::TForm::chkServiceUserClick()
{
    EnableLogonEdits();
    SetModified();
}

void TfrmMacro::TForm::EnableLogonEdits()
{
    // Either box needs the account, so one is enough. Disabling leaves the typed name and
    // passwords in place.
    const bool on = controls_.chkAutoLogon.Checked() || controls_.chkServiceUser.Checked();
    for (TLineEdit* edit : {&controls_.txtALUsername, &controls_.txtALPassword, &controls_.txtALVerifyPassword})
        Enable(edit->Handle(), on);
}

void TfrmMacro::TForm::chkLoggingClick()
{
    EnableLogging(controls_.chkLogging.Checked());
    SetModified();
}

// Used both when a state is shown and on a click; marking the dialog is left to the click handler,
// so loading a macro does not count as a change here.
void TfrmMacro::TForm::EnableLogging(bool on)
{
    TMacroFormControls& c = controls_;
    for (HWND control : {c.chkPurge.Handle(), c.txtLogFile.Handle(), c.Button2.Handle(), c.rgLogLevel.Handle()})
        Enable(control, on);
    // The radio buttons are windows of their own and are switched one by one; the first index
    // without a button ends the loop.
    for (int i = 0; c.rgLogLevel.ItemButton(i); ++i) Enable(c.rgLogLevel.ItemButton(i), on);
}

void TfrmMacro::TForm::chkEncryptClick()
{
    // The passwords stay in their edits when encryption is turned off, and StateOfControls reads
    // them regardless, so a user who checks the box again need not retype them.
    const bool on = controls_.chkEncrypt.Checked();
    Enable(controls_.txtPassword.Handle(), on);
    Enable(controls_.txtVerify.Handle(), on);
    SetModified();
}

// The group names of the tree; a record's group the tree no longer names stays choosable, so that
// saving does not move the macro out of it unasked.
void TfrmMacro::TForm::FillGroups(const std::string& selected)
{
    // The callback for the names is optional; without it the list starts empty.
    std::vector<std::string> names = context_.GroupNames ? context_.GroupNames() : std::vector<std::string>{};
    auto found = std::find(names.begin(), names.end(), selected);
    // Inserting can move the vector's storage, so the search result is replaced by the iterator
    // insert returns. With two names in the tree and a third one selected, the added name is row
    // 2.
    if (found == names.end() && !selected.empty()) found = names.insert(names.end(), selected);
    controls_.cboGroups.SetItems(names);
    // An empty group that is not among the names selects no row, and SelectedGroup reads that back
    // as an empty name.
    controls_.cboGroups.SetItemIndex(found == names.end() ? -1 : static_cast<int>(found - names.begin()));
}
