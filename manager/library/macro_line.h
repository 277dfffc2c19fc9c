// One line of the macro table "macros.dat": its 27 colon-separated fields cut from the line, read into a record and written back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The fields of one macro. The one-character and two-character fields are cut to that width when a
// line is read; the trigger holds its colons (the line stores them as the byte 0x87).
struct TSchedFields {
    std::string Name {};
    std::string HotKey {};
    std::string Days {};  // weekday digits "1" (Sunday) to "7", with "REC" for a recorded macro
    std::string Hour {};
    std::string Minute {};
    std::string Repeat {};  // minutes; "0" or empty: no repeat
    std::string DayOfMonth {};
    std::string Reserved {};
    std::string EncryptionMode {};  // one character each, to the recovery
    std::string LogLevel {};
    std::string Purge {};
    std::string Recovery {};
    std::string TriggerState {};  // "H", "V" or a file count
    std::string QuickLaunch {};  // one character each, to the run state
    std::string ScheduleEnabled {};
    std::string RunState {};  // "I" idle, "R" running scheduled or requested, "M" running manual, "F" finished
    std::string RepeatUntilHour {};  // two characters each, to the start minute
    std::string RepeatUntilMinute {};
    std::string StartHour {};
    std::string StartMinute {};
    std::string LogFile {};
    std::string LastRunDate {};
    std::string Trigger {};
    std::string Group {};
    std::string LogonMode {};
    std::string LogonUser {};
    std::string LogonPassword {};

    bool operator==(const TSchedFields&) const = default;
};

// The fields in the order of the line.
enum class TMacroField : uint8_t {
    Name, Days, Hour, Minute, Repeat, DayOfMonth, LogLevel, Purge, LogFile, EncryptionMode, Reserved, HotKey,
    RepeatUntilHour, RepeatUntilMinute, Recovery, LastRunDate, StartHour, StartMinute, ScheduleEnabled, Trigger,
    TriggerState, Group, RunState, QuickLaunch, LogonMode, LogonUser, LogonPassword,
};
inline constexpr size_t kMacroFieldCount = 27;

// Run states.
inline constexpr std::string_view kRunIdle = "I";
inline constexpr std::string_view kRunFinished = "F";
inline constexpr std::string_view kRunRequested = "R";
inline constexpr std::string_view kRunManual = "M";

// The byte that stands for a colon in the stored trigger.
inline constexpr char kTriggerColon = '\x87';

// The texts of the fields as the line holds them, views into the line: the name before the first
// colon, each field before the next colon (empty, the rest unchanged, when there is none), the log
// file between the quote after the purge field and the next quote-colon, and the password the rest.
using TMacroLineFields = std::array<std::string_view, kMacroFieldCount>;
TMacroLineFields CutMacroLine(std::string_view line);

// The name of a line: the text before its first colon (empty when it has none).
std::string_view MacroLineName(std::string_view line);

// The record of a line: the cut fields with their widths applied, the hour, minute and repeat-until
// hour and minute of one character or none given one "0" in front, the trigger's colons restored.
TSchedFields ParseMacroLine(std::string_view line);

// The line of a record, all 27 fields. The reserved field is written empty; the logon user and
// password only when the logon mode asks for them (not empty, "0" or "6"), their colons always.
// Read back, the line gives the record again (except what is not written), but for a time of "0",
// written as "00": the same time.
std::string BuildMacroLine(const TSchedFields& record);

// The width a field is cut to when read; 0 for none.
size_t MacroFieldWidth(TMacroField field);

// Whether a run state counts as running: anything but idle, finished or none.
bool IsRunningState(std::string_view runState);
