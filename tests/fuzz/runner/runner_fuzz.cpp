// Any text runs as a whole script, the script's own file, over every command of the pure families: the run
// ends (a stop request past the turn budget ends it within a bounded number of turns), and no run is left
// going on afterwards.
#include "tests/fuzz/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz_run::FuzzScratch scratch;
    fuzz_run::RunScript(scratch, FuzzText(data, size), [](fuzz_run::FuzzRunHost& host) {
        FuzzCheck(host.state.ActiveRuns.empty(), "a run is left in the active runs after its end");
    });
    return 0;
}
