// The options dialog's state without a window: the settings shown in its boxes and written back by OK in its order, the pause-key pair, the stop key's fallback, and what the program takes over afterwards (no Windows header).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "manager/settings/settings_store.h"

// The stop key that stands when the field is cleared or nothing is stored.
inline constexpr char kDefaultStopKey[] = "Shift+Esc";
// The text of the read-only edit that stands for the Pause key in the pause field.
inline constexpr char kPauseKeyText[] = "Pause";
// The virtual key of the Pause key.
inline constexpr uint8_t kPauseVirtualKey = 0x13;
// The external editor's path is kept to this many characters.
inline constexpr size_t kMaxExternalEditorLength = 255;

inline constexpr char kRestartInstancesText[] =
    "You will need to restart running instances\r\nof Tavrix for new Multiple Instance\r\nsetting to take effect.";
inline constexpr char kPauseIsStopKeyText[] = "Pause key cannot be the same as Stop Key";
inline constexpr char kSchedulingNotSavedText[] =
    "The scheduling-on-exit setting could not be saved: the program may not change the computer's settings.\r\n"
    "Keep Scheduling on Exit stays as it was.";

// The "Keep Scheduling on Exit" box: checked, enabled, and whether another installation of the
// program holds the scheduling (then OK leaves the stored values alone).
struct TSchedulerBox {
    bool Checked = false;
    bool Enabled = true;
    bool HeldElsewhere = false;

    bool operator==(const TSchedulerBox&) const = default;
};

// What the dialog's boxes show.
struct TOptionsBoxes {
    bool StartMin = false;
    bool MultInst = false;
    bool CloseButton = false;
    bool LargeButtons = false;
    bool AllowClose = false;
    bool EscCancels = false;
    bool WarnSpaces = false;
    bool ByPassProps = false;
    bool RunBalloon = false;
    bool ScreenSaver = false;
    bool ExtEditor = false;
    std::string ExternalEditor;
    // The stop key's shortcut text.
    std::string StopKey;
    // The pause key's shortcut text; empty while the "Pause" edit stands in the field.
    std::string PauseKey;
    TSchedulerBox Scheduler;

    bool operator==(const TOptionsBoxes&) const = default;
};

// Where the program runs: its folder and data folder, and whether the system lets the scheduler
// service keep scheduling after exit (not on Windows 95, 98 and Me, nor on major version 6).
struct TOptionsPlace {
    std::string ProgramFolder;
    std::string DataFolder;
    bool SchedulingOnExitAllowed = true;
};

// Whether the running system lets the scheduling-on-exit box be used: `win9x` for Windows 95, 98 and Me.
bool SchedulingOnExitAllowed(bool win9x, uint32_t majorVersion);

// The boxes as the dialog shows them, read from the stored values (absent values as the dialog's rules
// take them, not the settings' defaults).
TOptionsBoxes ReadOptionsBoxes(TSettingsStore& store, const TOptionsPlace& place);

// What OK asks of the program between its writes.
class TOptionsOkNotices {
public:
    virtual ~TOptionsOkNotices() = default;
    // The main window's close-button mark and its large tool bar buttons follow at once.
    virtual void CloseButtonMinimizes(bool on) = 0;
    virtual void LargeButtons(bool large) = 0;
    // A box shown before the multiple-instance setting changes (information, OK).
    virtual void ShowMessage(const std::string& text) = 0;
};

struct TOptionsOkOutcome {
    // False when the pause key is the stop key: the dialog stays open; the other values are stored,
    // the two keys are not.
    bool MayClose = true;
    // False when the machine's part of the registry did not take the scheduling values: read back,
    // they differ from what was written (the user was told through ShowMessage).
    bool SchedulingSaved = true;
};

// OK: every value written in the dialog's order, with the notices in between.
TOptionsOkOutcome WriteOptions(TSettingsStore& store, const TOptionsBoxes& boxes, const TOptionsPlace& place,
                               TOptionsOkNotices& notices);

// The stop field after a change: a cleared field holds the default stop key again.
std::string StopKeyAfterChange(std::string_view shortcut);

// The pause field's pair after a key went down in it: the Pause key shows the "Pause" edit, any
// other key the hot-key control (which then takes the key).
enum class TPauseFieldShows { PauseEdit, HotKey };
TPauseFieldShows PauseFieldAfterKey(uint8_t virtualKey);

// What the program takes over once the dialog has closed, whichever button closed it.
struct TOptionsFollowUp {
    std::string StopKey;   // registered again as the stop hot key
    std::string PauseKey;  // registered again as the pause hot key ("Pause" when none is stored)
    std::string HostCaption;
    bool RunBalloon = true;
    bool GuardScreenSaver = true;

    bool operator==(const TOptionsFollowUp&) const = default;
};
TOptionsFollowUp OptionsFollowUp(TSettingsStore& store);
