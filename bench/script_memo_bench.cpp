// Benchmark of the script memo: a 10,000-line script loaded into the memo of a real window and coloured whole, a key typed at its end and coloured again, and the memory the loaded memo takes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>
#include <psapi.h>

#include "bench/bench_window.h"
#include "bench/realistic_script.h"
#include "manager/properties/script_memo_colouring.h"
#include "ui/application.h"
#include "ui/script_memo.h"

namespace {

constexpr int kScriptLines = 10000;
constexpr int kLoadRounds = 7;
constexpr int kKeyRounds = 101;
constexpr int kMemoId = 100;

struct TMemoryUse {
    double PrivateMb = 0;
    double WorkingSetMb = 0;
};

// The private memory committed, summed over the address space (Wine reports no private usage of its
// own), and the working set.
TMemoryUse ProcessMemory()
{
    constexpr double kMb = 1024.0 * 1024.0;
    size_t committed = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; ::VirtualQuery(at, &region, sizeof(region)) == sizeof(region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return {static_cast<double>(committed) / kMb, static_cast<double>(counters.WorkingSetSize) / kMb};
}

} // namespace

int main()
{
    TApplication application("script memo bench");
    TBenchForm form(application, "KolvexScriptMemoBench", "Script memo");
    form.Show();
    application.ProcessMessages();
    const std::string script = RealisticScript(kScriptLines);

    const TMemoryUse before = ProcessMemory();
    TScriptMemo memo(form.Handle(), kMemoId, {10, 10, 870, 640});
    memo.SetVisible(true);
    UseScriptColouring(memo);

    std::vector<double> loads;
    std::vector<double> colourings;
    for (int round = 0; round < kLoadRounds; ++round) {
        double colouring = 0;
        loads.push_back(Milliseconds([&] {
            memo.SetText(script);
            colouring = Milliseconds([&] { memo.ColourAll(); });
        }));
        colourings.push_back(colouring);
    }
    application.ProcessMessages();
    const TMemoryUse after = ProcessMemory();

    // Keys typed at the end, as the keyboard's characters arrive; then the colouring they call for,
    // and apart from it the whole repaint of the window.
    memo.SetCaretIndex(static_cast<int32_t>(script.size()));
    memo.ScrollCaretIntoView();
    ::UpdateWindow(memo.Handle());
    std::vector<double> keys;
    std::vector<double> repaints;
    for (int round = 0; round < kKeyRounds; ++round) {
        keys.push_back(Milliseconds([&] {
            ::SendMessageA(memo.Handle(), WM_CHAR, 'x', 0);
            memo.ColourAll();
        }));
        repaints.push_back(Milliseconds([&] { ::UpdateWindow(memo.Handle()); }));
    }

    std::printf("load and colour %d lines: %.1f ms (goal: under 100 ms; the colouring of it %.1f ms; first of %d "
                "rounds %.1f ms)\n",
                kScriptLines, Median(loads), Median(colourings), kLoadRounds, loads.front());
    std::printf("key typed at the end, coloured again: %.3f ms (goal: under 2 ms; its repaint apart: %.2f ms)\n",
                Median(keys), Median(repaints));
    std::printf("memory of the loaded memo: %.1f MB private, %.1f MB working set (goal: under 20 MB)\n",
                after.PrivateMb - before.PrivateMb, after.WorkingSetMb - before.WorkingSetMb);
    return 0;
}
