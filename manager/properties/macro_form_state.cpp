// TMacroFormState: a record read into the dialog's state and back, the hot-key pickers' codes, the OK step's checks and the trailing-blank rules.
#include "manager/properties/macro_form_state.h"

#include <algorithm>
#include <span>
#include <utility>

#include "interpreter/cipher.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "manager/library/macro_field_check.h"
#include "ui/shortcut_text.h"

// Converts a stored macro record into editable dialog state and back, and decides whether that
// state can be saved. MacroFormOf or NewMacroForm fills a TMacroFormState, FirstSaveProblem
// reports the first reason to refuse it, and MacroRecordOf writes it out without checking anything
// itself, so the check has to come first. The functions share only constant tables; all changing
// data travels in the form and the record. Each loading helper and its writing counterpart must
// agree on the same codes, or a macro changes just by being opened and saved. The two
// trailing-blank functions stand apart and work on script lines alone.
const std::array<std::string_view, 38> kSysKeyItems = {
    "CTRL-ALT", "SHIFT-ALT", "CTRL-SHIFT", "ALT", "CTRL", "SHIFT", "WIN", "WIN-CTRL", "WIN-SHIFT", "WIN-ALT",
    "ESCAPE", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "NP0", "NP1", "NP2", "NP3", "NP4", "NP5", "NP6", "NP7", "NP8", "NP9", "NP*", "NP+", "NP-", "NP.", "NP/",
};

// HotKeyIndex is a position in this table, and the text found there becomes the tail of the stored
// code. Reordering is harmless to stored codes but changes the meaning of indexes held by a form
// or a picker.
const std::array<std::string_view, 48> kHotKeyItems = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

