// Tests of the script events over a fake desktop: OnEvent's registrations, every event kind, the keys and modifier codes, what one poll shares, and whole runs with events.
#include "interpreter/script_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interpreter/run_entries.h"
#include "interpreter/runner.h"
#include "interpreter/script_text.h"
#include "tests/interpreter/fake_host.h"

namespace {

using Texts = std::vector<std::string>;

constexpr int32_t kShift = 0x10;
constexpr int32_t kControl = 0x11;
constexpr int32_t kAlt = 0x12;
constexpr int32_t kLeftWin = 0x5B;
constexpr int32_t kRightWin = 0x5C;
// The same key as "VK65" in a registration, since 0x41 is 65; the poll tests name it both ways.
constexpr int32_t kKeyA = 0x41;

// A desktop of a few windows (found by their exact titles), files, keys and dialogs; counts what a poll asks.
class FakeEventProbe final : public TEventProbe {
public:
    std::map<std::string, intptr_t> windows;  // title -> window
    std::set<intptr_t> ownWindows;
    std::set<std::string> files;
    intptr_t foreground = 0;
    // A character missing here has no key, which is how the "~" case reaches the path where no key
    // can be found.
    std::map<char, int32_t> layout{{'a', kKeyA}, {'A', kKeyA}, {'1', 0x31}};
    std::set<int32_t> keysDown;
    std::map<std::string, std::string> dialogActions;  // upper-cased name -> action text

    int32_t windowTakes = 0;
    // Stays at -1 until windows are first taken, so it cannot be mistaken for a real mode, the
    // lowest of which is 0.
    int32_t highestModeTaken = -1;
    std::vector<std::pair<std::string, int32_t>> windowSearches;
    Texts fileProbes;

    uint64_t changeCount = 0;

    // The windows as they were when taken.
    class Windows final : public TEventWindows {
    public:
        // The window map is copied, so later changes to the probe's windows do not reach a set
        // already taken. The tests on kept windows depend on this to tell an old answer from a
        // fresh one. Searches are still logged through the reference, so the probe must outlive
        // the set.
        explicit Windows(FakeEventProbe& probe) : probe_(probe), windows_(probe.windows) {}
        TEventWindowMatch Match(const std::string& title, int32_t mode) override
        {
            // The mode is logged but plays no part in the match: "Other*" in mode 1 does not find
            // the window "Other".
            probe_.windowSearches.emplace_back(title, mode);
            const auto window = windows_.find(title);
            if (window == windows_.end()) return {};
            return {true, window->second};
        }

    private:
        FakeEventProbe& probe_;
        std::map<std::string, intptr_t> windows_;
    };

    uint64_t WindowChangeCount() override { return changeCount; }
    std::unique_ptr<TEventWindows> TakeWindows(int32_t highestMode) override
    {
        ++windowTakes;
        highestModeTaken = highestMode;
        return std::make_unique<Windows>(*this);
    }
    bool FileOrMaskExists(const std::string& pathOrMask) override
    {
        fileProbes.push_back(pathOrMask);
        return files.contains(pathOrMask);
    }
    intptr_t ForegroundWindow() override { return foreground; }
    bool IsOwnProcessWindow(intptr_t window) override { return ownWindows.contains(window); }
    std::optional<int32_t> KeyOfCharacter(char character) override
    {
        const auto key = layout.find(character);
        if (key == layout.end()) return std::nullopt;
        return key->second;
    }
    bool KeyIsDown(int32_t virtualKey) override { return keysDown.contains(virtualKey); }
    std::optional<std::string> DialogAction(TRunContext&, const std::string& dialogName) override
    {
        // The name is upper-cased before the lookup, so "dlg" and "Dlg" both find "DLG". A key of
        // dialogActions written in lower case would never be found.
        const auto action = dialogActions.find(UpperCase(dialogName));
        if (action == dialogActions.end()) return std::nullopt;
        return action->second;
    }
};

class EventHost final : public FakeHost {
public:
    FakeEventProbe probe;
    // Overriding this is what gives a poll a desktop to ask. A plain FakeHost stands for a host
    // without one.
    TEventProbe* EventProbe() override { return &probe; }
};

// One run's context on the event host, for registering and polling directly.
struct EventRun {
    // Members are built in the order declared, and ctx is built from host and args, so both must
    // stay above it.
    EventHost host;
    TRunArguments args;
    TRunContext ctx{host, args};

