// The options dialog's state: the settings read into its boxes and written back by OK step by step, the pause-key pair and the follow-up values.
#include "manager/options/options_state.h"

#include <array>

#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"
#include "manager/settings/settings_access.h"
#include "manager/settings/settings_hive.h"

namespace {

constexpr uint32_t kNoSchedulingMajorVersion = 6;

// A check box over one setting: shown checked when the stored text is (or, for `CheckedUnless`, is
// not) `Marked`, written as `CheckedText` or `UncheckedText`.
struct TFlagBox {
    bool TOptionsBoxes::*Box;
    const char* Setting;
    const char* Marked;
    bool CheckedUnless;
    const char* CheckedText;
    const char* UncheckedText;
};

constexpr TFlagBox kStartMin{&TOptionsBoxes::StartMin, "StartMin", "1", false, "1", "0"};
constexpr TFlagBox kMultInst{&TOptionsBoxes::MultInst, "DisAllowMultInst", "0", false, "0", "1"};
constexpr TFlagBox kCloseButton{&TOptionsBoxes::CloseButton, "CloseButtonMinimizes", "1", false, "1", "0"};
constexpr TFlagBox kLargeButtons{&TOptionsBoxes::LargeButtons, "LargeButtons", "0", true, "1", "0"};
constexpr TFlagBox kAllowClose{&TOptionsBoxes::AllowClose, "AllowClose", "0", true, "1", "0"};
constexpr TFlagBox kEscCancels{&TOptionsBoxes::EscCancels, "EscapeCancels", "True", false, "True", "False"};
constexpr TFlagBox kWarnSpaces{&TOptionsBoxes::WarnSpaces, "WarnSpaces", "1", true, "0", "1"};
constexpr TFlagBox kByPassProps{&TOptionsBoxes::ByPassProps, "ByPassProps", "1", false, "1", "0"};
constexpr TFlagBox kRunBalloon{&TOptionsBoxes::RunBalloon, "RunBalloon", "0", true, "1", "0"};
constexpr TFlagBox kScreenSaver{&TOptionsBoxes::ScreenSaver, "DisableScreenSaver", "0", true, "1", "0"};
constexpr TFlagBox kExtEditor{&TOptionsBoxes::ExtEditor, "UseExtEdit", "1", false, "1", "0"};

constexpr std::array kFlagBoxes = {kStartMin,  kMultInst,  kCloseButton, kLargeButtons, kAllowClose, kEscCancels,
                                   kWarnSpaces, kByPassProps, kRunBalloon, kScreenSaver, kExtEditor};

bool ShownChecked(const TFlagBox& flag, const std::string& stored)
{
    return (stored == flag.Marked) != flag.CheckedUnless;
}

void WriteFlag(TSettingsStore& store, const TOptionsBoxes& boxes, const TFlagBox& flag)
{
    store.WriteSetting(flag.Setting, boxes.*flag.Box ? flag.CheckedText : flag.UncheckedText);
}

// The box as prepared for the system, then as the stored program folder leaves it: checked for this
// installation, disabled for another one's. Where the system does not allow it, it stays off.
TSchedulerBox ReadSchedulerBox(TSettingsStore& store, const TOptionsPlace& place)
{
    if (!place.SchedulingOnExitAllowed) return {.Checked = false, .Enabled = false};
    const std::string stored = store.ReadSetting("SchedExePath");
    if (stored.empty()) return {};
    if (SamePath(stored, place.ProgramFolder)) return {.Checked = true, .Enabled = true};
    return {.Checked = false, .Enabled = false, .HeldElsewhere = true};
}

void WriteMultipleInstances(TSettingsStore& store, const TOptionsBoxes& boxes, TOptionsOkNotices& notices)
{
    // The box turns the stored value over: running instances keep the one they started with.
    const std::string stored = store.ReadSetting(kMultInst.Setting);
    if ((boxes.MultInst && stored == "1") || (!boxes.MultInst && stored == "0")) notices.ShowMessage(Tr(kRestartInstancesText));
    WriteFlag(store, boxes, kMultInst);
}

// The same key for pause and stop: the dialog stays open.
bool KeysClash(const TOptionsBoxes& boxes) { return boxes.PauseKey == StopKeyAfterChange(boxes.StopKey); }

// While the keys clash neither is written: a Cancel then leaves the two keys stored before, never
// one key for both.
void WriteStopKey(TSettingsStore& store, const TOptionsBoxes& boxes)
{
    if (!KeysClash(boxes)) store.WriteSetting("PauseKeyID", StopKeyAfterChange(boxes.StopKey));
}

void WritePauseKey(TSettingsStore& store, const TOptionsBoxes& boxes)
{
    if (!KeysClash(boxes)) store.WriteSetting("ActPauseID", boxes.PauseKey);
}

// The scheduling values live in the machine's part of the registry, which a user without rights
// cannot change: they are read back, and a difference is reported instead of being taken as saved.
bool WriteSchedulingOnExit(TSettingsStore& store, const TOptionsBoxes& boxes, const TOptionsPlace& place,
                           TOptionsOkNotices& notices)
{
    if (boxes.Scheduler.HeldElsewhere) return true;
    const bool on = boxes.Scheduler.Checked && boxes.Scheduler.Enabled;
    const std::string service = on ? place.DataFolder : std::string();
    const std::string program = on ? place.ProgramFolder : std::string();
    store.WriteSetting("SchedSvc", service);
    store.WriteSetting("SchedExePath", program);
    const bool saved = store.ReadSetting("SchedSvc") == CutSettingText(service) &&
                       store.ReadSetting("SchedExePath") == CutSettingText(program);
    if (!saved) notices.ShowMessage(Tr(kSchedulingNotSavedText));
    return saved;
}

} // namespace