namespace {

// The modifier entries "CTRL-ALT" to "WIN-SHIFT" are coded by their index + 1; "WIN-ALT" by "X".
constexpr int32_t kWinAltEntry = 9;
// These three positions split kSysKeyItems into modifiers (0 to 9), ESCAPE (10), function keys (11
// to 22) and keypad keys (23 to 37). They must move with the table, because both directions of the
// hot-key translation compare indexes against them.
constexpr int32_t kEscapeEntry = 10;
constexpr int32_t kFirstFunctionEntry = 11;  // "F1"
constexpr int32_t kFirstKeypadEntry = 23;    // "NP0"
constexpr int32_t kKeyCount = static_cast<int32_t>(kHotKeyItems.size());
constexpr int32_t kSysKeyCount = static_cast<int32_t>(kSysKeyItems.size());
constexpr char kWinAltCode = 'X';
constexpr std::string_view kShortcutCodePrefix = "VK-";
constexpr std::string_view kKeypadCodePrefix = "NP";
// The order must match the keypad signs that follow "NP9" in kSysKeyItems, since PlainKeyEntry
// turns a position here straight into an entry there.
constexpr std::string_view kKeypadSigns = "*+-./";

// Weekday digits of the days field in the page's order, Monday to Sunday.
constexpr std::string_view kDayDigits = "2345671";
constexpr std::string_view kRecordingDays = "REC";

// LogonModeOf adds these three values. The first two together reach only 3, below the 6 of the
// third, so each combination has its own sum: 0, 1, 2, 3, 6, 7, 8 or 9.
constexpr int32_t kAutoLogonMode = 1;
constexpr int32_t kServiceUserMode = 2;
constexpr int32_t kAllowServiceMode = 6;
// Modes from 4 up hold the allow-service flag (the record may hold any number).
constexpr int32_t kFirstAllowServiceMode = 4;
constexpr int32_t kLastLogLevelIndex = 2;

namespace Texts {
constexpr char kInvalidStartTime[] = "You have entered an invalid start time.";
constexpr char kNoDays[] = "You have entered a start time but not checked any days or set a date.";
constexpr char kNoName[] = "Please enter a name for this macro.";
constexpr char kNameExists[] = "A macro with this name already exists.";
constexpr char kNoLogFile[] = "You have enabled logging for this macro - please enter a Log File";
constexpr char kNoPassword[] = "You have chosen to encrypt this macro, please enter a password.";
constexpr char kNoVerify[] = "Please verify your password.";
constexpr char kPasswordMismatch[] = "Password does not match verification password, please re-enter.";
constexpr char kHotKeyInUse[] = "The HotKey you have chosen is already in use by another Macro, Please re-select.";
constexpr char kNoLogonUser[] = "Please provide a valid Windows Username";
constexpr char kLogonMismatch[] = "Windows password does not match verification password.";
constexpr char kTrailingLine[] = "Line ";
constexpr char kTrailingSeparator[] = " : ";
constexpr char kLineBreak[] = "\r\n";
} // namespace Texts

// A whole number as the class library reads one (a sign, decimal or "$" hexadecimal digits); none
// for any other text or one beyond 32 bits.
std::optional<int32_t> WholeNumber(std::string_view text)
{
    const std::optional<int64_t> value = TryStrToInt64(text);
    // The range is tested on the 64-bit value before the cast, so 2147483648 gives no number
    // instead of wrapping to a negative one.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
}

// The schedule edits take digits only: a stored text of anything else shows the edit's empty value.
std::string DigitsOr(std::string_view text, std::string_view fallback)
{
    // Empty text needs its own test, because find_first_not_of also reports npos for it. A sign or
    // a blank counts as a non-digit, so "-5" and " 5" both give the fallback.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    return std::string(digits ? text : fallback);
}

int32_t IndexOf(std::span<const std::string_view> items, std::string_view text)
{
    // Matching is exact and case-sensitive, and the first match wins; -1 stands for no selection
    // in both picker indexes.
    const auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : static_cast<int32_t>(found - items.begin());
}

// Mode 6 is the allow-service flag alone, which needs no account. With another option added, as in
// 7 (6 + 1), a user name is required.
bool AsksForLogon(int32_t mode) { return mode != 0 && mode != kAllowServiceMode; }

// ---- Loading, one group of fields at a time.

void LoadDays(std::string_view days, TMacroFormState& form)
{
    // The position in kDayDigits is the index into Days, so "27" checks Days[0] (Monday) and
    // Days[5] (Saturday). The order of digits in the stored text does not matter.
    for (size_t day = 0; day < kDayDigits.size(); ++day) form.Days[day] = days.find(kDayDigits[day]) != std::string_view::npos;
    // Only a field that is exactly "REC" sets the flag; the text contains no weekday digit, so all
    // days stay unchecked.
    form.Recording = days == kRecordingDays;
}

void LoadSchedule(const TSchedFields& record, TMacroFormState& form)
{
    LoadDays(record.Days, form);
    form.Hour = DigitsOr(record.Hour, "00");
    form.Minute = DigitsOr(record.Minute, "00");
    form.Repeat = DigitsOr(record.Repeat, "0");
    const std::string monthDate = DigitsOr(record.DayOfMonth, "0");
    // front() needs a non-empty string, which DigitsOr ensures through its "0" fallback. A text
    // starting with 0 means no monthly date; "15" turns Monthly on and is kept as MonthDate.
    form.Monthly = monthDate.front() != '0';
    form.MonthDate = form.Monthly ? monthDate : "0";
}

void LoadLogging(const TSchedFields& record, TMacroFormState& form)
{
    // The radio group has three levels; anything else (a short or damaged record) is no logging.
    const std::optional<int32_t> level = WholeNumber(record.LogLevel);
    // The stored level is one above the radio index: level 2 gives index 1, and MacroRecordOf adds
    // the 1 back. The test for a value comes first, because the dereferences are valid only when
    // there is one.
    form.Logging = level && *level >= 1 && *level <= kLastLogLevelIndex + 1;
    // Purge and the log file are taken only while logging is on, so values left in a record with
    // logging off do not survive the next save.
    form.Purge = form.Logging && record.Purge == "1";
    form.LogFile = form.Logging ? record.LogFile : "";
    form.LogLevelIndex = form.Logging ? *level - 1 : 0;
}

void LoadEncryption(const TSchedFields& record, std::string_view password, TMacroFormState& form)
{
    const std::string_view mode = record.EncryptionMode;
    form.Encrypt = IsEncipheredMode(mode);
    // Modes 2 to 4 combine two flags: 2 is run-now, 3 is scheduled, 4 is both. EncryptionModeOf
    // does the reverse and must be changed together with these lines.
    form.PassRunNow = mode == "2" || mode == "4";
    form.PassSched = mode == "3" || mode == "4";
    if (!form.Encrypt) return;
    form.Password.Assign(password);
    // The verification gets the same text, so that an untouched macro passes the comparison in
    // EncryptionProblem.
    form.Verify.Assign(password);
}

// These values are carried through unchanged for MacroRecordOf; without this step, editing a macro
// would lose them. FillTimes may still replace the start time and the last run date.
void LoadKeptValues(const TSchedFields& record, TMacroFormState& form)
{
    form.RepeatUntilHour = record.RepeatUntilHour;
    form.RepeatUntilMinute = record.RepeatUntilMinute;
    form.Recovery = record.Recovery;
    form.LastRunDate = record.LastRunDate;
    form.StartHour = record.StartHour;
    form.StartMinute = record.StartMinute;
    form.ScheduleEnabled = record.ScheduleEnabled;
}

void LoadLogon(const TSchedFields& record, std::string_view logonKey, TMacroFormState& form)
{
    const std::optional<int32_t> mode = WholeNumber(record.LogonMode);
    // A record without a mode keeps the flag as New sets it.
    if (mode) form.AllowService = *mode >= kFirstAllowServiceMode;
    // These modes ask for no account, so the user and password fields are left unread. The flag
    // for 6 has already been set above, which is why that line precedes this return.
    if (record.LogonMode.empty() || record.LogonMode == "0" || record.LogonMode == "6") return;
    const std::string_view text = record.LogonMode;
    // The lists are the sums from LogonModeOf that contain 1; the next line lists those that
    // contain 2. For "8" (6 + 2) AutoLogon is off, ServiceUser is on and AllowService was set
    // above.
    form.AutoLogon = text == "1" || text == "3" || text == "7" || text == "9";
    form.ServiceUser = text == "2" || text == "3" || text == "8" || text == "9";
    form.LogonUser = record.LogonUser;
    DecipherLogonPassword(record.LogonPassword, logonKey, form.LogonPassword);
    // The password is deciphered a second time into the verification, so that LogonProblem finds
    // the two equal when the user changes neither.
    DecipherLogonPassword(record.LogonPassword, logonKey, form.LogonVerify);
}

// ---- The record, one group of fields at a time.

std::string DaysField(const TMacroFormState& form)
{
    std::string days;
    for (size_t day = 0; day < kDayDigits.size(); ++day)
        if (form.Days[day]) days.push_back(kDayDigits[day]);
    const bool everyDay = days.size() == kDayDigits.size();
    // The recording mark is left out when all seven digits are present. With no day checked the
    // field becomes just "REC", the form LoadDays recognises.
    if (form.Recording && !everyDay) days.append(kRecordingDays);
    return days;
}


// Compares the time with the one taken at loading to tell a real change from a plain save. For an
// edited macro whose start is 08:00, changing only the minute to 30 keeps StartHour "08", sets
// StartMinute "30" and clears LastRunDate. A new macro takes both start values from the edits.
void FillTimes(const TMacroFormState& form, TSchedFields& record)
{
    const bool hourChanged = form.Hour != form.HourAtShow;
    const bool minuteChanged = form.Minute != form.MinuteAtShow;
    record.LastRunDate = hourChanged || minuteChanged ? "" : form.LastRunDate;
    record.StartHour = !form.Editing || hourChanged ? form.Hour : form.StartHour;
    record.StartMinute = !form.Editing || minuteChanged ? form.Minute : form.StartMinute;
}

void FillLogon(const TMacroFormState& form, std::string_view logonKey, TSchedFields& record)
{
    const int32_t mode = LogonModeOf(form);
    record.LogonMode = std::to_string(mode);
    // Without an account mode the record's user and password stay as the new record has them, so
    // switching the options off drops the stored credentials.
    if (!AsksForLogon(mode)) return;
    record.LogonUser = form.LogonUser;
    record.LogonPassword = EncipherLogonPassword(form.LogonPassword.View(), logonKey);
}

// ---- The checks, in the OK step's order.

TSaveProblem Problem(std::string message, std::optional<TMacroPage> page = std::nullopt,
                     TBoxPlace place = TBoxPlace::DialogCentre)
{
    return TSaveProblem{std::move(message), page, false, place};
}

std::optional<TSaveProblem> ScheduleProblem(const TMacroFormState& form)
{
    // Text that is no number, including an empty edit, counts as 0 here, so it passes the range
    // test.
    const int32_t hour = WholeNumber(form.Hour).value_or(0);
    const int32_t minute = WholeNumber(form.Minute).value_or(0);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return Problem(Texts::kInvalidStartTime, std::nullopt, TBoxPlace::SystemDefault);
    const bool anyDay = std::find(form.Days.begin(), form.Days.end(), true) != form.Days.end();
    // Midnight (00:00) doubles as "no schedule", so it needs no day. 00:01 without a checked day
    // or a monthly date is refused. The recording flag does not count as a day.
    if (!form.Monthly && (hour != 0 || minute != 0) && !anyDay)
        return Problem(Texts::kNoDays, std::nullopt, TBoxPlace::SystemDefault);
    return std::nullopt;
}

// Check 4: the vertical bar only while the dialog is visible, as the original made it; the other
// characters, and the device names, name no file on any path.
std::optional<TSaveProblem> NameCharactersProblem(const TMacroFormState& form, bool visible)
{
    std::string_view forbidden = kForbiddenNameCharacters;
    // This relies on the bar being the last character of kForbiddenNameCharacters; appending
    // another character there would exempt that one instead.
    if (!visible) forbidden.remove_suffix(1);  // the vertical bar is the last
    if (form.Name.find_first_of(forbidden) != std::string::npos) return Problem(BadNameCharactersText());
    if (IsDeviceName(form.Name)) return Problem(kDeviceNameMessage);
    return std::nullopt;
}

// The checks for an empty and an existing name apply only while the dialog is visible; the
// character check runs either way. An empty name comes first, so the user gets the specific
// message with the focus moved to the name.
std::optional<TSaveProblem> NameProblem(const TMacroFormState& form, const TSaveCheckContext& context)
{
    const bool visible = context.DialogVisible;
    if (visible && TrimView(form.Name).empty()) {
        TSaveProblem problem = Problem(Texts::kNoName, std::nullopt, TBoxPlace::DialogCentreEmptyName);
        problem.FocusName = true;
        return problem;
    }
    if (auto problem = NameCharactersProblem(form, visible)) return problem;
    // An edited macro already exists under its own name, so only a new one is looked up. An unset
    // callback skips the lookup.
    if (visible && !form.Editing && context.MacroExists && context.MacroExists(form.Name))
        return Problem(Texts::kNameExists, std::nullopt, TBoxPlace::DialogCentreName);
    return std::nullopt;
}

// The missing texts are tested before the comparison, so that an empty verification gets its own
// message instead of the mismatch one.
std::optional<TSaveProblem> EncryptionProblem(const TMacroFormState& form)
{
    if (!form.Encrypt) return std::nullopt;
    if (form.Password.Empty()) return Problem(Texts::kNoPassword, TMacroPage::Encryption);
    if (form.Verify.Empty()) return Problem(Texts::kNoVerify, TMacroPage::Encryption);
    if (form.Password.View() != form.Verify.View()) return Problem(Texts::kPasswordMismatch, TMacroPage::Encryption);
    return std::nullopt;
}

std::optional<TSaveProblem> PageProblem(const TMacroFormState& form, const TSaveCheckContext& context)
{
    if (form.Logging && form.LogFile.empty()) return Problem(Texts::kNoLogFile, TMacroPage::Logging);
    if (auto problem = EncryptionProblem(form)) return problem;
    // The check uses the same function as the saved record, so the code tested is the code stored.
    // An empty code means no hot key and cannot clash.
    const std::string code = HotKeyCodeOf(form);
    if (!code.empty() && context.HotKeyFree && !context.HotKeyFree(code))
        return Problem(Texts::kHotKeyInUse, TMacroPage::HotKey);
    return std::nullopt;
}

// Runs even when the dialog is not visible, and starts from the mode that will be stored, so
// leftover account text under mode 0 or 6 causes no refusal.
std::optional<TSaveProblem> LogonProblem(const TMacroFormState& form)
{
    if (!AsksForLogon(LogonModeOf(form))) return std::nullopt;
    if (form.LogonUser.empty()) return Problem(Texts::kNoLogonUser, TMacroPage::AutoLogon, TBoxPlace::SystemDefault);
    if (form.LogonPassword.View() != form.LogonVerify.View())
        return Problem(Texts::kLogonMismatch, TMacroPage::AutoLogon, TBoxPlace::SystemDefault);
    return std::nullopt;
}

// The table escapes nothing: a text that would end its field early would shift every field after it.
std::optional<TSaveProblem> StoredTextProblem(const TMacroFormState& form)
{
    // The log file is checked even with logging off, because MacroRecordOf writes it regardless.
    // The user name is replaced by empty text when FillLogon would not store it.
    const std::pair<TMacroField, std::string_view> fields[] = {
        {TMacroField::LogFile, form.LogFile},
        {TMacroField::Trigger, form.Trigger.Subject},
        {TMacroField::Group, form.Group},
        {TMacroField::LogonUser, AsksForLogon(LogonModeOf(form)) ? std::string_view(form.LogonUser) : ""},
    };
    // Runs parallel to the fields above: entry n is the page opened for a problem in field n. A
    // field added there needs a page here, or the loop reads past this array.
    constexpr TMacroPage pages[] = {TMacroPage::Logging, TMacroPage::Trigger, TMacroPage::Group, TMacroPage::AutoLogon};
    for (size_t at = 0; at < std::size(fields); ++at) {
        std::string problem = MacroFieldProblem(fields[at].first, fields[at].second);
        if (!problem.empty()) return Problem(std::move(problem), pages[at]);
    }
    return std::nullopt;
}

int32_t KeyIndexOf(std::string_view key) { return IndexOf(kHotKeyItems, key); }

// The modifier entry of a code without a modifier character: ESCAPE, F1 to F12, the keypad keys.
int32_t PlainKeyEntry(std::string_view code)
{
    if (code == kSysKeyItems[kEscapeEntry]) return kEscapeEntry;
    if (code.starts_with(kKeypadCodePrefix)) {
        const std::string_view key = code.substr(kKeypadCodePrefix.size());
        if (key.size() != 1) return -1;
        // Keypad entries start at 23 with the digits in order, so "NP7" gives 23 + 7 = 30.
        if (key[0] >= '0' && key[0] <= '9') return kFirstKeypadEntry + (key[0] - '0');
        const size_t sign = kKeypadSigns.find(key[0]);
        // The signs come after the ten digits: "NP+" finds position 1 and gives 23 + 10 + 1 = 34.
        return sign == std::string_view::npos ? -1 : kFirstKeypadEntry + 10 + static_cast<int32_t>(sign);
    }
    const int32_t entry = IndexOf(kSysKeyItems, code);
    // The range excludes modifier names such as "ALT", which are in the table but are not complete
    // codes. Keypad codes were already dealt with above.
    return entry >= kFirstFunctionEntry && entry < kFirstKeypadEntry ? entry : -1;
}

// Turns the picker pair off, since a form shows either the pair or a free shortcut. A text that
// does not parse leaves the shortcut empty, for which HotKeyCodeOf returns no code.
void ShowShortcutCode(std::string_view shortcut, TMacroFormState& form)
{
    form.HotKey = false;
    form.FreeFormHotKey = true;
    const std::optional<TShortcut> parsed = ParseShortcut(shortcut);
    form.FreeFormShortcut = parsed ? ShortcutText(*parsed) : "";
}

bool IsLineComment(std::string_view line) { return TrimLeftView(line).starts_with("//"); }

// The cipher at its strongest level, keyed: twelve key characters count, not four.
TDAVizov KeyedCipher(std::string_view key)
{
    TDAVizov cipher;
    cipher.EncryptionLevel = TEncryptionLevel::elStrong96bit;
    cipher.Key.assign(key);
    cipher.LoadKey();
    // The readable key text is wiped only after LoadKey has used it; wiping earlier would load a
    // blank key.
    WipeBytes(cipher.Key.data(), cipher.Key.capacity());
    return cipher;
}

} // namespace

