// The settings table itself, one row per setting (the one place that says what each setting means when absent), and its lookup.
#include "manager/settings/settings_table.h"

#include <array>

#include "interpreter/interpreter_state.h"
#include "interpreter/script_text.h"

namespace {

using enum TSettingKind;

constexpr std::array kSettings = {
    // Shortcuts of the pause and stop keys and of the image capture.
    TSettingInfo{"ActPauseID", Shortcut, "Pause"},
    TSettingInfo{"PauseKeyID", Shortcut, "Shift+Esc"},
    TSettingInfo{"IMGCAPKEY", Shortcut, "Ctrl+Shift+F12"},

    // The main window: size and place (Top and Left centre it on the primary monitor when absent),
    // its state, and what closing it does.
    TSettingInfo{"Height", Number, "400"},
    TSettingInfo{"Width", Number, "580"},
    TSettingInfo{"Top", Number, ""},
    TSettingInfo{"Left", Number, ""},
    TSettingInfo{"MainMax", FlagOn1, "0"},
    TSettingInfo{"StartMin", FlagOn1, "1", kWritten},
    TSettingInfo{"CloseButtonMinimizes", FlagOn1, "1", kWritten},
    TSettingInfo{"AllowClose", FlagOff0, "1"},  // "0": no exit while a macro runs
    TSettingInfo{"DisAllowMultInst", FlagOff0, "1"},  // "0": several instances may run
    TSettingInfo{"AllowWebScripts", FlagOn1, "0"},  // "1": a script address on the command line runs unasked
    TSettingInfo{"LargeButtons", FlagOff0, "1"},
    TSettingInfo{"SearchBar", TrueFalse, "False"},
    TSettingInfo{"ShowQuickHelp", FlagOff0, "1"},
    TSettingInfo{"Toolbar1", FlagOff0, "1"},
    // Written when the main window closes; nothing reads them.
    TSettingInfo{"Toolbar2", FlagOff0, "1"},
    TSettingInfo{"Toolbar3", FlagOff0, "1"},
    TSettingInfo{"Toolbar4", FlagOff0, "1"},
    TSettingInfo{"Toolbar5", FlagOff0, "1"},

    // The macro list: column widths, each column's place (its design order when absent), grid
    // lines, view style ("2" list, "1" details), sorting, and the group pane's width.
    TSettingInfo{"Col0", Number, "160", kPlain, 0},
    TSettingInfo{"Col1", Number, "47", kPlain, 0},
    TSettingInfo{"Col2", Number, "73", kPlain, 0},
    TSettingInfo{"Col3", Number, "58", kPlain, 0},
    TSettingInfo{"Col4", Number, "97", kPlain, 0},
    TSettingInfo{"Col5", Number, "97", kPlain, 0},
    TSettingInfo{"Col6", Number, "97", kPlain, 0},
    TSettingInfo{"Col7", Number, "97", kPlain, 0},
    TSettingInfo{"Column", Number, "", kFamily},
    TSettingInfo{"GridLines", FlagOn1, "1", kWritten},
    TSettingInfo{"ViewStyle", Number, "1", kPlain, 1, 2},
    TSettingInfo{"SortAscend", FlagOn1, "0"},
    TSettingInfo{"SortCol", Number, "0", kPlain, 0, 7},
    TSettingInfo{"Split", Number, "150", kPlain, 1},  // "0" counts as 1

    // Running macros.
    TSettingInfo{"DisableScreenSaver", FlagOff0, "1"},  // "0": no screen saver guard
    TSettingInfo{"RunBalloon", FlagOff0, "1"},
    TSettingInfo{"RunFromTop", TrueFalse, "True"},
    TSettingInfo{"ByPassProps", FlagOn1, "0"},
    TSettingInfo{"EscapeCancels", TrueFalse, "False"},
    TSettingInfo{"WarnSpaces", FlagOn1, "0"},  // "1": no warning

    // Recording: minimise every window (written at each recording start) and the stop letter's
    // index among A..Z (S).
    TSettingInfo{"RecordMinAll", FlagOff0, "1"},
    TSettingInfo{"RecordStop", Number, "18", kPlain, 0, 25},

    // Reminders: "1" once the user asked not to see them again.
    TSettingInfo{"EditorSaveReminder", FlagOn1, "0"},
    TSettingInfo{"RecordReminder", FlagOn1, "0"},
    TSettingInfo{"RunReminder", FlagOn1, "0"},
    TSettingInfo{"TrayReminder", FlagOn1, "0"},

    // The script editor and the designer.
    TSettingInfo{"BackupOnSave", TrueFalse, "False"},
    TSettingInfo{"ExternalEditor", Path, ""},
    TSettingInfo{"UseExtEdit", FlagOn1, "0"},
    TSettingInfo{"ShowAllChars", FlagOn1, "0"},
    TSettingInfo{"ShowBuilderPane", FlagOff0, "1"},
    TSettingInfo{"WordWrap", FlagOn1, "0"},
    TSettingInfo{"PinDesigner", TrueFalse, "False"},
    TSettingInfo{"WatchLock", TrueFalse, "False"},
    TSettingInfo{"WatchOnStep", TrueFalse, "True"},

    // Folders and programs: the data folder (settled at start-up), the log viewer, the setup's source.
    TSettingInfo{"DataDir", Path, ""},
    TSettingInfo{"LogViewer", Path, "notepad"},
    TSettingInfo{"SetupSource", Path, ""},

    // The scheduler (in the machine's hive) and the remote control server.
    TSettingInfo{"SchedSvc", Text, ""},
    TSettingInfo{"SchedExePath", Path, ""},
    TSettingInfo{"SchedRun", Text, ""},
    TSettingInfo{"ServerPort", Number, ""},
    TSettingInfo{"ServerPass", Text, "", kSecret},

    // Keys: the first part of the key of enciphered script files, and the key of macro password
    // files. Files made before these were settings used the built-in prefix.
    TSettingInfo{"ScriptKeyPrefix", Text, kScriptKeyPrefix, kSecret},
    TSettingInfo{"PasswordFileKey", Text, kScriptKeyPrefix, kSecret},
    // The key a macro's Windows logon password is enciphered under in its record; the automatic-logon
    // service reads records with the same key.
    TSettingInfo{"LogonPasswordKey", Text, "Kv7rQ2#mX9pL", kSecret},
};

bool Names(const TSettingInfo& entry, std::string_view name)
{
    if (!entry.IsFamily()) return SameText(entry.Name, name);
    return name.size() > entry.Name.size() && StartsWithText(name, entry.Name);
}

} // namespace

std::span<const TSettingInfo> AllSettings() { return kSettings; }

const TSettingInfo* FindSetting(std::string_view name)
{
    for (const TSettingInfo& entry : kSettings)
        if (Names(entry, name)) return &entry;
    return nullptr;
}

bool IsSecretSetting(std::string_view name)
{
    const TSettingInfo* entry = FindSetting(name);
    return entry == nullptr || entry->IsSecret();
}
