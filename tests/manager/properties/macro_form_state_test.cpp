// The properties dialog's state: records loaded and turned back into lines, the hot-key pickers' codes, the OK step's checks, the record's rules and the trailing-blank question.
#include "manager/properties/macro_form_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interpreter/script_text.h"
#include "manager/library/macro_field_check.h"
#include "manager/library/macro_line.h"
#include "manager/scheduling/trigger_text.h"

namespace {

// Checks the conversions between a stored macro line, its parsed record and the state behind the
// properties dialog, without opening a window. The load and record tests parse a line with
// ParseMacroLine, load it with MacroFormOf, then either inspect the form or turn it back with
// MacroRecordOf and BuildMacroLine. The hot-key, check and trailing-blank tests call their
// functions directly on forms or line lists they fill in themselves. Loading and saving share this
// one logon key, because the password in field 27 has to be deciphered under the key that
// enciphered it.
constexpr std::string_view kLogonKey = "Kv7rQ2#mX9pL";

// The character that takes the place of a colon inside a trigger, since a real colon would end the
// field. It is returned as a string because adding a char to a literal such as "10" would be
// pointer arithmetic, not concatenation.
std::string Colon() { return std::string(1, kTriggerColon); }
std::string Mark() { return std::string(1, kTriggerMark); }

// The macro's own password comes in beside the line because the record stores just the encryption
// mode. The logon password is different: it is in the line, enciphered under kLogonKey.
TMacroFormState Loaded(std::string_view line, std::string_view password = "")
{
    return MacroFormOf(ParseMacroLine(line), password, kLogonKey);
}

// The line the OK step writes for a line loaded and saved with no change.
std::string Resaved(std::string_view line, std::string_view password = "")
{
    return BuildMacroLine(MacroRecordOf(Loaded(line, password), kLogonKey));
}

// Accepts digits alone, so an empty text, a sign, a blank or a decimal point fails.
bool WholeNumberText(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A line whose logon password (field 27) is `password` as the dialog stores it.
std::string WithLogon(std::string_view mode, std::string_view user, std::string_view password)
{
    // All three logon flags are assigned below, so what a new form sets for them has no influence.
    // The written mode is the sum of 1 for automatic logon, 2 for the service user and 6 for the
    // allow-service flag: mode 7 sets the first and the last, mode 9 all three.
    TMacroFormState form = NewMacroForm("");
    form.Name = "L";
    form.AutoLogon = mode == "1" || mode == "3" || mode == "7" || mode == "9";
    form.ServiceUser = mode == "2" || mode == "3" || mode == "8" || mode == "9";
    // This compares text, not numbers. It holds for the one-digit modes used here, but "10" would
    // sort before "6".
    form.AllowService = mode >= "6";
    form.LogonUser = user;
    form.LogonPassword.Assign(password);
    return BuildMacroLine(MacroRecordOf(form, kLogonKey));
}

// ---- Loading a record and writing it back -----------------------------------------------------------

TEST(MacroFormLoad, EveryFieldComesBackUnchanged)
{
    // The path is C:\in\ready.txt with its colon replaced. Left as it is, the colon would split
    // field 20 and shift all the fields after it.
    const std::string trigger = "10" + Mark() + "C" + Colon() + "\\in\\ready.txt";
    // Each line is already in the form the OK step writes, as the test compares whole lines. An
    // hour stored as 7, for example, loads as 07 and would come back different.
    const std::string lines[] = {
        // Weekdays, logging, a combo hot key, the repeat-until and recovery options, a last run.
        "Daily:23456:09:30:15:0:2:1:\"C:\\Logs\\daily.log\":0::5F1:17:45:1:6/1/2024:09:30:1::H:Work:I:Y:0::",
        // Monthly, enciphered (both prompts), a keypad hot key, a file trigger, no quick launch.
        "Report::00:00:0:15:0:0:\"\":4::NP/:nn:nn:2::00:00:0:" + trigger + ":H:Work\\Reports:I:N:6::",
        // A recording (kept), every run asks for the password, a free-form hot key, the service flag.
        "Rec:REC:23:59:0:0:3:0:\"D:\\r.log\":3::VK-Ctrl+Shift+K:nn:nn:0::23:59:1::H::I:Y:6::",
        // Start hour and minute that differ from the schedule's (a repeat moved them).
        "Rep:2345671:08:00:30:0:0:0:\"\":2::XQ:18:00:0:6/2/2024:14:30:1:" + Mark() + Mark() + Mark() +
            "Untitled - Notepad:H:G:I:Y:0::",
        // Logon modes that store the user and the password.
        WithLogon("3", "admin", "Pa:ss"),
        WithLogon("9", "DOMAIN\\ops", "x"),
        WithLogon("7", "u", ""),
        WithLogon("2", "svc", "s"),
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // The password reaches the form just for the lines with encryption modes 4 and 3. The
        // written line holds the mode and not the password, so the same "pw" can go with every
        // line.
        EXPECT_EQ(Resaved(line, "pw"), line);
    }
}

// Digits count from Sunday as 1, while the boxes start at Monday, so digit d belongs to box (d +
// 5) % 7. For "27", 2 gives box 0 (Monday) and 7 gives box 5 (Saturday); 1 gives box 6 (Sunday).
// The recording mark may follow digits and must be in capitals.
TEST(MacroFormLoad, DaysAndTheRecordingMark)
{
    struct Case {
        std::string days;
        std::array<bool, 7> boxes;  // Monday to Sunday
        bool recording;
    };
    const Case cases[] = {
        {"", {}, false},
        {"1", {false, false, false, false, false, false, true}, false},
        {"27", {true, false, false, false, false, true, false}, false},
        {"1234567", {true, true, true, true, true, true, true}, false},
        {"REC", {}, true},
        {"26REC", {true, false, false, false, true, false, false}, false},
        {"rec", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // Only the days field varies; the rest is a plain record, so a difference can come from
        // nothing else.
        const TMacroFormState form = Loaded("M:" + c.days + ":00:00:0:0:0:0:\"\":0:::nn:nn:0::00:00:1::H::I:Y:0::");
        EXPECT_EQ(form.Days, c.boxes);
        EXPECT_EQ(form.Recording, c.recording);
    }
}

// Hour and minute are shown with two digits, and text that is not a whole number falls back to
// zero instead of being read in part: "1.5" gives a repeat of 0, not 1, and "$1F" is not taken as
// hexadecimal.
TEST(MacroFormLoad, ScheduleNumbersAndTheMonthlyDate)
{
    struct Case {
        std::string hour, minute, repeat, dayOfMonth;
        std::string shownHour, shownMinute, shownRepeat;
        bool monthly;
        // Stays "0" whenever the record is not monthly, whatever text the field held: "05", "abc"
        // and "2.5" all end here as "0".
        std::string monthDate;
    };
    const Case cases[] = {
        {"7", "5", "15", "0", "07", "05", "15", false, "0"},
        {"12", "30", "0", "31", "12", "30", "0", true, "31"},
        {"00", "00", "0", "05", "00", "00", "0", false, "0"},  // the first character decides
        // Text that is no whole number shows the controls' empty values.
        {"abc", "x1", "abc", "abc", "00", "00", "0", false, "0"},
        {"", "", "", "", "0", "0", "0", false, "0"},  // the record reads an empty time as "0"
        {"+5", "-1", "$1F", "x5", "00", "00", "0", false, "0"},
        {"09", "45", "1.5", "2.5", "09", "45", "0", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour + ":" + c.minute + " " + c.repeat + " " + c.dayOfMonth);
        const TMacroFormState form = Loaded("M:2:" + c.hour + ":" + c.minute + ":" + c.repeat + ":" + c.dayOfMonth +
                                            ":0:0:\"\":0:::nn:nn:0::00:00:1::H::I:Y:0::");
        EXPECT_EQ(form.Hour, c.shownHour);
        EXPECT_EQ(form.Minute, c.shownMinute);
        EXPECT_EQ(form.Repeat, c.shownRepeat);
        EXPECT_EQ(form.Monthly, c.monthly);
        EXPECT_EQ(form.MonthDate, c.monthDate);
        // The time as shown is kept as the baseline for telling whether the user changed it. It
        // holds the padded text, so a stored 7 shown as 07 does not count as an edit by itself.
        EXPECT_EQ(form.HourAtShow, form.Hour);
        EXPECT_EQ(form.MinuteAtShow, form.Minute);
    }
}

// Log levels 1 to 3 become list indexes 0 to 2, and any other level tried here means no logging.
// An encryption mode of 1 to 4 is 1, plus 1 for the run-now prompt, plus 2 for the scheduler
// prompt, so 3 is encryption with the scheduler prompt alone.
TEST(MacroFormLoad, LoggingAndEncryption)
{
    struct Case {
        std::string logLevel, purge, encryption;
        bool logging, purgeOn;
        int32_t levelIndex;
        bool encrypt, runNow, sched;
    };
    // The first row has purge "1" but expects it off: purge counts only while logging is on.
    const Case cases[] = {
        {"0", "1", "0", false, false, 0, false, false, false},
        {"1", "0", "1", true, false, 0, true, false, false},
        {"2", "1", "2", true, true, 1, true, true, false},
        {"3", "1", "3", true, true, 2, true, false, true},
        {"", "", "4", false, false, 0, true, true, true},
        {"9", "1", "5", false, false, 0, false, false, false},  // no such level, no such mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLevel + "/" + c.encryption);
        // Every record carries a log file and every load a password, even where logging or
        // encryption is off, so the expectations below show that the form drops them.
        const TMacroFormState form = Loaded("M::00:00:0:0:" + c.logLevel + ":" + c.purge + ":\"C:\\a.log\":" +
                                                c.encryption + ":::nn:nn:0::00:00:1::H::I:Y:0::",
                                            "secret");
        EXPECT_EQ(form.Logging, c.logging);
        EXPECT_EQ(form.Purge, c.purgeOn);
        EXPECT_EQ(form.LogFile, c.logging ? "C:\\a.log" : "");
        EXPECT_EQ(form.LogLevelIndex, c.levelIndex);
        EXPECT_EQ(form.Encrypt, c.encrypt);
        EXPECT_EQ(form.PassRunNow, c.runNow);
        EXPECT_EQ(form.PassSched, c.sched);
        EXPECT_EQ(form.Password.View(), c.encrypt ? "secret" : "");
        // The verification is filled along with the password. Left empty, it would make an
        // unchanged encrypted macro fail the OK step's verification check.
        EXPECT_EQ(form.Verify.View(), c.encrypt ? "secret" : "");
    }
}

// Modes 0 and 6 use no logon account, so the user and password are left out of the form even when
// the record holds them. The other modes listed fill the user, the password and its verification.
TEST(MacroFormLoad, LogonModes)
{
    struct Case {
        std::string mode;
        bool autoLogon, serviceUser, allowService, logonFilled;
    };
    const Case cases[] = {
        {"0", false, false, false, false}, {"1", true, false, false, true}, {"2", false, true, false, true},
        {"3", true, true, false, true},    {"6", false, false, true, false}, {"7", true, false, true, true},
        {"8", false, true, true, true},    {"9", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A user and a password beside any mode.
        TSchedFields record = ParseMacroLine(WithLogon("3", "admin", "Pa55:word"));
        // The line is first built with mode 3, because building it with mode 0 or 6 would write no
        // user or password at all. Swapping the mode afterwards gives the record both the mode
        // under test and filled logon fields.
        record.LogonMode = c.mode;
        const TMacroFormState form = MacroFormOf(record, "", kLogonKey);
        EXPECT_EQ(form.AutoLogon, c.autoLogon);
        EXPECT_EQ(form.ServiceUser, c.serviceUser);
        EXPECT_EQ(form.AllowService, c.allowService);
        EXPECT_EQ(form.LogonUser, c.logonFilled ? "admin" : "");
        EXPECT_EQ(form.LogonPassword.View(), c.logonFilled ? "Pa55:word" : "");
        EXPECT_EQ(form.LogonVerify.View(), c.logonFilled ? "Pa55:word" : "");
    }
}

TEST(MacroFormLoad, TheLogonPasswordIsStoredEncipheredUnderTheKey)
{
    // The password contains a colon, which would be read as a field separator if it were written
    // in plain text.
    const std::string line = WithLogon("1", "admin", "Pa55:word");
    const TSchedFields record = ParseMacroLine(line);
    EXPECT_EQ(record.LogonUser, "admin");
    EXPECT_EQ(line.find("Pa55"), std::string::npos);
    // Without this, a password that was dropped altogether would also pass the search for plain
    // text above.
    EXPECT_FALSE(record.LogonPassword.empty());
    EXPECT_EQ(MacroFormOf(record, "", kLogonKey).LogonPassword.View(), "Pa55:word");
    // All twelve characters of the key count.
    EXPECT_NE(MacroFormOf(record, "", "Kv7rQ2#mX9pM").LogonPassword.View(), "Pa55:word");
}

// Lines that stop early, hold text where numbers belong, leave the quoted log file open or run
// past the last field must still load into a usable form.
TEST(MacroFormLoad, ShortOrDamagedRecordsLoadWithDefaults)
{
    const std::string lines[] = {
        "", "Name", "Name:", "Name:1", "Name:2:abc:abc:abc:abc", "Name:2:9:30:5:0:x:y:\"unclosed",
        "Name:2:9:30:5:0:0:0:\"\":9:r:ZZZ:a:b:c:d:e:f:g:h:i:j:k:l:m:n:o:p:q",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const TMacroFormState form = Loaded(line);
        EXPECT_FALSE(form.Logging);
        EXPECT_FALSE(form.Encrypt);
        // Hour and repeat must be plain digits even when the field is missing or reads "abc", as
        // the controls work with numbers.
        EXPECT_TRUE(WholeNumberText(form.Hour)) << form.Hour;
        EXPECT_TRUE(WholeNumberText(form.Repeat)) << form.Repeat;
        // What it writes back is a line of 27 fields.
        const std::string resaved = BuildMacroLine(MacroRecordOf(form, kLogonKey));
        // The rewritten line has to parse again with the same name, so opening and saving a
        // damaged record does not rename the macro.
        EXPECT_EQ(ParseMacroLine(resaved).Name, form.Name);
    }
    // A line that ends before fields 24 and 25 gets quick launch and the allow-service flag
    // switched on. A logon mode of "0" that is present turns the flag off, so missing and zero are
    // not the same.
    EXPECT_TRUE(Loaded("Name").AllowService);
    EXPECT_TRUE(Loaded("Name").QuickLaunch);
}

// ---- Hot-key pickers ------------------------------------------------------------------------------

TEST(MacroFormHotKey, CodesDecodeIntoThePickersAndComposeBack)
{
    // sysKey and key are indexes into the two pickers, with -1 for nothing selected. The first
    // picker holds the modifiers "1" to "9" and "X" at 0 to 9, then keys that stand alone: ESCAPE
    // at 10, F1 to F12 at 11 to 22, and the keypad from 23 to 37. The second holds A to Z at 0 to
    // 25, the digits at 26 to 35 and F1 to F12 at 36 to 47.
    struct Case {
        std::string code;
        bool hotKey;
        int32_t sysKey, key;
        bool freeForm;
        std::string shortcut;
        std::string composed;  // what the OK step stores for the pickers
    };
    // "5F1" splits into modifier "5" (index 4) and F1 (index 36), and "90" into "9" (index 8) and
    // the digit 0 (index 26). The composed code can differ from the stored one: "Z" becomes "1Z",
    // and a free-form shortcut is rewritten with its usual capitals and modifier order.
    const Case cases[] = {
        {"", false, -1, -1, false, "", ""},
        {"NP/", true, 37, -1, false, "", "NP/"},
        {"NP*", true, 33, -1, false, "", "NP*"},
        {"NP.", true, 36, -1, false, "", "NP."},
        {"NP0", true, 23, -1, false, "", "NP0"},
        {"NP9", true, 32, -1, false, "", "NP9"},
        {"ESCAPE", true, 10, -1, false, "", "ESCAPE"},
        {"F1", true, 11, -1, false, "", "F1"},
        {"F12", true, 22, -1, false, "", "F12"},
        {"XQ", true, 9, 16, false, "", "XQ"},
        {"3F10", true, 2, 45, false, "", "3F10"},
        {"5F1", true, 4, 36, false, "", "5F1"},
        {"1A", true, 0, 0, false, "", "1A"},
        {"90", true, 8, 26, false, "", "90"},
        {"9F12", true, 8, 47, false, "", "9F12"},
        // One character is read by the hot keys as the first modifier and that key.
        {"Z", true, 0, 25, false, "", "1Z"},
        {"VK-Ctrl+Shift+K", false, -1, -1, true, "Ctrl+Shift+K", "VK-Ctrl+Shift+K"},
        {"VK-shift+ctrl+f5", false, -1, -1, true, "Ctrl+Shift+F5", "VK-Ctrl+Shift+F5"},
        // Keys the pickers do not have: checked, nothing selected, nothing stored again.
        {"F13", true, -1, -1, false, "", ""},
        {"5F13", true, 4, -1, false, "", ""},
        {"VK-Hyper+Q", false, -1, -1, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TMacroFormState form = NewMacroForm("");
        // The form starts with a selection left in both kinds of picker. ShowHotKeyCode must
        // replace all of it, or a macro without a hot key would show the values of the one before.
        form.HotKey = true;
        form.SysKeyIndex = 3;
        form.FreeFormShortcut = "Alt+X";
        ShowHotKeyCode(c.code, form);
        EXPECT_EQ(form.HotKey, c.hotKey);
        EXPECT_EQ(form.SysKeyIndex, c.sysKey);
        EXPECT_EQ(form.HotKeyIndex, c.key);
        EXPECT_EQ(form.FreeFormHotKey, c.freeForm);
        EXPECT_EQ(form.FreeFormShortcut, c.shortcut);
        // A decoded code the pickers cannot represent composes to an empty string: "5F13" selects
        // modifier 4 but no key, so no half code such as "5" is stored.
        EXPECT_EQ(HotKeyCodeOf(form), c.composed);
    }
}

TEST(MacroFormHotKey, ComboCodes)
{
    struct Case {
        int32_t sysKey, key;
        std::string code;
    };
    // From index 10 on the key is ignored, so 10 with key 3 is plain ESCAPE. Below 10 a key is
    // required. The last pairs step just outside the lists, to 38 and 48, and must give an empty
    // code rather than read past the end.
    const Case cases[] = {
        {0, 0, "1A"},    {5, 35, "69"},    {9, 47, "XF12"}, {10, 3, "ESCAPE"}, {37, -1, "NP/"},
        {4, -1, ""},     {-1, 0, ""},      {38, 0, ""},     {0, 48, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sysKey) + "," + std::to_string(c.key));
        EXPECT_EQ(ComboHotKeyCode(c.sysKey, c.key), c.code);
    }

    // The free-form key replaces the combos' code only when it holds a key.
    TMacroFormState form = NewMacroForm("");
    form.HotKey = true;
    form.SysKeyIndex = 4;
    form.HotKeyIndex = 0;
    form.FreeFormHotKey = true;
    // The free-form box is checked but its shortcut is still empty, so the combos' code stands.
    EXPECT_EQ(HotKeyCodeOf(form), "5A");
    form.FreeFormShortcut = "Ctrl+K";
    EXPECT_EQ(HotKeyCodeOf(form), "VK-Ctrl+K");
    form.FreeFormHotKey = false;
    form.HotKey = false;
    // With both boxes off nothing is stored, though the indexes and the shortcut still hold
    // values.
    EXPECT_EQ(HotKeyCodeOf(form), "");
}

TEST(MacroFormHotKey, KeysOfOtherMacrosAreNotOffered)
{
    // "5A" takes key 0 away from modifier 4, "XF1" key 36 from modifier 9 and "1Z" key 25 from
    // modifier 0. A code blocks its key under that modifier alone, so modifier 1 still offers the
    // whole list.
    const std::set<std::string> taken = {"5A", "XF1", "1Z", "ESCAPE"};
    const auto isFree = [&](const std::string& code) { return !taken.contains(code); };
    // Sized from the key list itself, so the expectation follows when keys are added to it.
    std::vector<int32_t> all(kHotKeyItems.size());
    for (size_t key = 0; key < all.size(); ++key) all[key] = static_cast<int32_t>(key);
    const auto without = [&](int32_t key) {
        std::vector<int32_t> keys = all;
        // Removes by value, not by position. The two agree here because each element equals its
        // index.
        std::erase(keys, key);
        return keys;
    };
    EXPECT_EQ(OfferedHotKeys(4, isFree), without(0));
    EXPECT_EQ(OfferedHotKeys(9, isFree), without(36));
    EXPECT_EQ(OfferedHotKeys(0, isFree), without(25));
    EXPECT_EQ(OfferedHotKeys(1, isFree), all);
    // ESCAPE and the others have no key to choose.
    EXPECT_EQ(OfferedHotKeys(10, isFree), all);
}

// ---- The OK step's checks -------------------------------------------------------------------------

using TFormChange = std::function<void(TMacroFormState&)>;

// What FirstSaveProblem should report. Cases that give just a message and a page rely on the
// defaults: the name edit is not focused and the box is centred on the dialog.
struct TExpectedProblem {
    std::string message;
    // Empty when the problem belongs to no page, as for the start time and the name.
    std::optional<TMacroPage> page;
    bool focusName = false;
    TBoxPlace place = TBoxPlace::DialogCentre;
};

// The OK step stops at the first failure, so a form with several problems reports one: an empty
// name together with hour 25 gives the time message. Each case changes a form that would otherwise
// pass and names the problem expected, or none.
TEST(MacroFormChecks, TheFirstFailingCheckInTheStepsOrder)
{
    const std::string badCharacters = BadNameCharactersText();
    const TExpectedProblem badTime{"You have entered an invalid start time.", std::nullopt, false,
                                   TBoxPlace::SystemDefault};
    // A time of 00:00 without days is accepted, so a macro can be saved without a schedule. 00:01
    // is not, unless a day or a monthly date is set.
    const TExpectedProblem noDays{"You have entered a start time but not checked any days or set a date.",
                                  std::nullopt, false, TBoxPlace::SystemDefault};
    const TExpectedProblem noName{"Please enter a name for this macro.", std::nullopt, true,
                                  TBoxPlace::DialogCentreEmptyName};
    const TExpectedProblem exists{"A macro with this name already exists.", std::nullopt, false,
                                  TBoxPlace::DialogCentreName};
    const TExpectedProblem noUser{"Please provide a valid Windows Username", TMacroPage::AutoLogon, false,
                                  TBoxPlace::SystemDefault};
    const TExpectedProblem logonMismatch{"Windows password does not match verification password.",
                                         TMacroPage::AutoLogon, false, TBoxPlace::SystemDefault};
    struct Case {
        const char* name;
        TFormChange change;
        bool visible;
        std::optional<TExpectedProblem> problem;
    };
    // Text that is no number counts as zero here as in loading, so hour "abc" with an empty minute
    // is 00:00 and passes without days. Other cases pair a check with its exception: a taken name
    // is refused for a new macro but accepted while that macro is being edited.
    const Case cases[] = {
        {"a sound form", [](auto&) {}, true, std::nullopt},
        {"hour 24", [](auto& f) { f.Hour = "24"; }, true, badTime},
        {"minute 60", [](auto& f) { f.Minute = "60"; }, true, badTime},
        {"23:59", [](auto& f) { f.Hour = "23"; f.Minute = "59"; }, true, std::nullopt},
        {"no number counts as 0", [](auto& f) { f.Hour = "abc"; f.Minute = ""; f.Days = {}; }, true, std::nullopt},
        {"00:00 with no day", [](auto& f) { f.Hour = "00"; f.Minute = "00"; f.Days = {}; }, true, std::nullopt},
        {"00:01 with no day", [](auto& f) { f.Hour = "00"; f.Minute = "01"; f.Days = {}; }, true, noDays},
        {"00:01 on a day of the month", [](auto& f) { f.Minute = "01"; f.Days = {}; f.Monthly = true; }, true,
         std::nullopt},
        {"no name", [](auto& f) { f.Name = ""; }, true, noName},
        {"blanks for a name", [](auto& f) { f.Name = "   "; }, true, noName},
        {"the time before the name", [](auto& f) { f.Name = ""; f.Hour = "25"; }, true, badTime},
        {"a slash", [](auto& f) { f.Name = "a/b"; }, true, TExpectedProblem{badCharacters, std::nullopt}},
        {"a vertical bar", [](auto& f) { f.Name = "a|b"; }, true, TExpectedProblem{badCharacters, std::nullopt}},
        {"a device name", [](auto& f) { f.Name = "Com3"; }, true, TExpectedProblem{kDeviceNameMessage, std::nullopt}},
        {"a device name with an extension", [](auto& f) { f.Name = "con.txt"; }, true,
         TExpectedProblem{kDeviceNameMessage, std::nullopt}},
        {"a new macro of a taken name", [](auto& f) { f.Name = "TAKEN"; }, true, exists},
        {"the edited macro's own name", [](auto& f) { f.Name = "Taken"; f.Editing = true; }, true, std::nullopt},
        {"logging without a file", [](auto& f) { f.Logging = true; }, true,
         TExpectedProblem{"You have enabled logging for this macro - please enter a Log File", TMacroPage::Logging}},
        {"no password", [](auto& f) { f.Encrypt = true; }, true,
         TExpectedProblem{"You have chosen to encrypt this macro, please enter a password.", TMacroPage::Encryption}},
        {"no verification", [](auto& f) { f.Encrypt = true; f.Password.Assign("a"); }, true,
         TExpectedProblem{"Please verify your password.", TMacroPage::Encryption}},
        {"passwords differ",
         [](auto& f) { f.Encrypt = true; f.Password.Assign("a"); f.Verify.Assign("b"); }, true,
         TExpectedProblem{"Password does not match verification password, please re-enter.", TMacroPage::Encryption}},
        {"a hot key of another macro", [](auto& f) { f.HotKey = true; f.SysKeyIndex = 4; f.HotKeyIndex = 0; }, true,
         TExpectedProblem{"The HotKey you have chosen is already in use by another Macro, Please re-select.",
                          TMacroPage::HotKey}},
        {"a free-form key replaces the taken one",
         [](auto& f) {
             // The combos still hold the taken code "5A", but the free-form key is the one that
             // would be stored, so it alone is tested against the other macros.
             f.HotKey = true; f.SysKeyIndex = 4; f.HotKeyIndex = 0;
             f.FreeFormHotKey = true; f.FreeFormShortcut = "Ctrl+K";
         },
         true, std::nullopt},
        {"a taken free-form key", [](auto& f) { f.FreeFormHotKey = true; f.FreeFormShortcut = "Ctrl+J"; }, true,
         TExpectedProblem{"The HotKey you have chosen is already in use by another Macro, Please re-select.",
                          TMacroPage::HotKey}},
        {"automatic logon without a user", [](auto& f) { f.AutoLogon = true; }, true, noUser},
        {"the service user without a user", [](auto& f) { f.ServiceUser = true; f.AllowService = false; }, true,
         noUser},
        {"logon passwords differ",
         [](auto& f) { f.AutoLogon = true; f.LogonUser = "u"; f.LogonPassword.Assign("x"); }, true, logonMismatch},
        {"only the allow-service flag asks nothing", [](auto& f) { f.AllowService = true; }, true, std::nullopt},
        {"a log file that would end its field",
         [](auto& f) { f.Logging = true; f.LogFile = "C:\\a\":b.log"; }, true,
         TExpectedProblem{"A log file name cannot contain a double quote followed by a colon.", TMacroPage::Logging}},
        // The editor saves through the hidden dialog: only the name's characters and the logon are checked.
        {"hidden: the visible-only checks pass",
         [](auto& f) {
             // The name ends up as "a|b", which a visible dialog refuses and a hidden one lets
             // through. The hour, the missing log file and password and the taken hot key are
             // passed over as well. A backslash, a device name or a missing logon user still stops
             // a hidden save.
             f.Hour = "99"; f.Name = "TAKEN"; f.Logging = true; f.Encrypt = true; f.Name = "a|b";
             f.HotKey = true; f.SysKeyIndex = 4; f.HotKeyIndex = 0;
         },
         false, std::nullopt},
        {"hidden: an empty name passes", [](auto& f) { f.Name = ""; }, false, std::nullopt},
        {"hidden: a backslash", [](auto& f) { f.Name = "a\\b"; f.Hour = "99"; }, false,
         TExpectedProblem{badCharacters, std::nullopt}},
        {"hidden: a device name", [](auto& f) { f.Name = "PRN"; }, false, TExpectedProblem{kDeviceNameMessage, std::nullopt}},
        {"hidden: the logon", [](auto& f) { f.ServiceUser = true; }, false, noUser},
    };
    TSaveCheckContext context;
    // Compares without regard to case, so both "TAKEN" and "Taken" match the existing macro.
    context.MacroExists = [](const std::string& name) { return UpperCase(name) == "TAKEN"; };
    // Receives the composed code, so the pickers at 4 and 0 arrive as "5A" and the free-form
    // Ctrl+J as "VK-Ctrl+J".
    context.HotKeyFree = [](const std::string& code) { return code != "5A" && code != "VK-Ctrl+J"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new form with a name, Monday and 09:30, which passes every
        // check. The problem found is therefore due to the case's change.
        TMacroFormState form = NewMacroForm("");
        form.Name = "Daily";
        form.Days[0] = true;
        form.Hour = "09";
        form.Minute = "30";
        c.change(form);
        context.DialogVisible = c.visible;
        const std::optional<TSaveProblem> problem = FirstSaveProblem(form, context);
        // Must be an ASSERT: going on with only one side filled would read an empty optional. A
        // mismatch ends the whole test, so the cases after it do not run; the unexpected message
        // is printed to help find the cause.
        ASSERT_EQ(problem.has_value(), c.problem.has_value()) << (problem ? problem->Message : "");
        if (!problem) continue;
        EXPECT_EQ(problem->Message, c.problem->message);
        EXPECT_EQ(problem->Page, c.problem->page);
        EXPECT_EQ(problem->FocusName, c.problem->focusName);
        EXPECT_EQ(problem->Place, c.problem->place);
    }
}

// ---- The record of the OK step --------------------------------------------------------------------

TEST(MacroFormRecord, TheRulesOfTheWrittenFields)
{
    // The start time 08:15 differs from the schedule's 09:30 on purpose. That way the cases show
    // which of the two a change writes and whether the last run's date is kept.
    const std::string loaded =
        "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::";
    struct Case {
        const char* name;
        TFormChange change;
        std::string line;
    };
    // Changing the hour or minute clears the last run's date and moves just that part of the start
    // time: hour 7 gives 7:15, minute 45 gives 08:45. Typing the old value back counts as no
    // change. Clearing Editing sets the start to 09:30 and keeps the date. Values of switched-off
    // options are not written, and an empty schedule flag is written as on.
    const Case cases[] = {
        {"nothing changed", [](auto&) {},
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"the hour typed as 7", [](auto& f) { f.Hour = "7"; },
         "Daily:23456:7:30:15:0:0:0:\"\":0:::nn:nn:0::7:15:1::H:Work:I:Y:0::"},
        {"the minute changed", [](auto& f) { f.Minute = "45"; },
         "Daily:23456:09:45:15:0:0:0:\"\":0:::nn:nn:0::08:45:1::H:Work:I:Y:0::"},
        {"changed and changed back", [](auto& f) { f.Hour = "10"; f.Hour = "09"; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"a new macro starts at its time", [](auto& f) { f.Editing = false; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:09:30:1::H:Work:I:Y:0::"},
        {"days in the page's order", [](auto& f) { f.Days = {false, false, false, false, false, true, true}; },
         "Daily:71:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"a recording keeps its mark", [](auto& f) { f.Recording = true; f.Days = {true}; },
         "Daily:2REC:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"a recording on every day loses it", [](auto& f) { f.Recording = true; f.Days.fill(true); },
         "Daily:2345671:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"a date only while monthly", [](auto& f) { f.MonthDate = "12"; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"monthly", [](auto& f) { f.MonthDate = "12"; f.Monthly = true; },
         "Daily:23456:09:30:15:12:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"logging", [](auto& f) { f.Logging = true; f.LogLevelIndex = 2; f.Purge = true; f.LogFile = "C:\\l.log"; },
         "Daily:23456:09:30:15:0:3:1:\"C:\\l.log\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"encryption with the run-now prompt", [](auto& f) { f.Encrypt = true; f.PassRunNow = true; },
         "Daily:23456:09:30:15:0:0:0:\"\":2:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"prompts without encryption", [](auto& f) { f.PassRunNow = true; f.PassSched = true; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"the schedule flag empty", [](auto& f) { f.ScheduleEnabled = ""; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:0::"},
        {"the schedule off", [](auto& f) { f.ScheduleEnabled = "0"; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:0::H:Work:I:Y:0::"},
        {"a window trigger, another group, no quick launch",
         [](auto& f) {
             // The colon in the subject "a:b" must be written as its substitute, or it would split
             // the trigger field.
             f.Trigger = {TTriggerType::WindowEvent, 1, "a:b", false};
             f.Group = "Home";
             f.QuickLaunch = false;
         },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1:01" + Mark() + "a" + Colon() +
             "b:H:Home:I:N:0::"},
        {"automatic logon checks the service user too", [](auto& f) { f.AutoLogon = f.ServiceUser = true; f.LogonUser = "u"; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:3:u:"},
        {"and with the allow-service flag",
         [](auto& f) { f.AutoLogon = f.ServiceUser = f.AllowService = true; f.LogonUser = "u"; },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:9:u:"},
        {"only the allow-service flag: no user, no password",
         [](auto& f) { f.AllowService = true; f.LogonUser = "u"; f.LogonPassword.Assign("p"); },
         "Daily:23456:09:30:15:0:0:0:\"\":0:::nn:nn:0:6/1/2024:08:15:1::H:Work:I:Y:6::"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded afresh for each case, so one change cannot carry over into the next and the times
        // at show are those of the loaded line.
        TMacroFormState form = Loaded(loaded);
        c.change(form);
        EXPECT_EQ(BuildMacroLine(MacroRecordOf(form, kLogonKey)), c.line);
    }
}

// ---- The trailing-blank question ------------------------------------------------------------------

TEST(MacroFormTrailingBlanks, ListedLinesAndTheCommentState)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Holds one entry for each reported line, numbered from 1, with its blanks kept and a CRLF
        // at the end.
        std::string listing;
    };
    const Case cases[] = {
        {"none", {"Let>x=1", "", "   ", "Message>x"}, ""},
        {"blanks and a tab", {"Let>x=1  ", "ok", "Message>x\t"},
         "Line 1 : Let>x=1  \r\nLine 3 : Message>x\t\r\n"},
        {"a line comment is never listed", {"  // note  ", "//x "}, ""},
        {"a block comment: its lines are skipped, its closing line is not",
         {"  /* start  ", "inside  ", "end */  ", "after "}, "Line 3 : end */  \r\nLine 4 : after \r\n"},
        {"opened and closed on one line", {"/* one */ "}, "Line 1 : /* one */ \r\n"},
        {"an unclosed comment hides the rest", {"/*", "a ", "b "}, ""},
        {"control characters count as blanks", {std::string("Send>x") + '\x01'}, std::string("Line 1 : Send>x") + '\x01' + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrailingBlankListing(c.lines), c.listing);
    }
    // Every line loses its trailing blanks, comments too.
    EXPECT_EQ(WithoutTrailingBlanks({"a  ", "// b\t", "/* c */ ", "   ", "d"}),
              (std::vector<std::string>{"a", "// b", "/* c */", "", "d"}));
}

} // namespace
