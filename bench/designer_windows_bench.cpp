// Benchmark of the dialog designer's windows: a dialog block of 200 controls on the clipboard, loaded as the designer shows, to the design form's first paint (the windows made once beforehand, as the editor makes them, over a shown editor-like owner window).
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/designer/dialog_designer.h"
#include "bench/bench_window.h"
#include "bench/designer_bench_block.h"
#include "manager/script_pane/script_clipboard.h"
#include "manager/settings/memory_settings_store.h"
#include "ui/application.h"

namespace {

constexpr int kRounds = 11;
constexpr double kGoalMilliseconds = 200;

}  // namespace

int main()
{
    TApplication application("Kolvex");
    TMemorySettingsStore settings;
    if (!script_clipboard::PutClipboardText(nullptr, DesignerBenchBlock())) {
        std::fprintf(stderr, "the clipboard could not be opened\n");
        return 1;
    }
    // The designer opens from the editor, which is on the screen by then: the process's first window,
    // and what the system sets up for it, is not the designer's.
    TBenchForm editor(application, "TBenchEditor", "Editor");
    editor.Show();
    ::UpdateWindow(editor.Handle());
    application.ProcessMessages();
    // The windows are made once for the editor: the first show makes them, and is timed apart.
    const HWND owner = editor.Handle();
    TDialogDesigner designer(TDialogDesignerContext{application, settings, [owner] { return owner; }});
    const double first = Milliseconds([&] {
        designer.Show(20, 20, {});
        ::UpdateWindow(designer.DesignWindow());
    });
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        application.ProcessMessages();
        times.push_back(Milliseconds([&] {
            designer.Show(20, 20, {});
            ::UpdateWindow(designer.DesignWindow());
        }));
        const std::string caption = WindowText(designer.DesignWindow());
        if (caption != "Bench") {
            std::fprintf(stderr, "the design form shows \"%s\"\n", caption.c_str());
            return 1;
        }
    }
    std::printf("load a dialog block of %d controls into the designer's windows, to the first paint: %.2f ms "
                "(median of %d; goal: under %.0f ms under wine64); the first show, which makes the windows: %.2f ms\n",
                kDesignerBenchControls, Median(times), kRounds, kGoalMilliseconds, first);
    return 0;
}
