// The options dialog's state over the in-memory settings: each setting to its box and back to the value written, the stop and pause keys, the restart notice, the scheduling-on-exit box with a machine hive that refuses writes, the order of the OK step, and what the program takes over afterwards.
#include "manager/options/options_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "manager/settings/memory_settings_store.h"
#include "manager/settings/settings_hive.h"

namespace {

constexpr char kProgramFolder[] = "C:\\Apps\\Tavrix";
constexpr char kDataFolder[] = "C:\\Users\\ann\\Tavrix Data";

// The place most tests use, with scheduling on exit allowed, so the scheduler box is enabled
// unless a stored path belongs to another folder. Tests that need the other answer build a place
// of their own.
const TOptionsPlace kPlace{.ProgramFolder = kProgramFolder, .DataFolder = kDataFolder, .SchedulingOnExitAllowed = true};

// The notices of the OK step, noted in the order they came.
class TNotedNotices : public TOptionsOkNotices {
public:
    // Keeps a reference, not a copy, so the list must outlive this object. Giving the same list to
    // a TNotedStore puts notices and writes into one sequence that can be compared as a whole.
    explicit TNotedNotices(std::vector<std::string>& events) : events_(events) {}
    void CloseButtonMinimizes(bool on) override { events_.push_back(std::string("close button ") + (on ? "on" : "off")); }
    void LargeButtons(bool large) override { events_.push_back(std::string("large buttons ") + (large ? "on" : "off")); }
    void ShowMessage(const std::string& text) override { events_.push_back("message: " + text); }

private:
    std::vector<std::string>& events_;
};

// The in-memory store noting every write, in the same list as the notices.
class TNotedStore : public TMemorySettingsStore {
public:
    explicit TNotedStore(std::vector<std::string>& events) : events_(events) {}
    void WriteSetting(const std::string& name, const std::string& text) override
    {
        // Noted before the base class stores the value, so the list gives the order in which
        // writes were asked for. Values put in with Store leave no entry here, which lets a test
        // prepare settings without disturbing the expected order.
        events_.push_back(name);
        TMemorySettingsStore::WriteSetting(name, text);
    }

private:
    std::vector<std::string>& events_;
};

// A machine hive that the user may not change: its writes go nowhere.
class TLockedMachineStore : public TMemorySettingsStore {
public:
    void WriteSetting(const std::string& name, const std::string& text) override
    {
        // WriteHiveOf picks the hive from the setting's name. The refused write returns quietly,
        // with no result and no exception, so the code under test can learn of it only from what
        // the store holds afterwards. Store does not come this way and can still fill the machine
        // hive.
        if (WriteHiveOf(name) == TSettingsHive::Machine) return;
        TMemorySettingsStore::WriteSetting(name, text);
    }
};

// The text a hive holds under the name; none when it holds nothing.
std::optional<std::string> StoredText(const TMemorySettingsStore& store, TSettingsHive hive, const std::string& name)
{
    // Looks in the one hive named, so a value that landed in the wrong hive is not found. An
    // absent value gives nullopt and a cleared one gives an empty string; the scheduling tests
    // depend on that difference. The value must be text, since std::get throws on another type.
    const auto value = store.Stored(hive, name);
    if (!value) return std::nullopt;
    return std::get<std::string>(*value);
}

class OptionsState : public testing::Test {
protected:
    std::optional<std::string> User(const std::string& name) const { return StoredText(store, TSettingsHive::User, name); }

    // Runs the OK step over the fixture's own store and notices, so everything it does lands in
    // events. Tests that need a fresh or locked store call WriteOptions directly.
    TOptionsOkOutcome Ok(const TOptionsBoxes& boxes, const TOptionsPlace& place = kPlace)
    {
        return WriteOptions(store, boxes, place, notices);
    }

