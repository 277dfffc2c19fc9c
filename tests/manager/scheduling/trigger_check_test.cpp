// Tests of the trigger tests: each kind's edges over a fake system, the shared look of one tick, and the back-off of slow or failing paths.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/script_text.h"
#include "manager/scheduling/trigger_check.h"

namespace {

// Windows by title and whether they are visible, matched exactly or by a trailing "*" (letter case aside).
struct TFakeWindow {
    std::string Title;
    bool Visible = false;
};

class TFakeWindowLook final : public TWindowLook {
public:
    explicit TFakeWindowLook(std::vector<TFakeWindow> windows) : windows_(std::move(windows)) {}

    bool HasWindow(std::string_view title, bool visibleOnly) override
    {
        const bool substring = title.ends_with('*');
        const std::string wanted = UpperCase(substring ? title.substr(0, title.size() - 1) : title);
        for (const TFakeWindow& window : windows_) {
            if (visibleOnly && !window.Visible) continue;
            const std::string seen = UpperCase(window.Title);
            if (seen == wanted || (substring && seen.find(wanted) != std::string::npos)) return true;
        }
        return false;
    }

private:
    std::vector<TFakeWindow> windows_;
};

// A system the test sets up: windows, path kinds, folder counts, paths that fail or answer slowly,
// and a clock that moves only when asked to (or while a slow path answers).
class TFakeProbe : public TTriggerProbe {
public:
    std::vector<TFakeWindow> WindowList;
    std::map<std::string, TPathKind> Kinds;  // absent: missing
    std::map<std::string, int32_t> Counts;   // folders given with their trailing backslash
    std::set<std::string> Failing;
    std::map<std::string, int64_t> AnswerTime;  // milliseconds the clock moves while the path answers
    int64_t Now = 1'000;
    int32_t WindowCalls = 0;
    std::map<std::string, int32_t> Asked;