std::string EncipherLogonPassword(std::string_view plain, std::string_view key)
{
    // The work is done in a separate buffer because CryptBuffer changes its bytes in place and the
    // caller's view is read-only. The result is encoded to text before it goes into the record.
    TWipedBytes text(plain.begin(), plain.end());
    KeyedCipher(key).CryptBuffer(std::span<char>(text.data(), text.size()));
    return TDAVizov::EncodeText(std::string_view(text.data(), text.size()));
}

void DecipherLogonPassword(std::string_view stored, std::string_view key, TSecretText& plain)
{
    std::string text = TDAVizov::DecodeText(stored);
    // The same call serves both directions, so the level and key set in KeyedCipher must be those
    // used when the password was stored.
    KeyedCipher(key).CryptBuffer(std::span<char>(text.data(), text.size()));
    plain.Assign(text);
    // After deciphering, this ordinary string holds the plain password, so it is overwritten
    // before its memory is released; plain keeps its own copy.
    WipeBytes(text.data(), text.size());
}

TMacroFormState NewMacroForm(const std::string& currentGroup)
{
    TMacroFormState form;
    form.Group = currentGroup;
    // Records the starting time, so that FillTimes sees a change only when the user edits it.
    form.HourAtShow = form.Hour;
    form.MinuteAtShow = form.Minute;
    return form;
}

