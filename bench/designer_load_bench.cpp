// Benchmark of the dialog designer's load: a dialog block of 200 controls read into the design model and made the design surface, ready to select and place every control.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/designer/design_surface.h"
#include "bench/designer_bench_block.h"
#include "interpreter/dialog_design.h"

namespace {

constexpr int kRounds = 21;
constexpr double kGoalMilliseconds = 200;

// Read, made a surface, and every control's place on the form asked for, as the window side asks to
// make the control's window; the number of controls placed.
size_t Load(const std::string& block)
{
    const TDialogDesignRead read = ReadDialogDesign(block);
    if (!read.Design) return 0;
    TDesignSurface surface(*read.Design);
    int64_t area = 0;
    for (const TControlId id : surface.Ids()) area += surface.FormBounds(id).Width;
    surface.SelectAll();
    return area > 0 ? surface.Selection().size() : 0;
}

} // namespace

int main()
{
    const std::string block = DesignerBenchBlock();
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const size_t loaded = Load(block);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (loaded != kDesignerBenchControls) {
            std::fprintf(stderr, "loaded %zu controls of %d\n", loaded, kDesignerBenchControls);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("load a dialog block of %d controls into the designer's model: %.2f ms (median of %d; goal: under %.0f ms "
                "under wine64, the windows apart)\n",
                kDesignerBenchControls, times[times.size() / 2], kRounds, kGoalMilliseconds);
    return 0;
}