    std::unique_ptr<TWindowLook> LookAtWindows() override
    {
        ++WindowCalls;
        return std::make_unique<TFakeWindowLook>(WindowList);
    }
    std::optional<TPathKind> PathKind(const std::string& path) override
    {
        if (!Answer(path)) return std::nullopt;
        const auto found = Kinds.find(path);
        return found == Kinds.end() ? TPathKind::Missing : found->second;
    }
    TFolderCount CountFiles(const std::string& folder) override
    {
        if (!Answer(folder)) return {};
        const auto found = Counts.find(folder);
        return {true, found == Counts.end() ? 0 : found->second};
    }
    int64_t SteadyMilliseconds() override { return Now; }

private:
    bool Answer(const std::string& path)
    {
        ++Asked[path];
        if (const auto slow = AnswerTime.find(path); slow != AnswerTime.end()) Now += slow->second;
        return !Failing.contains(path);
    }
};

struct TTestBench {
    TFakeProbe probe;
    TTriggerWatch watch{probe};
};

// One look at the system and what the test expects of it.
struct TStep {
    bool holds;  // the watched window, file or folder is there (for counts: unused)
    int32_t files;
    bool fires;
    const char* state;  // the state stored after the look
    bool unreadable = false;  // the folder gives no answer
};

struct TEdgeCase {
    const char* name;
    std::string trigger;
    const char* startState;
    std::vector<TStep> steps;
};

// Sets the fake system so that the trigger's subject is there or not.
void Arrange(TFakeProbe& probe, const TTrigger& trigger, const TStep& step)
{
    probe.WindowList.clear();
    probe.Kinds.clear();
    probe.Counts["C:\\in\\"] = step.files;
    probe.Failing.clear();
    if (step.unreadable) probe.Failing.insert("C:\\in\\");
    if (!step.holds) return;
    switch (trigger.Kind) {
    case TTriggerKind::WindowOpened:
    case TTriggerKind::WindowClosed: probe.WindowList = {{"Untitled - Notepad", false}}; break;
    case TTriggerKind::VisibleWindowOpened:
    case TTriggerKind::VisibleWindowClosed: probe.WindowList = {{"Untitled - Notepad", true}}; break;
    case TTriggerKind::FileExists:
    case TTriggerKind::FileMissing: probe.Kinds["C:\\in\\a.txt"] = TPathKind::File; break;
    case TTriggerKind::FolderExists:
    case TTriggerKind::FolderMissing: probe.Kinds["C:\\in"] = TPathKind::Folder; break;
    default: break;
    }
}

const TEdgeCase kEdgeCases[] = {
    {"opened: present at start fires at once", "Untitled - Notepad", "H",
     {{true, 0, true, "V"}, {true, 0, false, "V"}, {false, 0, false, "H"}, {true, 0, true, "V"}}},
    {"opened: absent, then appears", "untitled - notepad", "H",
     {{false, 0, false, "H"}, {true, 0, true, "V"}, {true, 0, false, "V"}}},
    {"visible opened", "\xA4\xA4\xA4Untitled*", "H", {{false, 0, false, "H"}, {true, 0, true, "V"}}},
    {"closed: absent at start never fires", "01\xA4Untitled - Notepad", "H",
     {{false, 0, false, "H"}, {false, 0, false, "H"}, {true, 0, false, "V"}, {true, 0, false, "V"},
      {false, 0, true, "H"}, {false, 0, false, "H"}}},
    {"visible closed", "00\xA4UNTITLED*", "H", {{true, 0, false, "V"}, {false, 0, true, "H"}}},
    {"file exists", "10\xA4" "C\x87\\in\\a.txt", "H",
     {{false, 0, false, "H"}, {true, 0, true, "V"}, {true, 0, false, "V"}, {false, 0, false, "H"}}},
    {"file missing", "11\xA4" "C:\\in\\a.txt", "H",
     {{false, 0, false, "H"}, {true, 0, false, "V"}, {false, 0, true, "H"}, {false, 0, false, "H"}}},
    {"folder exists", "20\xA4" "C\x87\\in", "H", {{true, 0, true, "V"}, {true, 0, false, "V"}}},
    {"folder missing", "21\xA4" "C:\\in", "V", {{false, 0, true, "H"}, {true, 0, false, "V"}}},
    // The first count is stored; losing files neither fires nor lowers it.
    {"new file", "22\xA4" "C\x87\\in", "H",
     {{false, 5, false, "5"}, {false, 6, true, "6"}, {false, 6, false, "6"}, {false, 4, false, "6"},
      {false, 6, false, "6"}, {false, 7, true, "7"}}},
    {"file deleted", "23\xA4" "C\x87\\in", "V",
     {{false, 15, false, "15"}, {false, 16, false, "15"}, {false, 14, true, "14"}, {false, 14, false, "14"}}},
    {"a state that is no count starts counting", "22\xA4" "C:\\in", "x", {{false, 3, false, "3"}}},
    // A folder that gives no answer has no count: the stored one stands until it answers again.
    {"file deleted: a folder not answering keeps its count", "23\xA4" "C:\\in", "H",
     {{false, 5, false, "5"}, {false, 5, false, "5", true}, {false, 5, false, "5", true}, {false, 4, true, "4"}}},
    {"new file: a folder never read is not counted", "22\xA4" "C:\\in", "H",
     {{false, 3, false, "H", true}, {false, 3, false, "3"}, {false, 4, true, "4"}}},
};

TEST(CheckTrigger, FiresOnceOnEachEdgeAndStoresTheState)
{
    for (const TEdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        TTestBench bench;
        const TTrigger trigger = ReadTrigger(c.trigger);
        std::string state = c.startState;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("look " + std::to_string(i + 1));
            const TStep& step = c.steps[i];
            Arrange(bench.probe, trigger, step);
            TTriggerTick tick = bench.watch.BeginTick();
            const TTriggerCheckResult outcome = CheckTrigger(c.trigger, state, tick);
            EXPECT_EQ(outcome.Fired, step.fires);
            EXPECT_EQ(outcome.State, step.state);
            EXPECT_EQ(outcome.StateChanged, outcome.State != state);
            state = outcome.State;
            // Past any pause of the back-off: every look asks the system.
            bench.probe.Now += kLongestPauseMilliseconds;
        }
    }
}

TEST(CheckTrigger, NoTriggerNeverLooks)
{
    TTestBench bench;
    TTriggerTick tick = bench.watch.BeginTick();
    EXPECT_EQ(CheckTrigger("", "V", tick), (TTriggerCheckResult{false, "V", false}));
    EXPECT_EQ(bench.probe.WindowCalls, 0);
}