    // Declared ahead of the store and the notices because both keep a reference to it: members are
    // built in this order and destroyed in the reverse one.
    std::vector<std::string> events;
    TNotedStore store{events};
    TNotedNotices notices{events};
};

// One row ties a setting to its box through a pointer to member, so a single loop can read and set
// any of the boxes. The two written texts are kept apart because some settings are inverted: a
// checked MultInst writes \"0\" to DisAllowMultInst.
struct FlagCase {
    const char* setting;
    std::optional<std::string> stored;  // none: absent
    bool TOptionsBoxes::*box;
    bool shown;
    const char* writtenChecked;
    const char* writtenUnchecked;
};

TEST_F(OptionsState, EachSettingShowsInItsBoxAndOkWritesItsTextBack)
{
    // The rows pin down what counts as on. StartMin is off when absent, while LargeButtons is on
    // when absent and also for \"yes\", so there only \"0\" turns it off. WarnSpaces is inverted:
    // absent or \"0\" shows a checked box, and \"1\" an unchecked one.
    const FlagCase cases[] = {
        // Absent values: the boxes as a first visit shows them.
        {"StartMin", std::nullopt, &TOptionsBoxes::StartMin, false, "1", "0"},
        {"DisAllowMultInst", std::nullopt, &TOptionsBoxes::MultInst, false, "0", "1"},
        {"CloseButtonMinimizes", std::nullopt, &TOptionsBoxes::CloseButton, false, "1", "0"},
        {"LargeButtons", std::nullopt, &TOptionsBoxes::LargeButtons, true, "1", "0"},
        {"AllowClose", std::nullopt, &TOptionsBoxes::AllowClose, true, "1", "0"},
        {"EscapeCancels", std::nullopt, &TOptionsBoxes::EscCancels, false, "True", "False"},
        {"WarnSpaces", std::nullopt, &TOptionsBoxes::WarnSpaces, true, "0", "1"},
        {"ByPassProps", std::nullopt, &TOptionsBoxes::ByPassProps, false, "1", "0"},
        {"RunBalloon", std::nullopt, &TOptionsBoxes::RunBalloon, true, "1", "0"},
        {"DisableScreenSaver", std::nullopt, &TOptionsBoxes::ScreenSaver, true, "1", "0"},
        {"UseExtEdit", std::nullopt, &TOptionsBoxes::ExtEditor, false, "1", "0"},
        // Stored values, on the side of each rule that the absent one did not reach.
        {"StartMin", "1", &TOptionsBoxes::StartMin, true, "1", "0"},
        {"DisAllowMultInst", "0", &TOptionsBoxes::MultInst, true, "0", "1"},
        {"DisAllowMultInst", "1", &TOptionsBoxes::MultInst, false, "0", "1"},
        {"CloseButtonMinimizes", "1", &TOptionsBoxes::CloseButton, true, "1", "0"},
        {"LargeButtons", "0", &TOptionsBoxes::LargeButtons, false, "1", "0"},
        {"LargeButtons", "yes", &TOptionsBoxes::LargeButtons, true, "1", "0"},
        {"AllowClose", "0", &TOptionsBoxes::AllowClose, false, "1", "0"},
        {"EscapeCancels", "True", &TOptionsBoxes::EscCancels, true, "True", "False"},
        {"WarnSpaces", "1", &TOptionsBoxes::WarnSpaces, false, "0", "1"},
        {"WarnSpaces", "0", &TOptionsBoxes::WarnSpaces, true, "0", "1"},
        {"ByPassProps", "1", &TOptionsBoxes::ByPassProps, true, "1", "0"},
        {"RunBalloon", "0", &TOptionsBoxes::RunBalloon, false, "1", "0"},
        {"DisableScreenSaver", "0", &TOptionsBoxes::ScreenSaver, false, "1", "0"},
        {"UseExtEdit", "1", &TOptionsBoxes::ExtEditor, true, "1", "0"},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " stored as " + c.stored.value_or("(absent)"));
        // A new store for each row, so a row marked absent really starts without a value and no
        // earlier row's write can be read back.
        TMemorySettingsStore fresh;
        if (c.stored) fresh.Store(TSettingsHive::User, c.setting, *c.stored);
        TOptionsBoxes boxes = ReadOptionsBoxes(fresh, kPlace);
        EXPECT_EQ(boxes.*c.box, c.shown);
        // Both states are written in turn over the same store, the second over the first one's
        // result. One of the two equals the state shown, so the row also proves that an unchanged
        // box still writes its normal text: \"yes\" for LargeButtons becomes \"1\" when left
        // checked.
        for (const bool checked : {true, false}) {
            boxes.*c.box = checked;
            WriteOptions(fresh, boxes, kPlace, notices);
            EXPECT_EQ(StoredText(fresh, TSettingsHive::User, c.setting), checked ? c.writtenChecked : c.writtenUnchecked);
        }
    }
}

