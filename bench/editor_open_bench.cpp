// Benchmark of the script editor window: a 10,000-line script file opened in a new editor window, from its making to the first paint of the window and its memo.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/editor/editor_form.h"
#include "bench/bench_folder.h"
#include "bench/realistic_script.h"
#include "manager/code_builder/code_builder.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/settings/memory_settings_store.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/window.h"

namespace {

constexpr int kScriptLines = 10000;
constexpr int kRounds = 7;
// Printed beside the result for comparison; a slower run still exits with 0.
constexpr double kGoalMs = 300;

// The properties dialog as an editor opened alone sees it: hidden, with no macro, with the command
// definitions of the data folder (none there), its code builder on them and its cursor monitor.
class TNoDialog final : public TMacroEditorHost {
public:
    // The monitor's static control is created as a child of window_, so the form has to be
    // constructed first. The builder gets a callback for its owner instead, which asks for the
    // handle when it is called.
    TNoDialog(TApplication& application, const std::string& definitionsPath)
        : window_(application, {"KolvexEditorBenchDialog", "Macro Properties", TBorderStyle::Sizeable, 0, 0, 300, 200}),
          builder_({.Application = application, .DefinitionsPath = definitionsPath, .Owner = [this] { return window_.Handle(); },
                    .ShowHelp = {}, .OpenCaptureTool = {}}),
          monitor_(application, CreateChildControl(window_.Handle(), "STATIC", "", 0, RECT{0, 0, 100, 20}, 1))
    {
    }
    HWND Handle() const override { return window_.Handle(); }
    bool Visible() const override { return false; }
    std::string MacroName() const override { return {}; }
    std::string ScriptText() const override { return {}; }
    void TakeScriptText(std::string_view) override {}
    // No macro has a file here, and the write methods below report failure without storing
    // anything, so the script reaches the editor by the path given to OpenAlone.
    std::optional<std::string> MacroFile(std::string_view) const override { return std::nullopt; }
    bool WriteMacroFile(const std::string&, std::string_view) override { return false; }
    void SetEditorOpen(bool) override {}
    bool Saved() const override { return false; }
    void SetSaved() override {}
    void RunOkStep() override {}
    TMacroDebugger& Debugger() override { return debugger_; }
    std::string GroupFolder() const override { return {}; }
    std::optional<std::string> WriteDebugCopy(const std::string&, std::string_view) override { return std::nullopt; }
    const TCommandDefinitions& CommandDefinitions() const override { return definitions_; }
    TCodeBuilder& CodeBuilder() override { return builder_; }
    TCursorMonitor& CursorMonitor() override { return monitor_; }

private:
    // The callback hands back a null view, so this debugger has no editor to show its state in.
    TMacroDebugger debugger_{{}, [] { return static_cast<TDebugEditorView*>(nullptr); }};
    // Members are constructed in the order declared here, whatever the initializer list says, and
    // destroyed in reverse. Keep window_ above monitor_, which needs its handle at construction.
    TForm window_;
    // Stays as default-constructed: the definitions path goes to builder_, not to this object.
    TCommandDefinitions definitions_;
    TCodeBuilder builder_;
    TCursorMonitor monitor_;
};

// Takes its own copy, so the sort leaves the caller's times in round order and main can still read
// the first round from the front. With 7 times the index is 7 / 2 = 3, the fourth smallest. The
// list must not be empty.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    TApplication application("editor open bench");
    TMemorySettingsStore settings;
    const BenchFolder folder("kolvex_editor_bench_");
    TNoDialog dialog(application, folder.File("comdef.ini"));
    const std::string path = folder.File("long.scp");
    const std::string script = RealisticScript(kScriptLines);
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before an editor opens it. Binary mode keeps the line endings as generated, which the size
    // check in the loop relies on.
    std::ofstream(path, std::ios::binary).write(script.data(), static_cast<std::streamsize>(script.size()));

    const TMacroEditorServices services{.Application = application,
                                        .Settings = settings,
                                        .Dialog = dialog,
                                        .DataFolder = folder.File(""),
                                        .MainWindow = [] { return HWND{}; },
                                        .SetSchedulerRunning = {},
                                        .ShowHelp = {},
                                        .ShowAbout = {},
                                        .ViewSystemWindows = {},
                                        .TempFolder = {},
                                        .EditorOnly = true};
    std::vector<double> opens;
    // Each round makes a fresh editor, and the unique_ptr destroys it at the end of the round,
    // after the time is taken. Closing a window is therefore not part of any figure.
    for (int round = 0; round < kRounds; ++round) {
        // Started before MakeScriptEditor, so making the window counts along with reading the file
        // and painting.
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<TMacroScriptEditor> editor = MakeScriptEditor(services);
        editor->OpenAlone(path);
        // The first paint: the window and every child drawn now.
        ::RedrawWindow(editor->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Read before the text is fetched for the check below, which keeps that cost out of the
        // figure.
        opens.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // A load that failed or was cut short would look fast; comparing byte counts ends the
        // benchmark instead of reporting such a time.
        if (editor->Text().size() != script.size()) {
            std::printf("the editor holds %zu bytes, not the file's %zu\n", editor->Text().size(), script.size());
            return 1;
        }
        // Handles messages still waiting while this round's editor exists, outside the timed part.
        application.ProcessMessages();
    }
    // The first round is printed separately because it may carry one-time set-up that the median
    // of the 7 hides.
    std::printf("open a %d-line script in the editor window to its first paint: %.1f ms (goal: under %.0f ms; first of "
                "%d rounds %.1f ms)\n",
                kScriptLines, Median(opens), kGoalMs, kRounds, opens.front());
    return 0;
}