TEST(TriggerTick, RecordsOfOneTickShareTheSnapshotAndEachPathsAnswer)
{
    TTestBench bench;
    bench.probe.Counts["C:\\in\\"] = 2;
    TTriggerTick tick = bench.watch.BeginTick();
    const char* triggers[] = {"Notepad", "01\xA4" "Calc*", "22\xA4" "C:\\in", "23\xA4" "c:\\IN\\", "10\xA4" "C:\\a",
                              "11\xA4" "c:\\A"};
    for (int round = 0; round < 3; ++round)
        for (const char* trigger : triggers) CheckTrigger(trigger, "H", tick);
    EXPECT_EQ(bench.probe.WindowCalls, 1);
    EXPECT_EQ(bench.probe.Asked["C:\\in\\"], 1);
    EXPECT_EQ(bench.probe.Asked["C:\\a"], 1);
    EXPECT_EQ(bench.probe.Asked.size(), 2u);

    TTriggerTick next = bench.watch.BeginTick();
    CheckTrigger("Notepad", "H", next);
    EXPECT_EQ(bench.probe.WindowCalls, 2);
}

// A folder on a share that stopped answering: asked again only after pauses that double, up to the
// longest; meanwhile it has no count, and once it answers well it is asked every tick.
TEST(TriggerTick, BacksOffAPathThatFails)
{
    TTestBench bench;
    TFakeProbe& probe = bench.probe;
    const std::string folder = "\\\\server\\share\\";
    probe.Counts[folder] = 4;
    probe.Failing.insert(folder);

    std::vector<int64_t> askedAt;
    for (int second = 0; second < 400; ++second) {
        const int32_t before = probe.Asked[folder];
        TTriggerTick tick = bench.watch.BeginTick();
        EXPECT_EQ(tick.FileCount("\\\\server\\share"), std::nullopt);
        if (probe.Asked[folder] != before) askedAt.push_back(probe.Now);
        probe.Now += 1'000;
    }
    const std::vector<int64_t> expected = {1'000, 3'000, 7'000, 15'000, 31'000, 63'000, 127'000, 247'000, 367'000};
    EXPECT_EQ(askedAt, expected);
    EXPECT_EQ(bench.watch.BackOff().PauseOf(folder), kLongestPauseMilliseconds);

    probe.Failing.clear();
    probe.Now = 367'000 + kLongestPauseMilliseconds;
    for (int second = 0; second < 3; ++second) {
        TTriggerTick tick = bench.watch.BeginTick();
        EXPECT_EQ(tick.FileCount(folder), 4);
        probe.Now += 1'000;
    }
    EXPECT_EQ(bench.watch.BackOff().PauseOf(folder), 0);
    EXPECT_EQ(askedAt.size() + 3, static_cast<size_t>(probe.Asked[folder]));
}

// A path that answers, but slowly, is paused too; while paused its last answer stands, so the edge
// it showed is not lost and not fired again.
TEST(TriggerTick, PausesASlowPathAndKeepsItsLastAnswer)
{
    TTestBench bench;
    TFakeProbe& probe = bench.probe;
    const std::string file = "\\\\server\\share\\go.txt";
    probe.AnswerTime[file] = kSlowAnswerMilliseconds;
    probe.AnswerTime["C:\\fast"] = kSlowAnswerMilliseconds - 1;
    const std::string trigger = "10\xA4" + file;

    std::string state = "H";
    int fired = 0;
    for (int second = 0; second < 10; ++second) {
        if (second == 1) probe.Kinds[file] = TPathKind::File;
        TTriggerTick tick = bench.watch.BeginTick();
        const TTriggerCheckResult outcome = CheckTrigger(trigger, state, tick);
        tick.PathKind("C:\\fast");
        fired += outcome.Fired ? 1 : 0;
        state = outcome.State;
        probe.Now += 1'000;
    }
    // Asked at the first look, then after 2 s and 4 s more: the file seen at the second ask.
    EXPECT_EQ(probe.Asked[file], 3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(state, "V");
    EXPECT_EQ(probe.Asked["C:\\fast"], 10);
}

} // namespace