bool SchedulingOnExitAllowed(bool win9x, uint32_t majorVersion)
{
    return !win9x && majorVersion != kNoSchedulingMajorVersion;
}

TOptionsBoxes ReadOptionsBoxes(TSettingsStore& store, const TOptionsPlace& place)
{
    TOptionsBoxes boxes;
    for (const TFlagBox& flag : kFlagBoxes) boxes.*flag.Box = ShownChecked(flag, store.ReadSetting(flag.Setting));
    boxes.ExternalEditor = store.ReadSetting("ExternalEditor");
    boxes.StopKey = StopKeyAfterChange(store.ReadSetting("PauseKeyID"));
    boxes.PauseKey = store.ReadSetting("ActPauseID");
    boxes.Scheduler = ReadSchedulerBox(store, place);
    return boxes;
}

TOptionsOkOutcome WriteOptions(TSettingsStore& store, const TOptionsBoxes& boxes, const TOptionsPlace& place,
                               TOptionsOkNotices& notices)
{
    for (const TFlagBox& flag : {kStartMin, kAllowClose, kCloseButton, kLargeButtons}) WriteFlag(store, boxes, flag);
    notices.CloseButtonMinimizes(boxes.CloseButton);
    notices.LargeButtons(boxes.LargeButtons);
    WriteMultipleInstances(store, boxes, notices);
    store.WriteSetting("ExternalEditor", boxes.ExternalEditor.substr(0, kMaxExternalEditorLength));
    WriteFlag(store, boxes, kExtEditor);
    WriteFlag(store, boxes, kEscCancels);
    WriteStopKey(store, boxes);
    WriteFlag(store, boxes, kWarnSpaces);
    WritePauseKey(store, boxes);
    TOptionsOkOutcome outcome;
    outcome.SchedulingSaved = WriteSchedulingOnExit(store, boxes, place, notices);
    for (const TFlagBox& flag : {kByPassProps, kRunBalloon, kScreenSaver}) WriteFlag(store, boxes, flag);
    outcome.MayClose = !KeysClash(boxes);
    return outcome;
}

std::string StopKeyAfterChange(std::string_view shortcut)
{
    return shortcut.empty() ? std::string(kDefaultStopKey) : std::string(shortcut);
}

TPauseFieldShows PauseFieldAfterKey(uint8_t virtualKey)
{
    return virtualKey == kPauseVirtualKey ? TPauseFieldShows::PauseEdit : TPauseFieldShows::HotKey;
}

TOptionsFollowUp OptionsFollowUp(TSettingsStore& store)
{
    TOptionsFollowUp followUp;
    followUp.StopKey = SettingOr(store, "PauseKeyID");
    followUp.PauseKey = SettingOr(store, "ActPauseID");
    followUp.HostCaption = followUp.StopKey + " " + Tr("To Stop");
    followUp.RunBalloon = store.ReadSetting("RunBalloon") != "0";
    followUp.GuardScreenSaver = store.ReadSetting("DisableScreenSaver") != "0";
    return followUp;
}
