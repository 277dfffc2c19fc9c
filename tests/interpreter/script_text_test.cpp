// Tests of the text search the resolution's cycle check uses: short and long parts, texts that repeat themselves.
#include "interpreter/script_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeated(const std::string& piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(ContainsTest, FindsExactPartsShortAndLong)
{
    const std::string period = "%Trail%" + std::string(20, '\\0');
    const std::string periodic = Repeated(period, 5000);
    const std::string longPart = Repeated(period, 1000) + ".";
    struct Case {
        std::string text;
        std::string part;
        bool contained;
    };
    const Case cases[] = {
        {"abc", "", true},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"xxabcxx", "abc", true},
        {"xxabxx", "abc", false},
        {std::string(100, 'a') + "b", std::string(70, 'a') + "b", true},
        {std::string(100, 'a') + "b", std::string(70, 'a') + "c", false},
        {std::string(200, 'a'), std::string(70, 'a'), true},
        // A long part that nearly matches at every period of a text that repeats itself.
        {periodic, longPart, false},
        {periodic + ".", longPart, true},
        {"." + periodic, "." + Repeated(period, 1000), true},
        {periodic, Repeated(period, 1000), true},
        {periodic, Repeated(period, 999) + "%Trail%" + std::string(19, '\\0') + "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Contains(c.text, c.part), c.contained) << c.text.size() << " " << c.part.size();
}

}  // namespace
