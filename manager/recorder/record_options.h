// What the user chooses for a recording, the checks of the recorder's dialog, the stop letter's setting, the recorded macro's table line and the recorder's texts (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "manager/recorder/recorded_events.h"
#include "manager/recorder/recording_refine.h"

class TMacroTable;

// The stop letters "A" to "Z"; the setting RecordStop holds the chosen one's index.
inline constexpr int32_t kStopLetterCount = 26;
inline constexpr int32_t kDefaultStopLetterIndex = 18;  // S

// The dialog's speed track: -100 (fast) to 100 (slow), 0 real time.
inline constexpr int32_t kSpeedMin = -100;
inline constexpr int32_t kSpeedMax = 100;
// The mouse sensitivity track's position: -20 to 0; the sensitivity is its absolute value.
inline constexpr int32_t kMouseTrackMin = -20;
inline constexpr int32_t kMouseTrackDefault = -10;

struct TRecordOptions {
    std::string MacroName {};
    char StopLetter = 'S';
    int32_t Speed = 0;
    int32_t MouseSensitivity = 10;  // 0 to 20
    // Off for a low-level recording: every event is kept and no header is written.
    bool Refine = true;
    bool RecordWindows = true;
    bool MinimizeAll = true;
    // The application started before recording (its command text); empty: none.
    std::string AppToRun {};
};

// The index RecordStop gives: a missing value, 0, text that is no number and an index before "A" or
// beyond "Z" give the letter S.
int32_t StopLetterIndex(std::string_view setting);
// The letter of an index; S for an index outside "A" to "Z".
char StopLetterAt(int32_t index);

// The hot-key code of Ctrl+Alt and the stop letter ("1" and the letter), as a macro's hot key holds it.
std::string StopKeyHotKeyCode(char letter);

// The first check of the dialog's choices that fails, as the message the dialog shows (and stays
// open on); nothing when the recording may start. The name may not be empty or hold any of
// \ / : * ? " < > |; the stop key may be no macro's hot key (compared as the properties dialog compares
// hot keys, no macro exempt); the name no macro's name (letters a to z in either case).
std::optional<std::string> RecordOptionsProblem(const TRecordOptions& options, const TMacroTable& table);

// The table line of a recorded macro: the name, "REC", the Caps Lock state at the start as hour,
// "00", four "0", an empty quoted log file, ... "H", the group and "I" (23 fields).
std::string RecordedMacroLine(std::string_view name, int32_t capsState, std::string_view group);

// The six lines prepared for the application started first, from its command text, the folder it is
// in (empty when the text names none) and the window that came to the front.
TPreparedApp PrepareAppLines(std::string_view appText, std::string_view appFolder, const TForegroundView& window);

// The recorder's texts.
inline constexpr char kRecordCaption[] = "Record Macro";
inline constexpr char kNoticeCaption[] = "Tavrix";
std::string RecordNoticeText(char letter);
std::string HotKeyRefusedText(char letter);
std::string HookRefusedText(uint32_t systemError);
inline constexpr char kCancelledText[] =
    "Your recording has been cancelled because you pressed either CTRL+ESCAPE, ALT+ESCAPE, or CTRL+ALT+DEL.  A "
    "limitation of Windows means that these combinations can not be recorded. Sorry.";
inline constexpr char kRecordingStatus[] = "Recording";
// "Converting: Parse 1/14" and so on.
std::string ConvertingStatus(int pass);
// Told when the buffer was full before the recording stopped.
std::string DroppedInputText(size_t dropped);