    EventRun() { SetRunStartSwitches(ctx.Vars); }
    void Register(const std::string& argument) { OnEvent(ctx, argument, 0); }
    std::string Poll()
    {
        const std::optional<std::string> subroutine = PollEvents(ctx);
        // A poll with no event becomes a text of its own, which keeps it distinct from a
        // registration whose subroutine part is empty.
        return subroutine ? *subroutine : "(none)";
    }
};

// ---- Registrations ----

TEST(OnEvent, ResolvesFourPartsTheSubroutineBeingEverythingAfterTheThirdComma)
{
    struct Case {
        std::string Argument;
        Texts Parts;  // type, first, second, subroutine
        TEventKind Kind;
        int32_t Mode;
    };
    // Only the first three commas split, so "KEY_DOWN,a,1,Sub,x,y" keeps "Sub,x,y" whole, and
    // parts left out become empty texts. Variables are replaced at registration, not at each poll.
    // The type keeps its spelling while the kind ignores letter case, and a type with no kind is
    // still registered, as Unknown. The mode is read from the second part whatever the kind, so
    // the 1 of KEY_DOWN appears there too, and an empty part gives 0.
    const Case cases[] = {
        {"FILE_EXISTS,%F%,,Seen", {"FILE_EXISTS", "C:\\flag.txt", "", "Seen"}, TEventKind::FileExists, 0},
        {"window_open,%T%,%M%,%S%", {"window_open", "Notepad*", "2", "OnOpen"}, TEventKind::WindowOpen, 2},
        {"KEY_DOWN,a,1,Sub,x,y", {"KEY_DOWN", "a", "1", "Sub,x,y"}, TEventKind::KeyDown, 1},
        {"WINDOW_NOTOPEN,Title", {"WINDOW_NOTOPEN", "Title", "", ""}, TEventKind::WindowNotOpen, 0},
        {"", {"", "", "", ""}, TEventKind::Unknown, 0},
        {"WINDOW_CLOSED,Title,0,Sub", {"WINDOW_CLOSED", "Title", "0", "Sub"}, TEventKind::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Argument);
        EventRun run;
        SetVariable("F", "C:\\flag.txt", run.ctx.Vars);
        SetVariable("T", "Notepad*", run.ctx.Vars);
        SetVariable("M", "2", run.ctx.Vars);
        SetVariable("S", "OnOpen", run.ctx.Vars);
        run.Register(c.Argument);
        ASSERT_EQ(run.ctx.Events.Registrations.size(), 1u);
        const TEventRegistration& event = run.ctx.Events.Registrations[0];
        EXPECT_EQ((Texts{event.Type, event.First, event.Second, event.Subroutine}), c.Parts);
        EXPECT_EQ(event.Kind, c.Kind);
        EXPECT_EQ(event.SearchMode, c.Mode);
    }
}

// Only letter case is forgiven: a leading space or a missing underscore makes the type Unknown,
// because the text is not trimmed or otherwise adjusted first.
TEST(EventKindOf, EveryTypeInAnyLetterCase)
{
    const std::pair<const char*, TEventKind> cases[] = {
        {"DIALOG_CHANGE", TEventKind::DialogChange},     {"dialog_event", TEventKind::DialogEvent},
        {"Window_Open", TEventKind::WindowOpen},         {"WINDOW_NOTOPEN", TEventKind::WindowNotOpen},
        {"FILE_EXISTS", TEventKind::FileExists},         {"file_notexists", TEventKind::FileNotExists},
        {"WINDOW_NEWACTIVE", TEventKind::WindowNewActive}, {"key_down", TEventKind::KeyDown},
        {" KEY_DOWN", TEventKind::Unknown},              {"KEYDOWN", TEventKind::Unknown},
    };
    for (const auto& [type, kind] : cases) EXPECT_EQ(EventKindOf(type), kind) << type;
}

// ---- Keys and modifiers ----

TEST(ParseEventKey, OneCharacterOrVkAndDigits)
{
    struct Case {
        std::string Text;
        bool Names;
        std::optional<char> Character;
        int32_t VirtualKey;
    };
    // A single character is taken as it is, even a comma. Otherwise the text must be VK, in any
    // letter case, followed by at least one character and nothing but decimal digits. Leading
    // zeros are fine, so "Vk007" is 7, while a sign, a space or a "$" makes the whole text name no
    // key.
    const Case cases[] = {
        {"a", true, 'a', 0},     {",", true, ',', 0},       {"VK65", true, std::nullopt, 65},
        {"vk13", true, std::nullopt, 13}, {"Vk007", true, std::nullopt, 7},
        {"VK", false, {}, 0},    {"VK$41", false, {}, 0},   {"VK 65", false, {}, 0},
        {"VK-1", false, {}, 0},  {"ab", false, {}, 0},      {"", false, {}, 0},
        {"Enter", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<TEventKey> key = ParseEventKey(c.Text);
        ASSERT_EQ(key.has_value(), c.Names);
        if (!key) continue;
        EXPECT_EQ(key->Character, c.Character);
        // A character carries no usable code yet, since its key depends on the keyboard layout and
        // is looked up through the probe. The code is therefore checked only for the VK form.
        if (!c.Character) {
            EXPECT_EQ(key->VirtualKey, c.VirtualKey);
        }
    }
}

// Code 0 asks for modifiers to be up and ignores ordinary keys such as A. Codes 1 to 8 ask only
// that their own keys are down: 4 is Shift with Alt, 5 Control with Alt, 6 Shift with Control, 7
// all three, and 8 either Windows key. The code is compared as text, so "01" and " 1" match
// nothing, and an unknown code fails even when no key is down.
TEST(ModifierConditionHolds, EachCodeAgainstTheKeysDown)
{
    struct Case {
        std::string Code;
        std::set<int32_t> Down;
        bool Holds;
    };
    const Case cases[] = {
        {"0", {}, true},
        {"0", {kShift}, false},
        {"0", {kLeftWin}, false},
        {"0", {kRightWin}, false},
        {"0", {kKeyA}, true},
        {"1", {kShift}, true},
        {"1", {kShift, kControl, kAlt}, true},  // the others need not be up
        {"1", {kControl}, false},
        {"2", {kControl}, true},
        {"3", {kAlt}, true},
        {"3", {kShift}, false},
        {"4", {kShift, kAlt}, true},
        {"4", {kShift}, false},
        {"5", {kControl, kAlt}, true},
        {"5", {kAlt}, false},
        {"6", {kShift, kControl}, true},
        {"6", {kControl, kAlt}, false},
        {"7", {kShift, kControl, kAlt}, true},
        {"7", {kShift, kControl}, false},
        {"8", {kLeftWin}, true},
        {"8", {kRightWin}, true},
        {"8", {kShift}, false},
        {"9", {kShift, kControl, kAlt, kLeftWin}, false},
        {"", {}, false},
        {"01", {}, false},
        {" 1", {kShift}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code \"" + c.Code + "\" with " + std::to_string(c.Down.size()) + " keys down");
        FakeEventProbe probe;
        probe.keysDown = c.Down;
        EXPECT_EQ(ModifierConditionHolds(c.Code, probe), c.Holds);
    }
}

// ---- One poll ----

struct PollCase {
    std::string Name;
    Texts Registrations;
    std::string Fired;
};

// Windows 10 (another program's), 20 (the program's own); the file C:\here.txt; A and Shift down;
// the dialog "Dlg" with the action text "3".
void PrepareDesktop(FakeEventProbe& probe)
{
    probe.windows = {{"Other", 10}, {"Own", 20}};
    // This window is in both collections on purpose: a search finds it, and only the ownership
    // check can then tell it from another program's window.
    probe.ownWindows = {20};
    probe.files = {"C:\\here.txt"};
    probe.keysDown = {kKeyA, kShift};
    probe.dialogActions = {{"DLG", "3"}};
}

// Ownership counts on one side only: the program's own window does not fire WINDOW_OPEN, yet it
// does count as open for WINDOW_NOTOPEN. The code 321 is 256 + 65, so cutting it to a byte would
// turn it into A, which is down, and the event would wrongly fire. When several registrations
// hold, the last one registered gives the subroutine.
TEST(PollEvents, EachKindFiresWhenItsConditionHolds)
{
    const PollCase cases[] = {
        {"a file that exists", {"FILE_EXISTS,C:\\here.txt,,Sub"}, "Sub"},
        {"a file that does not", {"FILE_EXISTS,C:\\gone.txt,,Sub"}, "(none)"},
        {"no file", {"FILE_NOTEXISTS,C:\\gone.txt,,Sub"}, "Sub"},
        {"no file, but there is", {"FILE_NOTEXISTS,C:\\here.txt,,Sub"}, "(none)"},
        {"another program's window", {"WINDOW_OPEN,Other,0,Sub"}, "Sub"},
        {"a window of the program itself", {"WINDOW_OPEN,Own,0,Sub"}, "(none)"},
        {"no such window open", {"WINDOW_OPEN,Missing,0,Sub"}, "(none)"},
        {"no such window", {"WINDOW_NOTOPEN,Missing,0,Sub"}, "Sub"},
        {"the program's own window is open too", {"WINDOW_NOTOPEN,Own,0,Sub"}, "(none)"},
        {"Shift and A", {"KEY_DOWN,a,1,Sub"}, "Sub"},
        {"A with no modifier, but Shift is down", {"KEY_DOWN,a,0,Sub"}, "(none)"},
        {"A by its code", {"KEY_DOWN,VK65,1,Sub"}, "Sub"},
        {"a key that is up", {"KEY_DOWN,1,1,Sub"}, "(none)"},
        {"a character no key types", {"KEY_DOWN,~,1,Sub"}, "(none)"},
        {"a text that names no key", {"KEY_DOWN,VKA,1,Sub"}, "(none)"},
        {"a code no key has", {"KEY_DOWN,VK321,1,Sub"}, "(none)"},
        {"the dialog's action", {"DIALOG_EVENT,dlg,3,Sub"}, "Sub"},
        {"another action", {"DIALOG_EVENT,Dlg,4,Sub"}, "(none)"},
        {"a dialog the run has not", {"DIALOG_EVENT,Other,3,Sub"}, "(none)"},
        {"a type no poll knows", {"WINDOW_CLOSED,Missing,0,Sub"}, "(none)"},
        {"the later of two that fire", {"FILE_EXISTS,C:\\here.txt,,First", "KEY_DOWN,a,1,Second"}, "Second"},
        {"the earlier of two, the later not firing", {"FILE_EXISTS,C:\\here.txt,,First", "KEY_DOWN,1,1,Second"}, "First"},
    };
    for (const PollCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EventRun run;
        PrepareDesktop(run.host.probe);
        for (const std::string& registration : c.Registrations) run.Register(registration);
        EXPECT_EQ(run.Poll(), c.Fired);
    }
}

// A poll takes at most one matching record per registration, the oldest first, and compares dialog
// and control without regard to letter case. Records for other dialogs stay in the list.
TEST(PollEvents, EachControlRecordIsDeliveredOnceEvenWhenALaterEventWins)
{
    EventRun run;
    PrepareDesktop(run.host.probe);
    run.host.state.DialogEvents = {"Other:Button", "dlg:OK", "DLG:ok"};
    run.Register("DIALOG_CHANGE,Dlg,Ok,OnChange");
    run.Register("FILE_EXISTS,%FILE%,,OnFile");
    SetVariable("FILE", "C:\\here.txt", run.ctx.Vars);

    // Registered before FILE was set: its file text is "%FILE%", which is no file.
    EXPECT_EQ(run.Poll(), "OnChange");
    EXPECT_EQ(run.host.state.DialogEvents, (Texts{"Other:Button", "DLG:ok"}));
    run.Register("FILE_EXISTS,%FILE%,,OnFile");
    EXPECT_EQ(run.Poll(), "OnFile");
    // The second poll removed "DLG:ok" although the file event, registered later, gave the
    // subroutine. That change is therefore never reported, and the third poll finds no record left
    // for the dialog.
    EXPECT_EQ(run.host.state.DialogEvents, Texts{"Other:Button"});
    EXPECT_EQ(run.Poll(), "OnFile");
    EXPECT_EQ(run.host.state.DialogEvents, Texts{"Other:Button"});
}

TEST(PollEvents, TheNewActiveWindowIsComparedWithTheLastOneSeenByAnyTest)
{
    EventRun run;
    // The remembered window starts from this one, so a window that was already in front when the
    // run began does not count as new.
    run.ctx.StartForegroundWindow = 10;
    run.host.probe.ownWindows = {30};
    run.Register("WINDOW_NEWACTIVE,,,OnActive");
    struct Step {
        intptr_t Foreground;
        std::string Fired;
    };
    const Step steps[] = {
        {10, "(none)"},      // the foreground window of the run's start
        {20, "OnActive"},
        {20, "(none)"},
        {30, "(none)"},      // the program's own window: remembered, not reported
        {20, "OnActive"},    // so that switching back reports the other window again
        {0, "OnActive"},     // no foreground window belongs to no process
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Foreground);
        run.host.probe.foreground = step.Foreground;
        EXPECT_EQ(run.Poll(), step.Fired);
    }
    // Two registrations share the one remembered window: the second sees no change.
    run.Register("WINDOW_NEWACTIVE,,,Second");
    run.host.probe.foreground = 40;
    // The first registration sees 40 in place of the remembered 0, fires and stores 40. The second
    // then compares 40 with 40 and stays quiet, so here the earlier registration wins, against the
    // usual rule that the later one does.
    EXPECT_EQ(run.Poll(), "OnActive");
}

// The windows are taken once, in the highest mode the window events ask for: modes 0, 2 and 1 give
// 2. C:\here.txt is named by both D and F but probed once, so the seven registrations cost one
// window set and two file probes. Those answers to file questions last for that poll only, which
// is why the second poll brings the probes to four.
TEST(PollEvents, OnePollTakesTheWindowsOnceAndProbesEachFileTextOnce)
{
    EventRun run;
    PrepareDesktop(run.host.probe);
    for (const char* registration :
         {"WINDOW_OPEN,Other,0,A", "WINDOW_NOTOPEN,Missing,2,B", "WINDOW_OPEN,Other*,1,C", "FILE_EXISTS,C:\\here.txt,,D",
          "FILE_NOTEXISTS,C:\\gone.txt,,E", "FILE_NOTEXISTS,C:\\here.txt,,F", "KEY_DOWN,a,1,G"})
        run.Register(registration);
    FakeEventProbe& probe = run.host.probe;

    EXPECT_EQ(run.Poll(), "G");
    EXPECT_EQ(probe.windowTakes, 1);
    EXPECT_EQ(probe.highestModeTaken, 2);
    EXPECT_EQ(probe.windowSearches, (std::vector<std::pair<std::string, int32_t>>{{"Other", 0}, {"Missing", 2}, {"Other*", 1}}));
    EXPECT_EQ(probe.fileProbes, (Texts{"C:\\here.txt", "C:\\gone.txt"}));
    EXPECT_EQ(run.host.processMessagesCalls, 1);

    // The next poll looks again: windows and files change between lines.
    EXPECT_EQ(run.Poll(), "G");
    EXPECT_EQ(probe.windowTakes, 2);
    EXPECT_EQ(probe.fileProbes.size(), 4u);
    EXPECT_EQ(run.host.processMessagesCalls, 2);
}

// A window that closes without a word from the system after the first poll read the windows: what
// lets the second poll see it gone, or not.
TEST(PollEvents, KeptWindowsAnswerOnlyWhileNothingSaysTheDesktopMayHaveChanged)
{
    // Only "Message>look" counts as a line that may have looked at the desktop. The others, among
    // them a comment, an Else and an empty line, leave the kept windows usable.
    const Texts lines = {"Let>A=1", "Message>look", "Label>top", "If>A=1,top", "Goto>top", "// note", "Gosub>s",
                         "SRT>s", "END>s", "Else", ""};
    using Step = std::function<void(EventRun&)>;
    struct Case {
        std::string Name;
        size_t Line;  // the line run between the polls
        Step Before;  // before the first poll
        Step Between;
        bool ReadAgain;
    };
    const Step nothing = [](EventRun&) {};
    // Each case that reads again has its own reason. A registration in mode 2 needs more than a
    // set taken for mode 0 can answer, and an event that fired hands control to a subroutine whose
    // lines may change the desktop. One millisecond is not enough to make the kept set too old,
    // but 1000 are.
    std::vector<Case> cases = {
        {"a change reported", 0, nothing, [](EventRun& run) { ++run.host.probe.changeCount; }, true},
        {"a millisecond later", 0, nothing, [](EventRun& run) { ++run.host.tick; }, false},
        {"long after", 0, nothing, [](EventRun& run) { run.host.tick += 1000; }, true},
        {"a line that may have looked at the desktop", 1, nothing, nothing, true},
        {"a registration in a higher mode", 0, nothing, [](EventRun& run) { run.Register("WINDOW_OPEN,None,2,Open"); },
         true},
        {"an event that fired", 0, [](EventRun& run) { run.Register("FILE_EXISTS,C:\\here.txt,,File"); }, nothing, true},
    };
    for (size_t quiet = 0; quiet < lines.size(); ++quiet)
        if (quiet != 1) cases.push_back({"nothing reported after \"" + lines[quiet] + "\"", quiet, nothing, nothing, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EventRun run;
        FakeEventProbe& probe = run.host.probe;
        run.ctx.Lines = Texts(lines);
        probe.windows = {{"Gone", 10}};
        probe.files = {"C:\\here.txt"};
        run.Register("WINDOW_NOTOPEN,Gone,0,Closed");
        c.Before(run);
        // LineIndex counts from 1, so this points at the line the first poll comes before, the one
        // that is then taken to run between the polls.
        run.ctx.LineIndex = c.Line + 1;
        run.Poll();
        // The window goes without changeCount moving. A poll using the kept set still finds "Gone"
        // and fires nothing, while one that reads again finds it missing and gives "Closed".
        probe.windows.clear();
        // Without this, the file event of the last hand-written case would fire again in the
        // second poll and, being registered later, hide "Closed".
        probe.files.clear();
        c.Between(run);
        // The second poll stands at the same line in every case, so a difference between the cases
        // must come from the line recorded by the first poll.
        run.ctx.LineIndex = 1;
        EXPECT_EQ(run.Poll(), c.ReadAgain ? "Closed" : "(none)");
        EXPECT_EQ(probe.windowTakes, c.ReadAgain ? 2 : 1);
    }
}

// The first poll takes the windows and lets messages run, and the next two in the same millisecond
// do neither. After one tick the windows are still kept but messages run again, giving 2. With a
// file event each poll has to ask the desktop, so two more polls give 4 even though the clock
// stands still.
TEST(PollEvents, APollAnsweredFromKeptWindowsLetsMessagesRunAtMostOnceAMillisecond)
{
    EventRun run;
    run.ctx.Lines = {"Let>A=1"};
    run.ctx.LineIndex = 1;
    run.Register("WINDOW_OPEN,None,0,Open");
    for (int poll = 0; poll < 3; ++poll) run.Poll();
    EXPECT_EQ(run.host.probe.windowTakes, 1);
    EXPECT_EQ(run.host.processMessagesCalls, 1);
    ++run.host.tick;
    run.Poll();
    EXPECT_EQ(run.host.processMessagesCalls, 2);
    // Any question to the desktop lets them run, as it always did.
    run.Register("FILE_EXISTS,C:\\none.txt,,File");
    run.Poll();
    run.Poll();
    EXPECT_EQ(run.host.probe.windowTakes, 1);
    EXPECT_EQ(run.host.processMessagesCalls, 4);
}

// With nothing registered a poll does not even let messages run. The check for a new active window
// asks only for the foreground window, so it needs no set of windows.
TEST(PollEvents, WithoutWindowEventsNoWindowsAreTakenAndWithoutEventsNothingRuns)
{
    EventRun run;
    PrepareDesktop(run.host.probe);
    EXPECT_EQ(run.Poll(), "(none)");
    EXPECT_EQ(run.host.processMessagesCalls, 0);
    run.Register("FILE_EXISTS,C:\\here.txt,,A");
    run.Register("WINDOW_NEWACTIVE,,,B");
    run.Poll();
    EXPECT_EQ(run.host.probe.windowTakes, 0);
    EXPECT_EQ(run.host.processMessagesCalls, 1);
}

// Without a probe, even the events that wait for something to be absent stay quiet: a missing
// desktop is not taken as a missing file or window. Control records come from the host's state and
// need no probe, and the second poll is empty because the first removed the only one.
TEST(PollEvents, AHostWithoutADesktopDeliversOnlyControlRecords)
{
    FakeHost host;
    TRunArguments args;
    TRunContext ctx(host, args);
    host.state.DialogEvents = {"Dlg:OK"};
    OnEvent(ctx, "FILE_NOTEXISTS,C:\\gone.txt,,OnFile", 0);
    OnEvent(ctx, "WINDOW_NOTOPEN,Missing,0,OnWindow", 0);
    OnEvent(ctx, "DIALOG_CHANGE,Dlg,OK,OnChange", 0);
    EXPECT_EQ(PollEvents(ctx), "OnChange");
    EXPECT_EQ(PollEvents(ctx), std::nullopt);
}

// ---- Whole runs ----

class EventRunsTest : public testing::Test {
protected:
    EventRunsTest()
    {
        BindCoreCommands(host_.dispatcher);
        BindProbe(host_.dispatcher);
        arguments_.Name = "events";
        arguments_.LogLevel = "0";
        host_.probe.files = {"C:\\flag.txt"};
    }

    std::string Run(const std::string& script)
    {
        arguments_.ScriptFile = folder_.Write("events.scp", script);
        // Returns the macro's result, which is the unresolved text "%MACRO_RESULT%" when the
        // script has not set that variable.
        return RunMacro(host_, arguments_, kDebugOff);
    }

    EventHost host_;
    ScratchFolder folder_;
    TRunArguments arguments_;
};

// In the first case the poll before the Let>MACRO_RESULT line has already raised N to 3, so 3 is
// the result. The main script then reaches the SRT line, and the poll before it adds "sub 4". In
// the Goto case "a" is missing because the jump skips the interrupted line, and no later poll
// fires since the subroutine never reached its END. In the last case "first" runs once, before the
// line that registers Second.
TEST_F(EventRunsTest, TheSubroutineRunsBeforeEachLineAndTheInterruptedLineAfterIt)
{
    struct Case {
        std::string Name;
        std::string Script;
        Texts Trace;     // the Message> lines, in the order they ran
        std::string Result;
    };
    const std::string sub = "SRT>Seen\nLet>N=N+1\nMessage>sub %N%\nEND>Seen\n";
    const Case cases[] = {
        {"a file that exists: before every line of the main script, never inside the subroutine",
         "Let>N=0\nOnEvent>FILE_EXISTS,C:\\flag.txt,,Seen\nMessage>a\nMessage>b\nLet>MACRO_RESULT=%N%\n" + sub,
         {"sub 1", "a", "sub 2", "b", "sub 3", "sub 4"}, "3"},
        {"the subroutine takes its condition away",
         "OnEvent>FILE_EXISTS,C:\\flag.txt,,Gone\nMessage>a\nMessage>b\nExit\nSRT>Gone\nMessage>clear\nEND>Gone",
         {"clear", "a", "b"}, "%MACRO_RESULT%"},
        {"a Goto out of the subroutine leaves polling off",
         "OnEvent>FILE_EXISTS,C:\\flag.txt,,Seen\nMessage>a\nLabel>back\nMessage>b\nExit\n"
         "SRT>Seen\nMessage>sub\nGoto>back\nEND>Seen",
         {"sub", "b"}, "%MACRO_RESULT%"},
        {"two that fire in one poll: only the later",
         "OnEvent>FILE_EXISTS,C:\\flag.txt,,First\nOnEvent>FILE_NOTEXISTS,C:\\none.txt,,Second\nMessage>a\nExit\n"
         "SRT>First\nMessage>first\nEND>First\nSRT>Second\nMessage>second\nEND>Second",
         {"first", "second", "a", "second"}, "%MACRO_RESULT%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host_.probes.clear();
        // The host is shared by the cases, and the one that clears the files would otherwise leave
        // the next without its event.
        host_.probe.files = {"C:\\flag.txt"};
        // "clear" takes the file away, as DeleteFile would.
        host_.onProbe = [this](TRunContext& ctx, const std::string& argument) {
            if (ctx.Resolve(argument) == "clear") host_.probe.files.clear();
        };
        EXPECT_EQ(Run(c.Script), c.Result);
        EXPECT_EQ(host_.probes, c.Trace);
        EXPECT_TRUE(host_.boxes.empty());
    }
}

TEST_F(EventRunsTest, AnEventWhoseSubroutineIsMissingEndsTheRunAsGosubDoes)
{
    struct Case {
        std::string Name;
        std::string Settings;
        Texts Boxes;
    };
    const Case cases[] = {
        {"the box", "", {"Line: 3 Error - Subroutine/Label Nowhere Not Found!"}},
        {"IGNOREERRORS", "Let>IGNOREERRORS=1\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host_.probes.clear();
        host_.boxes.clear();
        Run(c.Settings + "Message>before\nOnEvent>FILE_EXISTS,C:\\flag.txt,,Nowhere\nMessage>after");
        EXPECT_EQ(host_.probes, Texts{"before"});
        Texts boxes;
        for (const RecordedBox& box : host_.boxes) boxes.push_back(box.Text);
        EXPECT_EQ(boxes, c.Boxes);
    }
}

} // namespace
