// TMacroFormState: what the macro properties dialog shows and keeps, read from a record, turned back into one, and the checks its OK step makes before anything is written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/library/macro_line.h"
#include "manager/library/secret_text.h"
#include "manager/scheduling/trigger_text.h"

// The dialog's pages, in their order.
enum class TMacroPage : uint8_t { Script, RunWhen, Trigger, AutoLogon, Logging, Encryption, HotKey, Group };
inline constexpr int32_t kMacroPageCount = 8;

// The modifier combo's 38 items and the key combo's 48, in their order.
extern const std::array<std::string_view, 38> kSysKeyItems;
extern const std::array<std::string_view, 48> kHotKeyItems;

// Everything the dialog shows and keeps beside its controls. Which controls are enabled follows from
// these values (the dialog's own rules); the memo's script is not part of it.
struct TMacroFormState {
    // Top strip.
    std::string Name;
    bool NameEnabled = true;  // false while an existing macro is edited

    // Run When. Days in the page's order: Monday, Tuesday, ..., Saturday, Sunday.
    std::array<bool, 7> Days{};
    std::string Hour = "00";
    std::string Minute = "00";
    std::string Repeat = "0";
    bool Monthly = false;
    std::string MonthDate = "0";

    // Trigger.
    TTriggerControls Trigger;

    // AutoLogon.
    bool AutoLogon = false;
    bool ServiceUser = false;
    std::string LogonUser;
    TSecretText LogonPassword;
    TSecretText LogonVerify;

    // Logging.
    bool Logging = false;
    bool Purge = false;
    std::string LogFile;
    int32_t LogLevelIndex = 0;  // the radio group's index, 0 to 2

    // Encryption.
    bool Encrypt = false;
    bool PassRunNow = false;
    bool PassSched = false;
    TSecretText Password;
    TSecretText Verify;

    // Hot Key: the combos' selected indices (-1: none), and the free-form field's shortcut text
    // ("Ctrl+Shift+K"; empty: no key in the field).
    bool HotKey = false;
    int32_t SysKeyIndex = -1;
    int32_t HotKeyIndex = -1;
    bool FreeFormHotKey = false;
    std::string FreeFormShortcut;

    // Group.
    std::string Group;
    bool QuickLaunch = true;

    // Kept values.
    bool Editing = false;
    bool Recording = false;
    std::string RepeatUntilHour = "nn";
    std::string RepeatUntilMinute = "nn";
    std::string Recovery = "0";
    bool AllowService = true;
    std::string StartHour;
    std::string StartMinute;
    std::string LastRunDate;
    std::string ScheduleEnabled = "1";
    std::string LoadedGroup;
    std::string HourAtShow;
    std::string MinuteAtShow;
};

// The state New opens with: empty name, the current group chosen, quick launch on, recovery "0",
// repeat-until "nn", schedule enabled, no trigger, the allow-service flag on.
TMacroFormState NewMacroForm(const std::string& currentGroup);

// The state of an existing record (the load table): `password` is the macro's password for an
// enciphered one; the logon password (field 27) is deciphered under `logonKey`. A short or damaged
// record loads with the empty values: schedule texts that are not digits, a log level or an
// encryption mode the pages do not have, a missing logon mode.
TMacroFormState MacroFormOf(const TSchedFields& record, std::string_view password, std::string_view logonKey);

// The hot-key code of the combos (the digit of the modifier + 1 and the key, "X" and the key for
// WIN-ALT, the modifier's own text for ESCAPE, F1 to F12 and the keypad keys); empty for none.
std::string ComboHotKeyCode(int32_t sysKeyIndex, int32_t hotKeyIndex);
// The code the OK step stores: the combos' code when HotKey is checked, replaced by "VK-" and the
// free-form shortcut when FreeFormHotKey is checked with a key; empty when neither gives one.
std::string HotKeyCodeOf(const TMacroFormState& form);
// Sets HotKey, SysKeyIndex, HotKeyIndex, FreeFormHotKey and FreeFormShortcut from a stored code.
void ShowHotKeyCode(std::string_view code, TMacroFormState& form);
// The key combo's items still offered with modifier `sysKeyIndex`: those of the ten modifier entries
// whose code `isFree` accepts, all of them for the others (whose key combo is disabled anyway).
std::vector<int32_t> OfferedHotKeys(int32_t sysKeyIndex, const std::function<bool(const std::string& code)>& isFree);

// The encryption mode of field "EncryptionMode": "0" plain, else "1" and up by the password questions
// asked (on Run Now "2", on a schedule "3", both "4").
std::string EncryptionModeOf(bool encrypt, bool passRunNow, bool passSched);

// The logon mode of field 25: AutoLogon 1 + ServiceUser 2 + allow-service 6.
int32_t LogonModeOf(const TMacroFormState& form);

// What the OK step knows beside the form.
struct TSaveCheckContext {
    bool DialogVisible = true;
    // A record of this name exists (letter case ignored).
    std::function<bool(const std::string& name)> MacroExists;
    // The hot-key code is free for this macro.
    std::function<bool(const std::string& code)> HotKeyFree;
};

// Where a failed check's box stands: at the dialog's centre with its offsets, or where boxes stand.
enum class TBoxPlace : uint8_t { DialogCentre, DialogCentreName, DialogCentreEmptyName, SystemDefault };

// The first check that fails, in the OK step's order.
struct TSaveProblem {
    std::string Message;
    std::optional<TMacroPage> Page;
    bool FocusName = false;
    TBoxPlace Place = TBoxPlace::DialogCentre;
};
std::optional<TSaveProblem> FirstSaveProblem(const TMacroFormState& form, const TSaveCheckContext& context);

// The record the OK step writes for the form (the kept values give the start time and last-run date
// rules). The logon password is enciphered under `logonKey` and text-encoded.
TSchedFields MacroRecordOf(const TMacroFormState& form, std::string_view logonKey);

// The logon password as record field 27 stores it: enciphered under the logon-password key (the
// cipher's string form at its strongest level, so that all twelve key characters count) and
// text-encoded; and back, straight into wiped memory. The automatic-logon service reads it so too.
std::string EncipherLogonPassword(std::string_view plain, std::string_view key);
void DecipherLogonPassword(std::string_view stored, std::string_view key, TSecretText& plain);

// The trailing-blank question: the listed lines ("Line 3 : text" each with a line break) of the
// script, empty when there are none; and the lines with their trailing white space removed.
std::string TrailingBlankListing(const std::vector<std::string>& lines);
std::vector<std::string> WithoutTrailingBlanks(const std::vector<std::string>& lines);
