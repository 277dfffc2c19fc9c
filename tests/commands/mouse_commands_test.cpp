// The mouse commands' position reading: the cut at the last comma, resolution, the strict whole-number parse and the offset held in range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "commands/mouse_commands.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

using mouse_commands::OffsetPosition;
using mouse_commands::ReadMousePosition;
using mouse_commands::TMousePosition;

TEST(ReadMousePosition, TakesTwoWholeNumbersCutAtTheLastComma)
{
    CommandTestRun run;
    run.Set("X", "120");
    run.Set("Y", "-30");
    run.Set("BOTH", "5,6");
    run.Set("FIRST", "7,8");
    const struct {
        const char* argument;
        std::optional<TMousePosition> expected;
    } cases[] = {
        {"100,200", TMousePosition{100, 200}},
        {"-5,0", TMousePosition{-5, 0}},
        {" 10, 20", TMousePosition{10, 20}},
        {"$10,0x20", TMousePosition{16, 32}},
        {"%X%,%Y%", TMousePosition{120, -30}},
        {"2147483647,-2147483648", TMousePosition{2147483647, -2147483647 - 1}},
        // Refused: one number, a text, a decimal, trailing text, an empty piece, beyond 32 bits.
        {"150", std::nullopt},
        {"", std::nullopt},
        {"abc,10", std::nullopt},
        {"10,abc", std::nullopt},
        {"1.5,2", std::nullopt},
        {"10 ,20", std::nullopt},
        {",20", std::nullopt},
        {"10,", std::nullopt},
        {"2147483648,0", std::nullopt},
        {"0,-2147483649", std::nullopt},
        // The cut comes before resolution: a variable holding both numbers is one piece.
        {"%BOTH%", std::nullopt},
        // The first piece keeps its commas: "1,2" is no number.
        {"1,2,3", std::nullopt},
        {"%FIRST%,9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ReadMousePosition(run.ctx, c.argument), c.expected);
    }
}

TEST(OffsetPosition, AddsTheOffsetAndHoldsAtTheBoundsOf32Bits)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const struct {
        TMousePosition position;
        int64_t dx;
        int64_t dy;
        TMousePosition expected;
    } cases[] = {
        {{0, 0}, 40, 70, {40, 70}},
        {{10, -20}, -40, 30, {-30, 10}},
        {{kMax, kMin}, 1, -1, {kMax, kMin}},
        {{kMax - 5, kMin + 5}, 3, -3, {kMax - 2, kMin + 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(OffsetPosition(c.position, c.dx, c.dy), c.expected);
}

} // namespace