TMacroFormState MacroFormOf(const TSchedFields& record, std::string_view password, std::string_view logonKey)
{
    TMacroFormState form;
    form.Name = record.Name;
    form.NameEnabled = false;
    // Marks the macro as existing: NameProblem then skips the duplicate lookup, and FillTimes may
    // keep the old start time.
    form.Editing = true;
    LoadSchedule(record, form);
    LoadLogging(record, form);
    LoadEncryption(record, password, form);
    ShowHotKeyCode(record.HotKey, form);
    LoadKeptValues(record, form);
    form.Trigger = SetTrigger(record.Trigger);
    form.Group = record.Group;
    form.LoadedGroup = record.Group;
    form.QuickLaunch = record.QuickLaunch != "N";
    LoadLogon(record, logonKey, form);
    // Taken after LoadSchedule, from the cleaned values. An empty stored hour shown as "00" is
    // therefore no change and does not clear the last run date.
    form.HourAtShow = form.Hour;
    form.MinuteAtShow = form.Minute;
    return form;
}

// Entries from ESCAPE on are complete codes and ignore the second picker, so index 11 gives "F1".
// A modifier needs a key: index 2 (CTRL-SHIFT) with key 0 gives "3A", and index 9 (WIN-ALT) gives
// "XA". An index out of range gives an empty code.
std::string ComboHotKeyCode(int32_t sysKeyIndex, int32_t hotKeyIndex)
{
    if (sysKeyIndex < 0 || sysKeyIndex >= kSysKeyCount) return {};
    if (sysKeyIndex >= kEscapeEntry) return std::string(kSysKeyItems[sysKeyIndex]);
    if (hotKeyIndex < 0 || hotKeyIndex >= kKeyCount) return {};
    const char modifier = sysKeyIndex == kWinAltEntry ? kWinAltCode : static_cast<char>('1' + sysKeyIndex);
    return modifier + std::string(kHotKeyItems[hotKeyIndex]);
}