TEST_F(OptionsState, TheStopAndPauseKeysShowTheirShortcutsAndOkWritesThem)
{
    // The store is still empty here, so these are the defaults. The two keys differ: a missing
    // stop key is replaced by its default text, while a missing pause key stays empty in the
    // boxes.
    TOptionsBoxes boxes = ReadOptionsBoxes(store, kPlace);
    EXPECT_EQ(boxes.StopKey, "Shift+Esc") << "no stop key stored";
    EXPECT_EQ(boxes.PauseKey, "") << "no pause key stored: the \"Pause\" edit shows";

    store.Store(TSettingsHive::User, "PauseKeyID", std::string("Ctrl+F12"));
    store.Store(TSettingsHive::User, "ActPauseID", std::string("F9"));
    boxes = ReadOptionsBoxes(store, kPlace);
    EXPECT_EQ(boxes.StopKey, "Ctrl+F12");
    EXPECT_EQ(boxes.PauseKey, "F9");

    struct KeyCase {
        const char* stopKey;
        const char* pauseKey;
        const char* writtenStop;
        const char* writtenPause;
        bool mayClose;
    };
    // Over the keys stored above.
    const KeyCase cases[] = {
        {"Ctrl+Q", "F7", "Ctrl+Q", "F7", true},
        // The Pause key: the field stores nothing.
        {"Ctrl+Q", "", "Ctrl+Q", "", true},
        // A cleared stop field stands for the default key.
        {"", "F8", "Shift+Esc", "F8", true},
        // The same key twice: the dialog stays, and neither key is written.
        {"F9", "F9", "Ctrl+F12", "F9", false},
        {"", "Shift+Esc", "Ctrl+F12", "F9", false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.stopKey) + " / " + c.pauseKey);
        TMemorySettingsStore fresh;
        // Each row starts from the same two stored keys, so a refused pair must leave exactly
        // Ctrl+F12 and F9 behind.
        fresh.Store(TSettingsHive::User, "PauseKeyID", std::string("Ctrl+F12"));
        fresh.Store(TSettingsHive::User, "ActPauseID", std::string("F9"));
        boxes.StopKey = c.stopKey;
        boxes.PauseKey = c.pauseKey;
        EXPECT_EQ(WriteOptions(fresh, boxes, kPlace, notices).MayClose, c.mayClose);
        EXPECT_EQ(fresh.ReadSetting("PauseKeyID"), c.writtenStop);
        EXPECT_EQ(fresh.ReadSetting("ActPauseID"), c.writtenPause);
    }
}

TEST_F(OptionsState, ThePauseFieldAndTheStopFieldAfterAKey)
{
    EXPECT_EQ(PauseFieldAfterKey(kPauseVirtualKey), TPauseFieldShows::PauseEdit);
    EXPECT_EQ(PauseFieldAfterKey(0x78 /* F9 */), TPauseFieldShows::HotKey);
    // A modifier arrives before the key it combines with, so Ctrl alone must already bring up the
    // hot key field; otherwise the rest of the combination would have nowhere to go.
    EXPECT_EQ(PauseFieldAfterKey(0x11 /* Ctrl, ahead of a combination */), TPauseFieldShows::HotKey);
    EXPECT_EQ(StopKeyAfterChange(""), "Shift+Esc");
    EXPECT_EQ(StopKeyAfterChange("Ctrl+Alt+S"), "Ctrl+Alt+S");
}

