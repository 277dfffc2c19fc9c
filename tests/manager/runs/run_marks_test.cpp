// Tests of the runs' marks: Run Now and Stop follow every run's start and end, nested runs end with the last, and Stop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/runs/run_marks.h"

namespace {

// Records what the marks asked the windows to show, one word each.
class TRecordingViews final : public TRunMarkViews {
public:
    void ShowRunUnderWay(bool underWay) override { calls.push_back(underWay ? "under way" : "ended"); }
    void ShowRunningStatus() override { calls.push_back("status"); }
    void StopRuns() override { calls.push_back("stop"); }
    void EndTrayBlink(bool resetIcon) override { calls.push_back(resetIcon ? "tray icon back" : "blink off"); }

    std::vector<std::string> calls;
};

using TCalls = std::vector<std::string>;

TEST(RunMarks, EveryRunShowsItselfUnderWayUntilTheLastEnds)
{
    struct Case {
        const char* name;
        bool trayIcon;
        std::vector<int> finishes;  // stillMarked of each end, after two starts
        TCalls afterEnds;
        bool lastEnded;
    };
    const Case cases[] = {
        {"an inner run ends: the outer goes on", true, {2}, {}, false},
        {"the outer ends too", true, {2, 1}, {"ended", "tray icon back"}, true},
        {"a script file marks no record", true, {0}, {"ended", "tray icon back"}, true},
        {"no tray icon to set back", false, {2, 1}, {"ended"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingViews views;
        TRunMarks marks(views, c.trayIcon);
        marks.RunStarted();
        marks.RunStarted();
        EXPECT_EQ(views.calls, (TCalls{"under way", "status", "under way", "status"}));
        EXPECT_TRUE(marks.Running());
        views.calls.clear();
        bool ended = false;
        for (const int stillMarked : c.finishes) ended = marks.RunFinished(stillMarked);
        EXPECT_EQ(views.calls, c.afterEnds);
        EXPECT_EQ(ended, c.lastEnded);
        EXPECT_EQ(marks.Running(), !c.lastEnded);
    }
}

TEST(RunMarks, StopEndsTheRunsUnderWayAndNothingElse)
{
    TRecordingViews views;
    TRunMarks marks(views, true);
    marks.Stop();
    EXPECT_TRUE(views.calls.empty());
    marks.RunStarted();
    views.calls.clear();
    marks.Stop();
    EXPECT_EQ(views.calls, (TCalls{"stop", "ended", "blink off"}));
    EXPECT_FALSE(marks.Running());
}

} // namespace
