// The properties dialog's debugger on its own: what a stop does to the editor, and what a run is given.
#include <gtest/gtest.h>

#include "tests/authoring/debugger/fake_debug_run.h"

namespace {

using Texts = std::vector<std::string>;

// Line n sets L to n. None of the lines is an include, so a stop at one needs no services.
Texts NumberedLines(int32_t count)
{
    Texts lines;
    for (int32_t line = 1; line <= count; ++line) lines.push_back("Let>L=" + std::to_string(line));
    return lines;
}

TEST(MacroDebugger, AStopOutOfSightOrOnTheBottomLineComesToTheMiddle)
{
    const struct {
        const char* name;
        int32_t lines;
        int32_t first;  // the first visible line before the stop; ten lines are visible
        int32_t stop;   // 1-based
        int32_t firstAfter;
    } cases[] = {
        {"in sight", 100, 0, 5, 0},
        {"on the bottom line", 100, 0, 10, 5},
        {"far below", 100, 0, 51, 46},
        {"near the end", 100, 0, 100, 90},
        {"above", 100, 40, 3, 0},
        {"in sight further down", 100, 40, 45, 40},
        {"a text shorter than the view", 5, 0, 5, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TFakeFiles files;
        TFakeEditor editor(files);
        editor.Lines = NumberedLines(test.lines);
        editor.First = test.first;
        // The debugger gets its editor through a callback and has no services here, since showing
        // a line in plain text needs none.
        TMacroDebugger debugger({}, [&] { return static_cast<TDebugEditorView*>(&editor); });
        debugger.ShowDebugLine(test.stop);
        EXPECT_EQ(editor.First, test.firstAfter);
        EXPECT_EQ(editor.Caret, test.stop - 1);
        // Comparing the whole set also shows that no other line is marked.
        EXPECT_EQ(editor.Markers, std::set<int32_t>{test.stop - 1});
    }
}

// The first line is an include whose file exists, so an unwanted splice would show in the editor's
// count.
TEST(MacroDebugger, LineZeroOrALineBeyondTheTextLeavesNoMarker)
{
    TFakeFiles files{{"inc.scp", "Let>I=1"}};
    TFakeEditor editor(files);
    editor.Lines = {"Include>inc.scp", "Let>A=1", "Let>B=2"};
    TDebuggerServices services;
    services.FileExists = [&](const std::string& path) { return files.contains(path); };
    TMacroDebugger debugger(services, [&] { return static_cast<TDebugEditorView*>(&editor); });
    debugger.ShowDebugLine(3);
    ASSERT_EQ(debugger.MarkedLine, 3);
    debugger.ShowDebugLine(0);
    EXPECT_EQ(debugger.MarkedLine, 0);
    EXPECT_TRUE(editor.Markers.empty());
    EXPECT_EQ(editor.Splices, 0);
    EXPECT_EQ(editor.Caret, 2);

    // A stop beyond the editor's lines marks none of them.
    debugger.ShowDebugLine(2);
    debugger.ShowDebugLine(4);
    EXPECT_EQ(debugger.MarkedLine, 0);
    EXPECT_TRUE(editor.Markers.empty());
    EXPECT_EQ(editor.Caret, 1);
}

TEST(MacroDebugger, WithoutAnEditorOrServicesNothingIsTouched)
{
    TFakeFiles files;
    TFakeEditor editor(files);
    editor.Lines = {"Let>A=1"};
    // While false the callback returns null, as with no editor window open.
    bool open = false;
    TMacroDebugger debugger({}, [&] { return open ? static_cast<TDebugEditorView*>(&editor) : nullptr; });
    // Set by hand so that the change made by StopDebug can be seen.
    debugger.NotDebugging = false;
    debugger.ShowDebugLine(1);
    debugger.StopDebug();
    EXPECT_TRUE(debugger.NotDebugging);
    EXPECT_EQ(debugger.DebugCommand, kContinueStop);
    EXPECT_TRUE(editor.Markers.empty());

    // An editor but no way to run: nothing runs, and the debugger is free for the next run.
    open = true;
    EXPECT_FALSE(debugger.Run({.Name = "Sample", .ScriptFile = "C:\\Data\\__debug.dbg"}));
    // A refused run must not leave the debugger marked as running.
    EXPECT_FALSE(debugger.Running());
}

TEST(MacroDebugger, ARunIsGivenTheDebuggersCellsOrTheHostFormsOnes)
{
    TFakeFiles files;
    TFakeEditor editor(files);
    TRunArguments given;
    std::pair<intptr_t, intptr_t> excluded;
    TDebuggerServices services;
    // Stands in for the run and only records what it is given. The copied arguments still point to
    // the debugger's cells, so they can be used after Run returns.
    services.RunDebug = [&](TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2) {
        given = arguments;
        excluded = {excluded1, excluded2};
    };
    TMacroDebugger debugger(services, [&] { return static_cast<TDebugEditorView*>(&editor); });
    const TDebugRunStart start{.Name = "Sample",
                               .ScriptFile = "C:\\Macros\\__debug.dbg",
                               .EncryptionMode = "2",
                               .StartLine = 4,
                               .WithDebugger = true,
                               .Excluded1 = kEditorWindow,
                               .Excluded2 = kDialogWindow};
    ASSERT_TRUE(debugger.Run(start));
    EXPECT_EQ(given.Name, "Sample");
    EXPECT_EQ(given.ScriptFile, start.ScriptFile);
    EXPECT_EQ(given.EncryptionMode, "2");
    EXPECT_EQ(given.LogFile, "");
    EXPECT_EQ(given.LogLevel, " ");
    EXPECT_EQ(given.OverwriteLog, " ");
    EXPECT_EQ(given.StartLine, 4);
    // Addresses are compared, not values: run and debugger have to work on the same cells for a
    // stop to be answered.
    EXPECT_EQ(given.DebugMode, &debugger.DebugMode);
    EXPECT_EQ(given.ContinueCell, &debugger.DebugCommand);
    EXPECT_EQ(given.LineCell, &debugger.DebugCurrentLine);
    EXPECT_EQ(given.WatchList, &debugger.DebugWatch);
    EXPECT_TRUE(given.OnLineChanged && given.OnReset);
    EXPECT_EQ(excluded, std::pair(kEditorWindow, kDialogWindow));

    // The notifications given are the debugger's: the line cell shown, the end of the debugging.
    editor.Lines = {"Let>A=1", "Let>B=2"};
    debugger.NotDebugging = false;
    // Does what a run does at a stop: the line cell is written first, then the notification is
    // called.
    debugger.DebugCurrentLine = 2;
    given.OnLineChanged();
    EXPECT_EQ(debugger.MarkedLine, 2);
    given.OnReset();
    EXPECT_TRUE(debugger.NotDebugging);
    EXPECT_TRUE(editor.Markers.empty());

    TDebugRunStart withoutDebugger = start;
    withoutDebugger.WithDebugger = false;
    // Set to false again because this run gets no reset notification; the debugger has to end the
    // debugging by itself.
    debugger.NotDebugging = false;
    ASSERT_TRUE(debugger.Run(withoutDebugger));
    EXPECT_EQ(given.DebugMode, &debugger.DebugMode);
    // Null cells make the run use the host form's, as TFakeRunner does with its Host fields. The
    // mode cell is given in both cases.
    EXPECT_EQ(given.ContinueCell, nullptr);
    EXPECT_EQ(given.LineCell, nullptr);
    EXPECT_EQ(given.WatchList, nullptr);
    EXPECT_FALSE(given.OnLineChanged || given.OnReset);
    EXPECT_TRUE(debugger.NotDebugging);
}

} // namespace