TEST_F(OptionsState, KeysThatAreTheSameKeepTheDialogOpenYetTheOtherValuesAreStored)
{
    TOptionsBoxes boxes = ReadOptionsBoxes(store, kPlace);
    boxes.StartMin = true;
    // DisableScreenSaver is the last setting the OK step writes, after both keys. Changing it
    // shows that a clash of keys skips the key writes without cutting the step short.
    boxes.ScreenSaver = false;
    boxes.StopKey = "F9";
    boxes.PauseKey = "F9";
    EXPECT_FALSE(Ok(boxes).MayClose);
    EXPECT_EQ(User("StartMin"), "1");
    EXPECT_EQ(User("DisableScreenSaver"), "0") << "the last step is written too";
    // Nothing was stored before, so nullopt means no write took place at all. A write of an empty
    // text would show up as \"\".
    EXPECT_EQ(User("PauseKeyID"), std::nullopt);
    EXPECT_EQ(User("ActPauseID"), std::nullopt);
}

TEST_F(OptionsState, TurningMultipleInstancesOverAsksForARestartBeforeTheValueIsWritten)
{
    // The notice depends on the stored text and not on the box as it was shown. With \"1\" stored,
    // a checked box writes \"0\", which differs, so the notice comes. With nothing stored there is
    // no notice, even though checking the box changes what was shown.
    struct Case {
        std::optional<std::string> stored;
        bool checked;
        bool notice;
        const char* written;
    };
    const Case cases[] = {
        {std::nullopt, true, false, "0"},
        {std::nullopt, false, false, "1"},
        {"1", true, true, "0"},
        {"0", false, true, "1"},
        {"0", true, false, "0"},
        {"1", false, false, "1"},
    };
    const std::string notice = std::string("message: ") + kRestartInstancesText;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)") + (c.checked ? " checked" : " unchecked"));
        // The store and the notices of this row share one new list, so their relative order can be
        // read from it and no entry of an earlier row is found by the search below.
        std::vector<std::string> noted;
        TNotedStore fresh(noted);
        TNotedNotices told(noted);
        if (c.stored) fresh.Store(TSettingsHive::User, "DisAllowMultInst", *c.stored);
        TOptionsBoxes boxes = ReadOptionsBoxes(fresh, kPlace);
        boxes.MultInst = c.checked;
        WriteOptions(fresh, boxes, kPlace, told);
        // Gives the first place of an event, or the end when it never came. The iterators may be
        // compared with each other because the list no longer grows once WriteOptions has
        // returned.
        const auto at = [&noted](const std::string& event) { return std::find(noted.begin(), noted.end(), event); };
        EXPECT_EQ(at(notice) != noted.end(), c.notice);
        if (c.notice) {
            EXPECT_LT(at(notice), at("DisAllowMultInst")) << "the notice comes before the write";
        }
        EXPECT_EQ(StoredText(fresh, TSettingsHive::User, "DisAllowMultInst"), c.written);
    }
}