std::string HotKeyCodeOf(const TMacroFormState& form)
{
    // A free shortcut takes precedence over the pickers; when it is empty, the pickers decide if
    // HotKey is set.
    if (form.FreeFormHotKey && !form.FreeFormShortcut.empty())
        return std::string(kShortcutCodePrefix) + form.FreeFormShortcut;
    return form.HotKey ? ComboHotKeyCode(form.SysKeyIndex, form.HotKeyIndex) : "";
}

// Reverses HotKeyCodeOf. All hot-key fields are reset first, so nothing remains from an earlier
// code. The prefix and the plain keys are tried before the modifier form; "3A" then gives
// SysKeyIndex 2 and HotKeyIndex 0, while "F1" stops at entry 11.
void ShowHotKeyCode(std::string_view code, TMacroFormState& form)
{
    form.HotKey = !code.empty();
    form.SysKeyIndex = -1;
    form.HotKeyIndex = -1;
    form.FreeFormHotKey = false;
    form.FreeFormShortcut.clear();
    if (code.empty()) return;
    if (code.starts_with(kShortcutCodePrefix)) return ShowShortcutCode(code.substr(kShortcutCodePrefix.size()), form);
    if (const int32_t entry = PlainKeyEntry(code); entry >= 0) {
        form.SysKeyIndex = entry;
        return;
    }
    // The hot keys read a code of one character as the first modifier and that character.
    const std::string full = code.size() == 1 ? "1" + std::string(code) : std::string(code);
    const char modifier = full.front();
    if (modifier == kWinAltCode) form.SysKeyIndex = kWinAltEntry;
    else if (modifier >= '1' && modifier <= '9') form.SysKeyIndex = modifier - '1';
    else return;
    // The key is whatever follows the modifier, so "1F1" looks up "F1" and gives 36. An unknown
    // key leaves -1.
    form.HotKeyIndex = KeyIndexOf(std::string_view(full).substr(1));
}

