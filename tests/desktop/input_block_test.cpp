// The input block's bookkeeping: which calls reach the system and when a release frees the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/input_block.h"

namespace {

TEST(InputBlock, ReleaseFreesOnlyWhatTheSystemBlocked)
{
    struct Case {
        const char* Name;
        std::string Steps;           // B block, F free (BlockInput>0), R release
        std::vector<bool> Answers;   // the system's answers in turn (true when none are left)
        std::string ExpectedCalls;   // "1" a block asked of the system, "0" a free
        bool BlockedAtEnd;
    };
    const Case cases[] = {
        {"block, then the run's end frees once", "BRR", {}, "10", false},
        {"a refused block holds nothing to release", "BR", {false}, "1", false},
        {"a free asked without a block still reaches the system", "FR", {}, "0", false},
        {"blocked twice, freed once", "BBR", {}, "110", false},
        {"a refused free leaves the block to release", "BFR", {true, false}, "100", false},
        {"freed by the script: nothing left to release", "BFR", {}, "10", false},
        {"blocked at the end of the steps", "B", {}, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string calls;
        size_t answered = 0;
        TInputBlock block([&](bool on) {
            calls += on ? '1' : '0';
            return answered < c.Answers.size() ? c.Answers[answered++] : true;
        });
        for (const char step : c.Steps) {
            if (step == 'R') block.Release();
            else block.Block(step == 'B');
        }
        EXPECT_EQ(calls, c.ExpectedCalls);
        EXPECT_EQ(block.Blocked(), c.BlockedAtEnd);
    }
}

TEST(InputBlock, WithoutTheSystemFunctionNothingIsBlocked)
{
    TInputBlock block{TInputBlock::TSystemCall{}};
    block.Block(true);
    EXPECT_FALSE(block.Blocked());
    block.Release();
}

} // namespace