TEST_F(OptionsState, TheSchedulingBoxFollowsTheStoredProgramFolderAndTheSystem)
{
    // The written values are optional because \"\" and none mean different things: \"\" says that
    // OK cleared the value, none that it was never written. In the row of another installation the
    // service value stays none while the path keeps its text.
    struct Case {
        const char* label;
        bool allowed;
        std::optional<std::string> storedPath;
        TSchedulerBox shown;
        bool checkedAtOk;  // where the box is enabled
        std::optional<std::string> writtenPath;
        std::optional<std::string> writtenService;
    };
    const std::string ours = kProgramFolder;
    // The path comparison ignores letter case and a closing backslash:
    // \"c:\\\\apps\\\\TAVRIX\\\\\" counts as \"C:\\\\Apps\\\\Tavrix\", so the box comes up
    // checked. Turning it off then clears both values to \"\".
    const Case cases[] = {
        {"checked with nothing stored", true, std::nullopt, {.Checked = false, .Enabled = true}, true, ours, kDataFolder},
        {"left off", true, std::nullopt, {.Checked = false, .Enabled = true}, false, "", ""},
        {"this program, written otherwise, turned off", true, "c:\\apps\\TAVRIX\\",
         {.Checked = true, .Enabled = true}, false, "", ""},
        // Another installation keeps the scheduling: OK leaves its values alone.
        {"another installation", true, "D:\\Other", {.Checked = false, .Enabled = false, .HeldElsewhere = true},
         true, "D:\\Other", std::nullopt},
        // The system does not allow it: off and disabled, and OK clears both values.
        {"not on this system", false, ours, {.Checked = false, .Enabled = false}, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TMemorySettingsStore fresh;
        if (c.storedPath) fresh.Store(TSettingsHive::Machine, "SchedExePath", *c.storedPath);
        // Filled by position, so the order of the members of TOptionsPlace matters here: program
        // folder, data folder, then whether the system allows scheduling.
        const TOptionsPlace place{kProgramFolder, kDataFolder, c.allowed};
        TOptionsBoxes boxes = ReadOptionsBoxes(fresh, place);
        EXPECT_EQ(boxes.Scheduler, c.shown);
        // A disabled box cannot be changed by the user, so it goes to OK just as it was read, and
        // checkedAtOk has no effect in those rows.
        if (boxes.Scheduler.Enabled) boxes.Scheduler.Checked = c.checkedAtOk;
        // Saved is also the answer where OK leaves another installation's values alone: nothing
        // was refused, so there is no failure to report.
        EXPECT_TRUE(WriteOptions(fresh, boxes, place, notices).SchedulingSaved);
        EXPECT_EQ(StoredText(fresh, TSettingsHive::Machine, "SchedExePath"), c.writtenPath);
        EXPECT_EQ(StoredText(fresh, TSettingsHive::Machine, "SchedSvc"), c.writtenService);
        EXPECT_EQ(fresh.Stored(TSettingsHive::User, "SchedExePath"), std::nullopt) << "the user's hive keeps none";
    }
}

TEST_F(OptionsState, SchedulingOnExitIsOffOnWindowsNineXAndOnMajorVersionSix)
{
    // The first argument says whether the system is of the Windows 9x line, the second is the
    // major version. Version 6 is refused while 5 and 10 pass, so the rule is equality with six
    // and not an upper or lower limit.
    EXPECT_FALSE(SchedulingOnExitAllowed(true, 4));
    EXPECT_TRUE(SchedulingOnExitAllowed(false, 5));
    EXPECT_FALSE(SchedulingOnExitAllowed(false, 6));
    EXPECT_TRUE(SchedulingOnExitAllowed(false, 10));
}

TEST_F(OptionsState, AMachineHiveThatRefusesTheWriteIsReportedAndNeverShownAsSaved)
{
    TLockedMachineStore locked;
    std::vector<std::string> noted;
    TNotedNotices told(noted);
    TOptionsBoxes boxes = ReadOptionsBoxes(locked, kPlace);
    // The rest of the test has a meaning only with an enabled box, as a disabled one gives OK no
    // machine value to save.
    ASSERT_TRUE(boxes.Scheduler.Enabled);
    boxes.Scheduler.Checked = true;
    boxes.StartMin = true;
    const TOptionsOkOutcome outcome = WriteOptions(locked, boxes, kPlace, told);
    EXPECT_FALSE(outcome.SchedulingSaved);
    EXPECT_TRUE(outcome.MayClose) << "the user's own settings were saved";
    // The locked store notes no writes, so the list holds notices alone. The first two come from
    // the defaults of an empty store, close button off and large buttons on; the failure message
    // follows them.
    EXPECT_EQ(noted, std::vector<std::string>({"close button off", "large buttons on",
                                               std::string("message: ") + kSchedulingNotSavedText}));
    EXPECT_EQ(locked.ReadSetting("StartMin"), "1");
    EXPECT_FALSE(ReadOptionsBoxes(locked, kPlace).Scheduler.Checked) << "the next visit shows what is stored";

    // Clearing a value that the hive keeps is a failure too.
    locked.Store(TSettingsHive::Machine, "SchedExePath", std::string(kProgramFolder));
    locked.Store(TSettingsHive::Machine, "SchedSvc", std::string(kDataFolder));
    boxes.Scheduler = ReadOptionsBoxes(locked, kPlace).Scheduler;
    boxes.Scheduler.Checked = false;
    // Clearing would write empty texts, but the hive still holds the old ones. Success therefore
    // has to be judged by what is stored after the write, for clearing as well as for setting.
    EXPECT_FALSE(WriteOptions(locked, boxes, kPlace, told).SchedulingSaved);
}

TEST_F(OptionsState, OkWritesInItsOrderWithTheMainWindowAndTheNoticesBetween)
{
    // With \"1\" stored and the box checked below, the value turns over and the restart message
    // appears in the sequence. Without this line the message would be missing from the expected
    // list.
    store.Store(TSettingsHive::User, "DisAllowMultInst", std::string("1"));
    TOptionsBoxes boxes = ReadOptionsBoxes(store, kPlace);
    boxes.MultInst = true;
    boxes.CloseButton = true;
    boxes.PauseKey = "F9";
    Ok(boxes);
    // The main window hears of the close button and the large buttons only after both values are
    // stored, and the restart message comes directly ahead of its own write. PauseKeyID and
    // ActPauseID are not neighbours: WarnSpaces is written between them. Moving a step in
    // WriteOptions changes this list.
    EXPECT_EQ(events, std::vector<std::string>({
                          "StartMin", "AllowClose", "CloseButtonMinimizes", "LargeButtons",
                          "close button on", "large buttons on",
                          std::string("message: ") + kRestartInstancesText, "DisAllowMultInst",
                          "ExternalEditor", "UseExtEdit", "EscapeCancels", "PauseKeyID", "WarnSpaces",
                          "ActPauseID",
                          "SchedSvc", "SchedExePath",
                          "ByPassProps", "RunBalloon", "DisableScreenSaver",
                      }));
}

TEST_F(OptionsState, AfterTheDialogTheProgramTakesTheKeysCaptionBalloonAndScreenSaverGuard)
{
    // With nothing stored the pause key is given here as \"Pause\", although the boxes show it as
    // an empty text. The caption is the stop key followed by \" To Stop\".
    EXPECT_EQ(OptionsFollowUp(store), (TOptionsFollowUp{.StopKey = "Shift+Esc",
                                                         .PauseKey = "Pause",
                                                         .HostCaption = "Shift+Esc To Stop",
                                                         .RunBalloon = true,
                                                         .GuardScreenSaver = true}));

    // Two visits: the guard off, then on again, each taken over without a restart.
    TOptionsBoxes boxes = ReadOptionsBoxes(store, kPlace);
    boxes.StopKey = "Ctrl+F12";
    boxes.PauseKey = "F9";
    boxes.RunBalloon = false;
    boxes.ScreenSaver = false;
    Ok(boxes);
    EXPECT_EQ(OptionsFollowUp(store), (TOptionsFollowUp{.StopKey = "Ctrl+F12",
                                                         .PauseKey = "F9",
                                                         .HostCaption = "Ctrl+F12 To Stop",
                                                         .RunBalloon = false,
                                                         .GuardScreenSaver = false}));
    // The boxes are read again instead of reused, so the second visit begins with what the first
    // one stored, the guard being off.
    boxes = ReadOptionsBoxes(store, kPlace);
    EXPECT_FALSE(boxes.ScreenSaver);
    boxes.ScreenSaver = true;
    // Replaces the stored F9 by an empty text. The follow-up must then treat an empty value like
    // an absent one and fall back to \"Pause\".
    boxes.PauseKey = "";
    Ok(boxes);
    const TOptionsFollowUp again = OptionsFollowUp(store);
    EXPECT_TRUE(again.GuardScreenSaver);
    EXPECT_EQ(again.PauseKey, "Pause") << "the Pause key itself when none is stored";
}

} // namespace