std::vector<int32_t> OfferedHotKeys(int32_t sysKeyIndex, const std::function<bool(const std::string& code)>& isFree)
{
    std::vector<int32_t> offered;
    // Only the ten modifier entries combine with a key. For no selection or a plain key the whole
    // list is returned without asking isFree, and the results are indexes into kHotKeyItems.
    const bool filtered = sysKeyIndex >= 0 && sysKeyIndex <= kWinAltEntry;
    for (int32_t key = 0; key < kKeyCount; ++key)
        if (!filtered || !isFree || isFree(ComboHotKeyCode(sysKeyIndex, key))) offered.push_back(key);
    return offered;
}

int32_t LogonModeOf(const TMacroFormState& form)
{
    return (form.AutoLogon ? kAutoLogonMode : 0) + (form.ServiceUser ? kServiceUserMode : 0) +
           (form.AllowService ? kAllowServiceMode : 0);
}

// Returns at the first problem, so the order decides which message the user sees. Without a
// visible dialog, the schedule and page checks are skipped, while the name, logon and stored-text
// checks still run.
std::optional<TSaveProblem> FirstSaveProblem(const TMacroFormState& form, const TSaveCheckContext& context)
{
    const bool visible = context.DialogVisible;
    if (visible)
        if (auto problem = ScheduleProblem(form)) return problem;
    if (auto problem = NameProblem(form, context)) return problem;
    if (visible)
        if (auto problem = PageProblem(form, context)) return problem;
    if (auto problem = LogonProblem(form)) return problem;
    return StoredTextProblem(form);
}

// Builds the record from a fresh TSchedFields, so a field not set here is not carried over from
// the old one. The encryption password is not written, only its mode.
TSchedFields MacroRecordOf(const TMacroFormState& form, std::string_view logonKey)
{
    TSchedFields record;
    record.Name = form.Name;
    record.Days = DaysField(form);
    record.Hour = form.Hour;
    record.Minute = form.Minute;
    record.Repeat = form.Repeat;
    record.DayOfMonth = form.Monthly ? form.MonthDate : "0";
    record.LogLevel = form.Logging ? std::to_string(form.LogLevelIndex + 1) : "0";
    record.Purge = form.Purge ? "1" : "0";
    record.LogFile = form.LogFile;
    record.EncryptionMode = EncryptionModeOf(form.Encrypt, form.PassRunNow, form.PassSched);
    record.HotKey = HotKeyCodeOf(form);
    record.RepeatUntilHour = form.RepeatUntilHour;
    record.RepeatUntilMinute = form.RepeatUntilMinute;
    record.Recovery = form.Recovery;
    FillTimes(form, record);
    // An empty value, as a record lacking this field would leave it, is stored as enabled.
    record.ScheduleEnabled = form.ScheduleEnabled.empty() ? "1" : form.ScheduleEnabled;
    // The record keeps the trigger's colons; the line stores them as the colon byte.
    record.Trigger = GetTrigger(form.Trigger);
    // Must follow GetTrigger, whose text can hold the substitute byte; the replacement covers the
    // whole trigger.
    std::replace(record.Trigger.begin(), record.Trigger.end(), kTriggerColon, ':');
    record.TriggerState = "H";
    record.Group = form.Group;
    record.RunState = std::string(kRunIdle);
    record.QuickLaunch = form.QuickLaunch ? "Y" : "N";
    FillLogon(form, logonKey, record);
    return record;
}

std::string TrailingBlankListing(const std::vector<std::string>& lines)
{
    std::string listing;
    bool inComment = false;
    for (size_t at = 0; at < lines.size(); ++at) {
        const std::string_view line = lines[at];
        const std::string_view trimmed = TrimRightView(line);
        if (TrimLeftView(line).starts_with("/*")) inComment = true;
        // Tested after the opening mark, so a comment opened and closed on one line does not hide
        // the lines below. The closing line itself counts as outside and is listed if blanks
        // follow the mark.
        if (trimmed.ends_with("*/")) inComment = false;
        if (trimmed.empty() || inComment || trimmed.size() == line.size() || IsLineComment(line)) continue;
        listing.append(Texts::kTrailingLine).append(std::to_string(at + 1)).append(Texts::kTrailingSeparator);
        listing.append(line).append(Texts::kLineBreak);
    }
    return listing;
}

// Strips every line, including comments and blank lines that TrailingBlankListing leaves out, and
// keeps the number and order of lines.
std::vector<std::string> WithoutTrailingBlanks(const std::vector<std::string>& lines)
{
    std::vector<std::string> stripped;
    stripped.reserve(lines.size());
    for (const std::string& line : lines) stripped.emplace_back(TrimRightView(line));
    return stripped;
}

std::string EncryptionModeOf(bool encrypt, bool passRunNow, bool passSched)
{
    if (!encrypt) return "0";
    // Both flags must be tested before either one alone, or mode 4 would never be returned.
    // Encryption with neither flag gives "1".
    if (passRunNow && passSched) return "4";
    if (passSched) return "3";
    if (passRunNow) return "2";
    return "1";
}
